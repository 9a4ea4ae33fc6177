/*
 * Gives each mesh an id unique within the process, and keeps the version and bounds that callers
 * refresh after editing vertices.
 */
#include "engine/render/Mesh.h"

#include "engine/render/RenderDevice.h"

#include <atomic>

namespace engine {
namespace {

uint64_t NextMeshId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id(NextMeshId()) {}

// The copy takes a fresh id and starts again at version 1. The destructor forgets by id, so a
// shared id would drop the surviving mesh's entry too.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      id(NextMeshId()),
      boundsMin(other.boundsMin),
      boundsMax(other.boundsMax) {}

Mesh::~Mesh() { RenderDevice::ForgetMesh(id); }

void Mesh::MarkChanged() { ++version; }

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& v : vertices) {
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

}  // namespace engine
