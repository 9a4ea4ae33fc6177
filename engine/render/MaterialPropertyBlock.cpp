/*
 * Holds one renderer's own values in the same kind of table as Material, with names resolved
 * through the same ids. The calls by name look up the id first; callers that already hold an id
 * can read directly.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/ShaderProperties.h"

namespace engine {

void MaterialPropertyBlock::SetColor(const std::string& name, const glm::vec4& value) {
  table.SetVector(ShaderProperties::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetFloat(const std::string& name, float value) {
  SetFloat(ShaderProperties::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetVector(const std::string& name, const glm::vec4& value) {
  table.SetVector(ShaderProperties::PropertyToID(name), value);
}

void MaterialPropertyBlock::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  table.SetTexture(ShaderProperties::PropertyToID(name), std::move(texture));
}

glm::vec4 MaterialPropertyBlock::GetColor(const std::string& name) const {
  return GetColor(ShaderProperties::PropertyToID(name));
}

// A missing colour reads as transparent black here, where Material gives white.
glm::vec4 MaterialPropertyBlock::GetColor(int id) const { return table.FindVector(id).value_or(glm::vec4(0.0f)); }

float MaterialPropertyBlock::GetFloat(const std::string& name) const {
  return GetFloat(ShaderProperties::PropertyToID(name));
}

// Numbers sit in the x component. A missing one reads 0, the same as a stored 0, so use
// HasProperty to tell them apart.
float MaterialPropertyBlock::GetFloat(int id) const { return table.FindVector(id).value_or(glm::vec4(0.0f)).x; }

bool MaterialPropertyBlock::HasProperty(const std::string& name) const {
  return table.Has(ShaderProperties::PropertyToID(name));
}

}  // namespace engine
