/*
 * Expands each draw command into six or three self-contained vertices and sends them to one shader
 * program, which picks the shape per pixel from a mode number. Because size, radius, colours and
 * mode travel in the vertices, different shapes share a batch and keep their list order, so later
 * commands paint over earlier ones. Draw sets the GL state and uploads the atlas if it changed,
 * then gathers vertices and calls Flush when the clip changes and at the end. Construction,
 * drawing and destruction all need the same GL context to be current.
 */
#include "engine/ui/UiGlRenderer.h"

#include "engine/core/Log.h"
#include "engine/ui/UiFontManager.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/Gl.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

namespace engine {
namespace {
constexpr float NoClip = 1e8f;

// Without the version line: GlslHeader() gives the one this context takes.
const char* VertexSource = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec4 aFill;
layout(location = 4) in vec4 aStroke;
layout(location = 5) in float aMode;
uniform vec2 uViewport;
uniform float uScale;
out vec2 vLocal;
out vec4 vShape;
out vec4 vFill;
out vec4 vStroke;
out float vMode;
void main() {
  vec2 pixel = aPos * uScale;
  gl_Position = vec4(pixel.x / uViewport.x * 2.0 - 1.0, 1.0 - pixel.y / uViewport.y * 2.0, 0.0, 1.0);
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  vStroke = aStroke;
  vMode = aMode;
}
)";

// Distances are negative inside a shape, in design units. Dividing by fwidth(d), the change across
// one pixel, keeps the soft edge about a pixel wide at any scale. The stroke lies inside the edge:
// with width 2 and aa 1, d = -1 gives inStroke 1 and d = -3 gives 0. A nearly transparent stroke
// leaves the fill as it is, and an empty fill takes the stroke's colour outright so that its own
// colour does not tint the edge. Modes are tested halfway between whole numbers because they
// arrive as interpolated floats.
const char* FragmentSource = R"(in vec2 vLocal;
in vec4 vShape;
in vec4 vFill;
in vec4 vStroke;
in float vMode;
uniform sampler2D uAtlas;
out vec4 outColor;
float RoundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ellipse(vec2 p, vec2 halfSize) {
  float k = length(p / halfSize);
  return (k - 1.0) * min(halfSize.x, halfSize.y);
}
// Five points on a circle of radius r, the inner corners at 0.5 r; y grows downwards, one point up.
float Star(vec2 p, float r, float rounding) {
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p = vec2(abs(p.x), -p.y);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  float outer = max(r - rounding, 0.0);
  p.y -= outer;
  vec2 ba = 0.5 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, outer);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y) - rounding;
}
void main() {
  if (vMode > 2.5 && vMode < 3.5) {
    outColor = vFill;
    return;
  }
  if (vMode > 1.5 && vMode < 2.5) {
    float coverage = texture(uAtlas, vLocal).r;
    outColor = vec4(vFill.rgb, vFill.a * coverage);
    return;
  }
  vec2 halfSize = vShape.xy * 0.5;
  vec2 p = vLocal - halfSize;
  float d = vMode > 3.5   ? Star(p, min(halfSize.x, halfSize.y), vShape.z)
            : vMode > 0.5 ? Ellipse(p, halfSize)
                          : RoundBox(p, halfSize, vShape.z);
  float aa = max(fwidth(d), 1e-4);
  float inside = clamp(0.5 - d / aa, 0.0, 1.0);
  vec4 color = vFill;
  if (vShape.w > 0.0) {
    float inStroke = clamp(0.5 - (-vShape.w - d) / aa, 0.0, 1.0);
    color = mix(vFill, vStroke, inStroke * step(0.001, vStroke.a));
    if (vFill.a <= 0.0) color = vec4(vStroke.rgb, vStroke.a * inStroke);
  }
  outColor = vec4(color.rgb, color.a * inside);
}
)";

// Returns 0 on failure, after logging the compiler's message.
unsigned Compile(GLenum type, const char* body) {
  unsigned shader = glCreateShader(type);
  // GLSL requires the version line before any other code, so the header goes first; GL joins both
  // strings. The null length array means they are zero-terminated.
  const char* parts[] = {GlslHeader(), body};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Log::Error("UI shader does not compile: {0}", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

// An early return leaves program at 0, so Ready() is false and Draw does nothing.
UiGlRenderer::UiGlRenderer() {
  unsigned vs = Compile(GL_VERTEX_SHADER, VertexSource);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, FragmentSource);
  if (vs == 0 || fs == 0) return;
  program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Shaders attached to a program are only marked here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::Error("UI shader does not link");
    glDeleteProgram(program);
    program = 0;
    return;
  }
  uniformViewport = glGetUniformLocation(program, "uViewport");
  uniformScale = glGetUniformLocation(program, "uScale");
  uniformAtlas = glGetUniformLocation(program, "uAtlas");

  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  // The vertex array must be bound first: it records the attribute layout and, at each
  // glVertexAttribPointer, the buffer bound at that moment.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  auto attribute = [stride](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, lx));
  // Four floats from w cover w, h, radius and stroke, which the shader reads as aShape.xy, z and
  // w. Reordering Vertex breaks these groups.
  attribute(2, 4, offsetof(Vertex, w));
  attribute(3, 4, offsetof(Vertex, r));
  attribute(4, 4, offsetof(Vertex, sr));
  attribute(5, 1, offsetof(Vertex, mode));
  glBindVertexArray(0);

  glGenTextures(1, &atlasTexture);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  // GL's default minifying filter expects mipmaps; without this line the texture, which has a
  // single level, would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiGlRenderer::~UiGlRenderer() {
  // With the context gone its objects are gone too; calling GL then would abort.
  if (SDL_GL_GetCurrentContext() == nullptr) return;
  if (atlasTexture != 0) glDeleteTextures(1, &atlasTexture);
  if (vbo != 0) glDeleteBuffers(1, &vbo);
  if (vao != 0) glDeleteVertexArrays(1, &vao);
  if (program != 0) glDeleteProgram(program);
}

