// TileMeshes: one ground tile model per tile shape name (Fill, LeftEdge,
// NoneLeftUp, UpU, ...). A tile is a 1 x 1 x 1 block whose top face takes the
// ground colour ("_Color", the checkerboard); sides that face the map's border
// carry a grass rim; blocking shapes (None and its kin) show hedges and rocks.
#pragma once

#include <string>
#include <vector>

namespace engine {

class MeshLibrary;

class TileMeshes {
public:
  static void Register(MeshLibrary& library);
  // Every tile shape name, in the order of their numbers.
  static const std::vector<std::string>& ShapeNames();
};

}  // namespace engine
