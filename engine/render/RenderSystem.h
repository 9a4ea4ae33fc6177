// RenderSystem: the world's drawing. Renderers list themselves here while
// active; Render() (the world's draw phase, window builds only) walks them
// through the main camera into the frame's queue, and Draw() hands the queue
// to the GL device inside the platform's present callback. AttachWindow()
// wires the current world's drawing to a window platform.
#pragma once

#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderQueue.h"

#include <functional>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class SdlPlatform;

class RenderSystem : public WorldSystem {
public:
  // The world's render system, added on first use.
  static RenderSystem& Of(World& world);

  void Add(Renderer* renderer);
  void Remove(Renderer* renderer);
  size_t RendererCount() const { return renderers.size(); }

  // Builds the frame's queue from the main camera (CPU only; no GL).
  void Render() override;
  void Build(const Camera& camera);
  // Issues the queue on the current GL context; does nothing without one.
  void Draw(int viewportX, int viewportY, int width, int height);
  // Points the platform's present callback at the current world's Draw, then at
  // overlay (the UI). The current world is looked up each frame: tests and
  // autoplay replace it while the window stays.
  static void AttachWindow(SdlPlatform& platform, std::function<void(int, int, int, int)> overlay = {});
  // Forgets the window; only tests that attach one need this.
  static void DetachWindow();
  // True while a window draws the worlds; headless runs skip making what only shows.
  static bool Attached() { return windowAttached; }

  int PlannedDrawCalls() { return queue.PlannedDrawCalls(); }
  int LastDrawCalls() const { return lastDrawCalls; }
  size_t InstanceCount() const { return queue.InstanceCount(); }
  RenderQueue& Queue() { return queue; }

  // One soft light from above and ahead, plus ambient.
  FrameSetup lighting;

private:
  std::vector<Renderer*> renderers;
  RenderQueue queue;
  glm::mat4 viewProjection{1.0f};
  glm::vec3 viewDirection{0.0f, -1.0f, 0.0f};
  glm::vec3 viewOrigin{0.0f};
  glm::vec4 background{0.0f};
  bool hasCamera = false;
  int lastDrawCalls = 0;
  static inline bool windowAttached = false;
};

}  // namespace engine
