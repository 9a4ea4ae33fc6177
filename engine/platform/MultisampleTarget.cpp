/*
 * Draws a frame into multisampled renderbuffers and resolves its colour onto the window. Begin
 * makes or remakes the buffers when the size changes and binds them; the caller draws, then calls
 * Resolve. All of it needs the GL context to be current.
 */
#include "engine/platform/MultisampleTarget.h"

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"

#include <algorithm>

namespace engine {

// The ids return to 0, so a second call does nothing and the next Begin builds anew.
void MultisampleTarget::Release() {
  if (frame != 0) glDeleteFramebuffers(1, &frame);
  if (colour != 0) glDeleteRenderbuffers(1, &colour);
  if (depth != 0) glDeleteRenderbuffers(1, &depth);
  frame = colour = depth = 0;
  width = height = samples = 0;
}

bool MultisampleTarget::Create(int w, int h) {
  Release();
#ifdef __EMSCRIPTEN__
  // WebGL resolves a multisampled buffer only into a same-sized, same-format rectangle,
  // which the letterboxed game area is not; the page draws without it.
  (void)w;
  (void)h;
  return false;
#endif
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // A driver limit of 2 gives 2 samples; a limit of 1 gives no target at all.
  const int wanted = std::min(WantedSamples, static_cast<int>(most));
  if (wanted < 2) return false;
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, wanted, GL_DEPTH24_STENCIL8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &frame);
  glBindFramebuffer(GL_FRAMEBUFFER, frame);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  width = w;
  height = h;
  GLint got = 0;
  // The driver may grant more samples than asked. The query reads the bound framebuffer, so it
  // must run before another is bound.
  glGetIntegerv(GL_SAMPLES, &got);
  samples = got;
  return true;
}

bool MultisampleTarget::Begin(int w, int h) {
  if (unavailable || w <= 0 || h <= 0) return false;
  if (frame == 0 || w != width || h != height) {
    if (!Create(w, h)) {
      // Nothing clears this flag, so a refusal is not retried on each frame.
      unavailable = true;
      Log::Info("no multisampled frame on this driver; edges stay aliased");
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame);
  return true;
}

void MultisampleTarget::Resolve(int x, int y) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Source and destination have equal sizes, as a multisampled resolve requires; depth and stencil
  // are not copied.
  glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
