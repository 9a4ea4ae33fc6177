/*
 * Stores a material's shared values in one property table, keyed by ids that ShaderProperties
 * gives for names. Numbers, colours and vectors all become four-component vectors, so setting one
 * kind under a key replaces another kind there. Textures go through their own table calls.
 */
#include "engine/render/Material.h"

#include "engine/render/ShaderProperties.h"

#include <atomic>

namespace engine {

uint64_t Material::NextId() {
  // Atomic, so materials made on different threads still get distinct ids; counting starts at 1.
  static std::atomic<uint64_t> next{1};
  return next++;
}

Material::Material(std::string shaderName, std::string materialName)
    : name(std::move(materialName)), shader(std::move(shaderName)), id(NextId()) {}

// The copy takes the values but draws a new id, so the two stay distinguishable when their values
// later differ.
Material::Material(const Material& other)
    : name(other.name),
      blend(other.blend),
      depthWrite(other.depthWrite),
      shader(other.shader),
      id(NextId()),
      table(other.table) {}

void Material::SetColor(const std::string& key, const glm::vec4& value) {
  table.SetVector(ShaderProperties::PropertyToID(key), value);
}

void Material::SetFloat(const std::string& key, float value) {
  table.SetVector(ShaderProperties::PropertyToID(key), glm::vec4(value, 0, 0, 0));
}

// Goes through float, which holds whole numbers exactly only up to 16777216.
void Material::SetInt(const std::string& key, int value) { SetFloat(key, static_cast<float>(value)); }

void Material::SetVector(const std::string& key, const glm::vec4& value) {
  table.SetVector(ShaderProperties::PropertyToID(key), value);
}

void Material::SetTexture(const std::string& key, std::shared_ptr<Texture> texture) {
  table.SetTexture(ShaderProperties::PropertyToID(key), std::move(texture));
}

glm::vec4 Material::GetColor(const std::string& key) const { return GetColor(ShaderProperties::PropertyToID(key)); }

glm::vec4 Material::GetColor(int propertyId) const { return table.FindVector(propertyId).value_or(glm::vec4(1.0f)); }

float Material::GetFloat(const std::string& key) const {
  return table.FindVector(ShaderProperties::PropertyToID(key)).value_or(glm::vec4(0.0f)).x;
}

// The cast drops the fraction, so a stored 2.9 reads as 2.
int Material::GetInt(const std::string& key) const { return static_cast<int>(GetFloat(key)); }

std::shared_ptr<Texture> Material::GetTexture(const std::string& key) const {
  return table.FindTexture(ShaderProperties::PropertyToID(key));
}

bool Material::HasProperty(const std::string& key) const { return table.Has(ShaderProperties::PropertyToID(key)); }

void Material::SetTextureScale(const std::string& key, const glm::vec2& scale) {
  // The scale lives under its own key, "_MainTex_ST" for "_MainTex", in x and y; z and w are reset
  // to 0.
  table.SetVector(ShaderProperties::PropertyToID(key + "_ST"), glm::vec4(scale, 0.0f, 0.0f));
}

glm::vec2 Material::GetTextureScale(const std::string& key) const {
  auto found = table.FindVector(ShaderProperties::PropertyToID(key + "_ST"));
  // With no scale stored the texture counts as tiled once each way.
  return found ? glm::vec2(*found) : glm::vec2(1.0f);
}

}  // namespace engine
