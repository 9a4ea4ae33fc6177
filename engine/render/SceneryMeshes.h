// SceneryMeshes: everything around the fight: the map model of each map skin,
// the barriers "Box" and "Circle", the ring marker, the unit line strip, the
// main menu's castle scenery and the game logo.
#pragma once

#include <string>
#include <vector>

namespace engine {

class MeshLibrary;

class SceneryMeshes {
public:
  static void Register(MeshLibrary& library);
};

}  // namespace engine
