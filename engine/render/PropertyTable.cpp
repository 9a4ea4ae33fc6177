/*
 * Keeps vectors and textures in two flat lists of id and value pairs, searched front to back. A
 * setter overwrites a matching entry or appends one, so an id appears at most once per list. The
 * version rises even when the same value is set again.
 */
#include "engine/render/PropertyTable.h"

namespace engine {

void PropertyTable::SetVector(int id, const glm::vec4& value) {
  ++version;
  for (auto& entry : vectors) {
    if (entry.first == id) {
      entry.second = value;
      return;
    }
  }
  vectors.emplace_back(id, value);
}

void PropertyTable::SetTexture(int id, std::shared_ptr<Texture> texture) {
  ++version;
  for (auto& entry : textures) {
    if (entry.first == id) {
      entry.second = std::move(texture);
      return;
    }
  }
  textures.emplace_back(id, std::move(texture));
}

std::optional<glm::vec4> PropertyTable::FindVector(int id) const {
  for (const auto& entry : vectors) {
    if (entry.first == id) return entry.second;
  }
  return std::nullopt;
}

std::shared_ptr<Texture> PropertyTable::FindTexture(int id) const {
  for (const auto& entry : textures) {
    if (entry.first == id) return entry.second;
  }
  return nullptr;
}

bool PropertyTable::Has(int id) const {
  // One id may sit in either list. A texture entry stored as null still counts here, though
  // FindTexture returns null for it too.
  if (FindVector(id)) return true;
  for (const auto& entry : textures) {
    if (entry.first == id) return true;
  }
  return false;
}

void PropertyTable::Clear() {
  ++version;
  vectors.clear();
  textures.clear();
}

}  // namespace engine
