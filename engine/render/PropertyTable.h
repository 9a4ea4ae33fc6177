// PropertyTable: named shader values (colours, floats, ints, textures) keyed by
// property id. Materials keep their values in one; property blocks keep a
// renderer's overrides in another. Small and flat: a handful of entries each.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;

class PropertyTable {
public:
  void SetVector(int id, const glm::vec4& value);
  void SetTexture(int id, std::shared_ptr<Texture> texture);
  std::optional<glm::vec4> FindVector(int id) const;
  std::shared_ptr<Texture> FindTexture(int id) const;
  bool Has(int id) const;
  bool Empty() const { return vectors.empty() && textures.empty(); }
  void Clear();
  // Bumped by every change so a renderer can tell that its block moved on.
  uint64_t Version() const { return version; }
  const std::vector<std::pair<int, glm::vec4>>& Vectors() const { return vectors; }

private:
  std::vector<std::pair<int, glm::vec4>> vectors;
  std::vector<std::pair<int, std::shared_ptr<Texture>>> textures;
  uint64_t version = 0;
};

}  // namespace engine
