// RenderDevice: the only place that talks GL. It owns the GPU copies of meshes
// and textures, the compiled shader programs and the instance and stream
// buffers, and counts draw calls. The render system drives it inside the
// window platform's present callback; it notices a new GL context and starts
// over, and it never touches GL when no context is current.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

// One instance of an instanced draw: its world matrix and per-renderer values.
struct InstanceData {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};   // "_Color"
  glm::vec4 dark{1.0f};    // "_DarkColor"
  glm::vec4 tint{1.0f};    // "_TintColor" times "_MainColor"
  glm::vec4 params{0.0f};  // x: "_vatTime"
};

// A vertex of camera-facing geometry built each frame (lines, trails, sprites, particles).
struct StreamVertex {
  glm::vec3 position{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

struct FrameSetup {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 lightDirection{-0.35f, -0.85f, 0.4f};
  // Where the camera looks and stands: soldiers lean back along it and set their rims behind themselves.
  glm::vec3 viewDirection{0.0f, -1.0f, 0.0f};
  glm::vec3 viewOrigin{0.0f};
  glm::vec3 lightColor{0.75f};
  glm::vec3 ambient{0.45f};
  glm::vec4 clearColor{0.0f};
  bool clear = false;
};

class RenderDevice {
public:
  static RenderDevice& Get();
  // Whether a GL context is current on this thread (false headless and in plain tests).
  static bool ContextAvailable();
  // Called by meshes and textures as they go; their GPU copies are dropped at the next frame.
  static void ForgetMesh(uint64_t id);
  static void ForgetTexture(uint64_t id);

  // Sets the viewport and the per-frame values; false (and nothing drawn) without a context.
  bool BeginFrame(int x, int y, int width, int height, const FrameSetup& setup);
  void DrawInstanced(const Mesh& mesh, const Material& material, const InstanceData* instances, size_t count);
  // Material colour and texture tiling are already baked into the vertices, so lines and
  // particles of different materials share one draw as long as texture and blending match.
  void DrawStream(const StreamVertex* vertices, size_t count, const Texture* texture, int blendMode);
  void EndFrame();

  int DrawCalls() const { return drawCalls; }
  // RGBA rows from the bottom, as GL reads them; empty without a context.
  std::vector<uint8_t> ReadPixels(int x, int y, int width, int height);

  RenderDevice();
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

private:
  // Binds the mesh program of this kind (ProgramKind) with the frame's and the material's uniforms.
  void UseMeshProgram(int kind, bool vat, const Material& material);

  struct Impl;
  std::unique_ptr<Impl> impl;
  int drawCalls = 0;
};

}  // namespace engine
