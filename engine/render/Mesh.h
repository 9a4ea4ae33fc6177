// Mesh: a flat-shaded triangle list made by code. Each vertex carries a fixed
// colour and a paint slot saying whether the side's main or dark colour
// replaces it, and the rig bone that moves it in baked or CPU animation.
// The render device uploads it on first draw and again after MarkChanged.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Which colour a vertex shows: its own, or the renderer's "_Color" / "_DarkColor".
enum class Paint : uint8_t { Fixed = 0, Main = 1, Dark = 2 };

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 color{1.0f};
  float paint = 0.0f;
  float bone = 0.0f;
};

class Mesh {
public:
  explicit Mesh(std::string name = "");
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<MeshVertex> vertices;

  uint64_t Id() const { return id; }
  uint64_t Version() const { return version; }
  // Call after editing vertices so the next draw uploads them again.
  void MarkChanged();
  void RecalculateBounds();
  const glm::vec3& BoundsMin() const { return boundsMin; }
  const glm::vec3& BoundsMax() const { return boundsMax; }

private:
  uint64_t id;
  uint64_t version = 1;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

}  // namespace engine
