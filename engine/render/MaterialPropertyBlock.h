// MaterialPropertyBlock: one renderer's overrides of its shared materials'
// values ("_Color", "_DarkColor", "_TintColor", "_vatTime", ...). A renderer
// copies the block in SetPropertyBlock, so many renderers share one material.
#pragma once

#include "engine/render/PropertyTable.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class MaterialPropertyBlock {
public:
  void SetColor(const std::string& name, const glm::vec4& value);
  void SetColor(int id, const glm::vec4& value) { table.SetVector(id, value); }
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value) { table.SetVector(id, glm::vec4(value, 0, 0, 0)); }
  void SetVector(const std::string& name, const glm::vec4& value);
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  // Missing values read as zero (black, 0.0), as the engine's property blocks do.
  glm::vec4 GetColor(const std::string& name) const;
  glm::vec4 GetColor(int id) const;
  float GetFloat(const std::string& name) const;
  float GetFloat(int id) const;
  bool HasProperty(const std::string& name) const;
  bool IsEmpty() const { return table.Empty(); }
  void Clear() { table.Clear(); }
  const PropertyTable& Table() const { return table; }

private:
  PropertyTable table;
};

}  // namespace engine