// Binds before the generation check, since Draw relies on the texture being bound even when
// nothing is uploaded. The stored generation starts at 0 and the atlas at 1, so the first draw
// uploads.
void UiGlRenderer::UploadAtlas() {
  UiGlyphAtlas& atlas = engine::Service<UiFontManager>().Atlas();
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  if (atlas.Generation() == atlasGeneration) return;
  // Atlas rows are single bytes with no filler, while GL assumes rows aligned to 4 bytes by
  // default.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Size(), atlas.Size(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels().data());
  atlasGeneration = atlas.Generation();
}

// Needs the program, vertex array and buffer that Draw has bound. Clearing keeps the vector's
// capacity for the next batch.
void UiGlRenderer::Flush(std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++drawCalls;
  vertices.clear();
}

// The viewport is in framebuffer pixels with GL's bottom-left origin, while the list runs
// downwards from the top left. Blending stays on and depth testing and culling stay off
// afterwards.
void UiGlRenderer::Draw(const UiDrawList& list, int viewportX, int viewportY, int width, int height, float pixelScale) {
  drawCalls = 0;
  if (!Ready()) return;
  glViewport(viewportX, viewportY, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage adds up: half-transparent over opaque
  // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program);
  glUniform2f(uniformViewport, static_cast<float>(width), static_cast<float>(height));
  glUniform1f(uniformScale, pixelScale);
  glUniform1i(uniformAtlas, 0);
  glActiveTexture(GL_TEXTURE0);
  UploadAtlas();
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);

  std::vector<Vertex> vertices;
  vertices.reserve(list.Commands().size() * 6);
  glm::vec4 clip(-NoClip, -NoClip, NoClip, NoClip);
  glDisable(GL_SCISSOR_TEST);
  for (const UiDrawCommand& command : list.Commands()) {
    if (command.clip != clip) {
      // The scissor applies at the moment of drawing, so vertices gathered under the old clip must
      // go out before it changes.
      Flush(vertices);
      clip = command.clip;
      // The list's default clip starts at -1e9, well below this threshold of -5e7, and so means no
      // scissor at all.
      if (clip.x <= -NoClip * 0.5f) {
        glDisable(GL_SCISSOR_TEST);
      } else {
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards so that partly covered pixels survive, and flips y. With height 1080,
        // scale 1.5 and clip (10, 20, 101, 61) at viewport origin 0, x runs from 15 to 152 and y
        // from 988 to 1050.
        const int x0 = viewportX + static_cast<int>(std::floor(clip.x * pixelScale));
        const int x1 = viewportX + static_cast<int>(std::ceil(clip.z * pixelScale));
        const int y0 = viewportY + height - static_cast<int>(std::ceil(clip.w * pixelScale));
        const int y1 = viewportY + height - static_cast<int>(std::floor(clip.y * pixelScale));
        // Intersected clips may be empty, and glScissor rejects negative sizes; zero draws
        // nothing.
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
      }
    }
    const bool glyph = command.kind == UiDrawCommand::Kind::Glyph;
    const bool triangle = !glyph && command.shape == UiShape::Triangle;
    // Shader modes: 0 rounded box, 1 ellipse, 2 glyph, 3 flat triangle (its edges are smoothed by multisampling),
    // 4 star.
    const float mode = glyph                               ? 2.0f
                       : triangle                          ? 3.0f
                       : command.shape == UiShape::Star    ? 4.0f
                       : command.shape == UiShape::Ellipse ? 1.0f
                                                           : 0.0f;
    // A plain rectangle shares the rounded box mode, so a radius left in the command must not
    // round it. A star uses the radius to soften its points.
    const float radius = command.shape == UiShape::Rect ? 0.0f : command.radius;
    const glm::vec2 size = command.localSize;
    // Same corner order as command.corners. For glyphs these are texture coordinates, for shapes
    // the position from the top-left corner.
    const glm::vec2 local[4] = {glyph ? glm::vec2(command.uv.x, command.uv.y) : glm::vec2(0.0f, 0.0f),
                                glyph ? glm::vec2(command.uv.z, command.uv.y) : glm::vec2(size.x, 0.0f),
                                glyph ? glm::vec2(command.uv.z, command.uv.w) : size,
                                glyph ? glm::vec2(command.uv.x, command.uv.w) : glm::vec2(0.0f, size.y)};
    auto vertex = [&](int i) {
      const glm::vec2 p = command.corners[static_cast<size_t>(i)];
      vertices.push_back(Vertex{p.x, p.y, local[i].x, local[i].y, size.x, size.y, radius, command.strokeWidth,
                                command.fill.r, command.fill.g, command.fill.b, command.fill.a, command.stroke.r,
                                command.stroke.g, command.stroke.b, command.stroke.a, mode});
    };
    if (triangle) {
      for (int i : {0, 1, 2}) vertex(i);
    } else {
      // Two triangles split along the diagonal from top-left to bottom-right; corners 0 and 2 are
      // sent twice as there is no index buffer.
      for (int i : {0, 1, 2, 0, 2, 3}) vertex(i);
    }
  }
  Flush(vertices);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
