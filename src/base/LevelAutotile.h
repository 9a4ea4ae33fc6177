// LevelAutotile: picks each ground cell's tile shape (GridPlaneType) from
// which of its eight neighbours are ground, so that the map's outline, holes
// and corners draw as one joined surface. Used by the level compiler, and by
// the battle for the ground it lays past a board's ends in a window.
#pragma once

#include "src/base/BattleTypes.h"

#include <functional>

namespace siege {

class LevelAutotile {
public:
  // Whether cell (column, row) is ground; cells off the grid are never ground.
  using GroundTest = std::function<bool(int x, int y)>;

  // The shape of cell (x, y); "up" is the next row (away from the player).
  static GridPlaneType TileAt(const GroundTest& ground, int x, int y);

private:
  static GridPlaneType GroundTile(bool left, bool right, bool up, bool down, bool leftUp, bool rightUp, bool leftDown,
                                  bool rightDown);
  static GridPlaneType HoleTile(bool left, bool right, bool up, bool down);
};

}  // namespace siege
