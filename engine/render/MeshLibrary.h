// MeshLibrary: every model of the game by name, made by code on first use and
// shared afterwards: tower pieces per soldier kind ("Infantry_Bottom", ...),
// banners per side, a ground tile per tile shape, barriers, map scenery per
// map skin, soldier parts per skin model id, markers and the menu's set.
// Prefabs name meshes here ("mesh": "Infantry_Top").
#pragma once

#include "engine/render/Mesh.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshLibrary {
public:
  using Maker = std::function<void(Mesh&)>;

  static MeshLibrary& Instance();

  // The mesh called `name`, built on first request; null for an unknown name.
  std::shared_ptr<Mesh> Get(const std::string& name);
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;
  void Register(const std::string& name, Maker maker);

  // The banner that marks side `side` (0 neutral, 1 player, 2-6 opponents) by shape.
  static std::string BannerName(int side);

private:
  MeshLibrary();
  std::map<std::string, Maker> makers;
  std::map<std::string, std::shared_ptr<Mesh>> built;
};

}  // namespace engine
