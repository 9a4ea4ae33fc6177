/*
 * Gives the battle enumerations their printed names, lists the ground tiles and sets up the
 * physics layers. Most ToString overloads index a name table after a range check, while RoleType
 * and GridPlaneType use a switch; both kinds write a value without a name as its number. The
 * overloads for enumerations with one or two values have no such fallback. BattleLayers::Register
 * stands apart from the naming and only passes the layer constants to the physics module.
 */
#include "src/base/BattleTypes.h"

#include "engine/physics/Physics.h"

namespace siege {

// The table is in value order and the bound 7 is written by hand, so a new side needs a name here
// and a higher bound. A value of 7 is printed as "7".
std::string ToString(GroupType value) {
  static const char* names[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 7 ? names[i] : std::to_string(i);
}

// There is no default case, so a compiler that checks switches over enumerations can point out a
// missing kind. Values outside the list fall through to the number.
std::string ToString(RoleType value) {
  switch (value) {
    case RoleType::N: return "N";
    case RoleType::Infantry: return "Infantry";
    case RoleType::Cavalry: return "Cavalry";
    case RoleType::Pikeman: return "Pikeman";
  }
  return std::to_string(static_cast<int>(value));
}

std::string ToString(SkinType value) {
  static const char* names[] = {"N", "Shield", "Clothes", "Weapon", "Map", "Lance", "Horse", "OnHorseWeapon"};
  // N is -1, so the table is shifted by one: Shield, 0, reads index 1. The fallback takes the
  // shift back, so a value of 9 becomes 10, fails the range check and is printed as "9".
  int i = static_cast<int>(value) + 1;
  return i >= 0 && i < 8 ? names[i] : std::to_string(i - 1);
}

std::string ToString(TowerGainType value) {
  static const char* names[] = {"Normal", "Attack", "Defence"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 3 ? names[i] : std::to_string(i);
}

std::string ToString(GridPlaneType value) {
  // A switch suits this enumeration better than a table, since its values start at -2 and jump
  // from 7 to 13.
  switch (value) {
// The macro makes the case label and the text from one word, so a printed name cannot drift from
// its enumerator. A tile left out of the list is printed as its number.
#define SIEGE_TILE(name) \
  case GridPlaneType::name: return #name
    SIEGE_TILE(None);
    SIEGE_TILE(Fill);
    SIEGE_TILE(LeftUpOuter);
    SIEGE_TILE(RightUpOuter);
    SIEGE_TILE(LeftDownOuter);
    SIEGE_TILE(RightDownOuter);
    SIEGE_TILE(LeftEdge);
    SIEGE_TILE(RightEdge);
    SIEGE_TILE(UpEdge);
    SIEGE_TILE(BottomEdge);
    SIEGE_TILE(LeftUpHalfOuter);
    SIEGE_TILE(RightUpHalfOuter);
    SIEGE_TILE(LeftDownHalfOuter);
    SIEGE_TILE(RightDownHalfOuter);
    SIEGE_TILE(NoneLeftUp);
    SIEGE_TILE(NoneRightUp);
    SIEGE_TILE(NoneLeftDown);
    SIEGE_TILE(NoneRightDown);
    SIEGE_TILE(Alone);
    SIEGE_TILE(Up);
    SIEGE_TILE(Down);
    SIEGE_TILE(Left);
    SIEGE_TILE(Right);
    SIEGE_TILE(DownLeftHalfEdge);
    SIEGE_TILE(DownRightHalfEdge);
    SIEGE_TILE(LeftDownHalfEdge);
    SIEGE_TILE(LeftUpHalfEdge);
    SIEGE_TILE(RightDownHalfEdge);
    SIEGE_TILE(RightUpHalfEdge);
    SIEGE_TILE(UpLeftHalfEdge);
    SIEGE_TILE(UpRightHalfEdge);
    SIEGE_TILE(FillOnly);
    SIEGE_TILE(UpDownEdge);
    SIEGE_TILE(LeftRightEdge);
    SIEGE_TILE(LeftU);
    SIEGE_TILE(RightU);
    SIEGE_TILE(UpU);
    SIEGE_TILE(DownU);
#undef SIEGE_TILE
  }
  return std::to_string(static_cast<int>(value));
}

// The position in this list is not the tile's value: LeftUpHalfOuter has the value 13 but sits at
// index 10. Use the list for going through the tiles, not for looking one up by number.
const std::array<GridPlaneType, 38>& AllGridPlaneTypes() {
  using G = GridPlaneType;
  // The size must match the list. With too few entries the rest would be filled with 0, which is
  // LeftUpOuter, and the tile would silently appear twice; too many do not compile. The array is
  // built on the first call and the returned reference stays valid until the program's static
  // objects are destroyed.
  static const std::array<GridPlaneType, 38> all = {G::None,
                                                    G::Fill,
                                                    G::LeftUpOuter,
                                                    G::RightUpOuter,
                                                    G::LeftDownOuter,
                                                    G::RightDownOuter,
                                                    G::LeftEdge,
                                                    G::RightEdge,
                                                    G::UpEdge,
                                                    G::BottomEdge,
                                                    G::LeftUpHalfOuter,
                                                    G::RightUpHalfOuter,
                                                    G::LeftDownHalfOuter,
                                                    G::RightDownHalfOuter,
                                                    G::NoneLeftUp,
                                                    G::NoneRightUp,
                                                    G::NoneLeftDown,
                                                    G::NoneRightDown,
                                                    G::Alone,
                                                    G::Up,
                                                    G::Down,
                                                    G::Left,
                                                    G::Right,
                                                    G::DownLeftHalfEdge,
                                                    G::DownRightHalfEdge,
                                                    G::LeftDownHalfEdge,
                                                    G::LeftUpHalfEdge,
                                                    G::RightDownHalfEdge,
                                                    G::RightUpHalfEdge,
                                                    G::UpLeftHalfEdge,
                                                    G::UpRightHalfEdge,
                                                    G::FillOnly,
                                                    G::UpDownEdge,
                                                    G::LeftRightEdge,
                                                    G::LeftU,
                                                    G::RightU,
                                                    G::UpU,
                                                    G::DownU};
  return all;
}

// Anything but Box is printed as "Circle", a value outside the enumeration included.
std::string ToString(BarrierType value) { return value == BarrierType::Box ? "Box" : "Circle"; }

std::string ToString(FloorBuildType value) {
  static const char* names[] = {"Bottom", "Floor", "Top"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 3 ? names[i] : std::to_string(i);
}

// The names must stay in value order, from Main at 0 to MainToBattleModel_0 at 5; 6 and above or a
// negative value give the number.
std::string ToString(CameraType value) {
  static const char* names[] = {"Main", "Battle", "SkinShop", "BattleModel_0", "BattleModel_1", "MainToBattleModel_0"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 6 ? names[i] : std::to_string(i);
}

std::string ToString(GuideType value) {
  static const char* names[] = {"Null", "FirstGame", "TwoGame", "Intensify", "UnitMeg", "GetSkin", "Evaluate"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 7 ? names[i] : std::to_string(i);
}

// The argument is ignored here and in the next overload, because each enumeration has a single
// value. A second value would need a real choice.
std::string ToString(PlaneStyle) { return "Ye"; }
std::string ToString(GridPlaneStyleType) { return "General"; }
std::string ToString(AiDataType value) { return value == AiDataType::Custom ? "Custom" : "Inside"; }
std::string ToString(GPUAnimaArmsType value) {
  static const char* names[] = {"DAOBIN", "QIANGBIN", "QIBING"};
  int i = static_cast<int>(value);
  return i >= 0 && i < 3 ? names[i] : std::to_string(i);
}

// Each call writes the same names and masks, so calling it again changes nothing. A new layer
// needs a name here and a place in one of the two mask rules below.
void BattleLayers::Register() {
  engine::Physics::SetLayerName(RoleLayer, "Role");
  engine::Physics::SetLayerName(BuildLayer, "Build");
  engine::Physics::SetLayerName(FloorLayer, "Floor");
  engine::Physics::SetLayerName(LineLayer, "Line");
  engine::Physics::SetLayerName(BarrierLayer, "Barrier");
  engine::Physics::SetLayerName(GridPlaneLayer, "GridPlane");
  // Only soldier triggers produce contacts; the static layers are reached by rays alone.
  engine::Physics::SetLayerCollisionMask(RoleLayer, 1u << RoleLayer);
  for (int layer : {BuildLayer, FloorLayer, LineLayer, BarrierLayer, GridPlaneLayer}) {
    // An empty mask lets the layer collide with no layer, not even with itself.
    engine::Physics::SetLayerCollisionMask(layer, 0u);
  }
}

}  // namespace siege
