#include "src/base/LevelAutotile.h"

namespace siege {

GridPlaneType LevelAutotile::TileAt(const GroundTest& ground, int x, int y) {
  bool left = ground(x - 1, y);
  bool right = ground(x + 1, y);
  bool up = ground(x, y + 1);
  bool down = ground(x, y - 1);
  if (!ground(x, y)) return HoleTile(left, right, up, down);
  return GroundTile(left, right, up, down, ground(x - 1, y + 1), ground(x + 1, y + 1), ground(x - 1, y - 1),
                    ground(x + 1, y - 1));
}

GridPlaneType LevelAutotile::GroundTile(bool left, bool right, bool up, bool down, bool leftUp, bool rightUp,
                                        bool leftDown, bool rightDown) {
  using G = GridPlaneType;
  int open = !left + !right + !up + !down;
  if (open == 4) return G::FillOnly;
  if (open == 3) {
    // A tongue of ground, named after the side it points to.
    if (right) return G::LeftU;
    if (left) return G::RightU;
    if (down) return G::UpU;
    return G::DownU;
  }
  if (open == 2) {
    if (!up && !down) return G::UpDownEdge;
    if (!left && !right) return G::LeftRightEdge;
    if (!left && !up) return G::LeftUpOuter;
    if (!right && !up) return G::RightUpOuter;
    if (!left && !down) return G::LeftDownOuter;
    return G::RightDownOuter;
  }
  if (open == 1) {
    // An edge whose inner side also meets a hole at one corner takes the half-edge shape;
    // with holes at both inner corners no single shape fits, so the plain edge stays.
    auto half = [](bool a, bool b, G aShape, G bShape, G plain) { return a == b ? plain : (!a ? aShape : bShape); };
    if (!left) return half(rightUp, rightDown, G::LeftUpHalfEdge, G::LeftDownHalfEdge, G::LeftEdge);
    if (!right) return half(leftUp, leftDown, G::RightUpHalfEdge, G::RightDownHalfEdge, G::RightEdge);
    if (!up) return half(leftDown, rightDown, G::UpLeftHalfEdge, G::UpRightHalfEdge, G::UpEdge);
    return half(leftUp, rightUp, G::DownLeftHalfEdge, G::DownRightHalfEdge, G::BottomEdge);
  }
  int corners = !leftUp + !rightUp + !leftDown + !rightDown;
  // Inner corners on several sides are drawn by the neighbouring edges; the cell stays plain.
  if (corners != 1) return G::Fill;
  if (!leftUp) return G::LeftUpHalfOuter;
  if (!rightUp) return G::RightUpHalfOuter;
  if (!leftDown) return G::LeftDownHalfOuter;
  return G::RightDownHalfOuter;
}

GridPlaneType LevelAutotile::HoleTile(bool left, bool right, bool up, bool down) {
  using G = GridPlaneType;
  int ground = left + right + up + down;
  if (ground == 4) return G::Alone;
  if (ground == 3) {
    // A hole closed on three sides, named after the side it stays open to.
    if (!up) return G::Up;
    if (!down) return G::Down;
    if (!left) return G::Left;
    return G::Right;
  }
  if (ground == 2) {
    if (left && up) return G::NoneLeftUp;
    if (right && up) return G::NoneRightUp;
    if (left && down) return G::NoneLeftDown;
    if (right && down) return G::NoneRightDown;
  }
  return G::None;
}

}  // namespace siege
