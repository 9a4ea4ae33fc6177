// Material: a shader by name ("Lit", "LitVat", "Unlit") with its shared
// values and blending. Renderers share materials; per-renderer
// differences go into property blocks. Created in code or from bundle data.
#pragma once

#include "engine/render/PropertyTable.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
  explicit Material(std::string shaderName = "Lit", std::string name = "");
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::string name;
  const std::string& ShaderName() const { return shader; }
  uint64_t Id() const { return id; }

  BlendMode blend = BlendMode::Opaque;
  bool depthWrite = true;
  bool Transparent() const { return blend != BlendMode::Opaque; }

  void SetColor(const std::string& name, const glm::vec4& value);
  void SetFloat(const std::string& name, float value);
  void SetInt(const std::string& name, int value);
  void SetVector(const std::string& name, const glm::vec4& value);
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  // Missing colours read white, missing numbers zero.
  glm::vec4 GetColor(const std::string& name) const;
  glm::vec4 GetColor(int id) const;
  float GetFloat(const std::string& name) const;
  int GetInt(const std::string& name) const;
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  bool HasProperty(const std::string& name) const;

  // "_MainTex" tiling, as the line renderer's texture scale.
  void SetTextureScale(const std::string& name, const glm::vec2& scale);
  glm::vec2 GetTextureScale(const std::string& name) const;

  const PropertyTable& Table() const { return table; }

private:
  static uint64_t NextId();
  std::string shader;
  uint64_t id;
  PropertyTable table;
};

}  // namespace engine
