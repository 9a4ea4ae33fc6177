// SpriteRenderer: a textured quad in its object's x-y plane (lay the object
// flat to put it on the ground). Simple mode sizes it from the texture at 100
// pixels per unit; sliced mode stretches it to `size`. Ring markers use it.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
public:
  static constexpr float PixelsPerUnit = 100.0f;

  SpriteRenderer();

  std::shared_ptr<Texture> sprite;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  glm::vec2 size{1.0f};
  glm::vec4 color{1.0f};

  void Collect(RenderQueue& queue, const Camera& camera) override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }
};

}  // namespace engine
