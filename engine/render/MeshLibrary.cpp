/*
 * Maps names to maker functions and keeps each mesh after its first build. The constructor fills
 * the table, and Get then runs a maker at most once per name, so callers asking for the same name
 * share one mesh and edits to it show everywhere.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/render/MeshBuilder.h"
#include "engine/render/SceneryMeshes.h"
#include "engine/render/SoldierMeshes.h"
#include "engine/render/TileMeshes.h"
#include "engine/render/TowerMeshes.h"

namespace engine {

MeshLibrary& MeshLibrary::Instance() {
  static MeshLibrary library;
  return library;
}

MeshLibrary::MeshLibrary() {
  // The library passes itself along because Instance is still constructing its static here and
  // must not be entered again.
  TowerMeshes::Register(*this);
  TileMeshes::Register(*this);
  SoldierMeshes::Register(*this);
  SceneryMeshes::Register(*this);
}

std::shared_ptr<Mesh> MeshLibrary::Get(const std::string& name) {
  auto found = built.find(name);
  if (found != built.end()) return found->second;
  auto maker = makers.find(name);
  if (maker == makers.end()) return nullptr;
  auto mesh = std::make_shared<Mesh>(name);
  maker->second(*mesh);
  mesh->RecalculateBounds();
  mesh->MarkChanged();
  built.emplace(name, mesh);
  return mesh;
}

bool MeshLibrary::Has(const std::string& name) const { return makers.count(name) > 0; }

std::vector<std::string> MeshLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(makers.size());
  for (const auto& [name, maker] : makers) names.push_back(name);
  return names;
}

// A repeated name replaces the maker, but a mesh already built from the old one stays in use.
void MeshLibrary::Register(const std::string& name, Maker maker) { makers[name] = std::move(maker); }

std::string MeshLibrary::BannerName(int side) {
  if (side < 0 || side > 6) side = 0;
  return "Banner_" + std::to_string(side);
}

}  // namespace engine
