// BattleTypes: the enumerations every battle class shares (sides, soldier
// kinds, properties, skin slots, tower kinds, ground tiles, path directions,
// camera views) and the names they print with.
#pragma once

#include <array>
#include <string>

namespace siege {

// The values run from 0 without gaps because ToString uses them as an index into its name table.
enum class GroupType : int { Zero = 0, One = 1, Two = 2, Three = 3, Four = 4, Five = 5, Six = 6 };
// Written out by hand, so a new side must be added here too, with the array size raised.
inline constexpr std::array<GroupType, 7> AllGroupTypes = {GroupType::Zero,  GroupType::One,  GroupType::Two,
                                                           GroupType::Three, GroupType::Four, GroupType::Five,
                                                           GroupType::Six};

enum class RoleType : int { N = -1, Infantry = 0, Cavalry = 1, Pikeman = 2 };
// N is part of the list, so a loop that uses the value as an index has to skip -1 first.
inline constexpr std::array<RoleType, 4> AllRoleTypes = {RoleType::N, RoleType::Infantry, RoleType::Cavalry,
                                                         RoleType::Pikeman};

// Starts at 1, so a zero-initialised value matches none of the properties.
enum class PropertyType : int { Attack = 1, Defense = 2, Health = 3 };

// ToString adds 1 to these values to reach its table, which relies on N being -1 and on the
// numbers having no gaps.
enum class SkinType : int {
  N = -1,
  Shield = 0,
  Clothes = 1,
  Weapon = 2,
  Map = 3,
  Lance = 4,
  Horse = 5,
  OnHorseWeapon = 6
};

// The value 1 is not used, so these numbers do not form a gapless index.
enum class GameType : int { N = -1, Main = 0, Battle = 2 };

enum class TowerGainType : int { Normal = 0, Attack = 1, Defence = 2 };

enum class PlaneStyle : int { Ye = 0 };
enum class GridPlaneStyleType : int { General = 0 };

// The numbers are fixed by hand and not contiguous: two are negative and 8 to 12 are unused. A new
// tile also needs an entry in ToString and in AllGridPlaneTypes, whose size is part of its type.
enum class GridPlaneType : int {
  None = -2,
  Fill = -1,
  // This is the zero value, so a zero-initialised tile is LeftUpOuter and not None.
  LeftUpOuter = 0,
  RightUpOuter = 1,
  LeftDownOuter = 2,
  RightDownOuter = 3,
  LeftEdge = 4,
  RightEdge = 5,
  UpEdge = 6,
  BottomEdge = 7,
  LeftUpHalfOuter = 13,
  RightUpHalfOuter = 14,
  LeftDownHalfOuter = 15,
  RightDownHalfOuter = 16,
  NoneLeftUp = 17,
  NoneRightUp = 18,
  NoneLeftDown = 19,
  NoneRightDown = 20,
  Alone = 21,
  Up = 22,
  Down = 23,
  Left = 24,
  Right = 25,
  DownLeftHalfEdge = 26,
  DownRightHalfEdge = 27,
  LeftDownHalfEdge = 28,
  LeftUpHalfEdge = 29,
  RightDownHalfEdge = 30,
  RightUpHalfEdge = 31,
  UpLeftHalfEdge = 32,
  UpRightHalfEdge = 33,
  FillOnly = 34,
  UpDownEdge = 35,
  LeftRightEdge = 36,
  LeftU = 37,
  RightU = 38,
  UpU = 39,
  DownU = 40,
};

enum class BarrierType : int { Box = 0, Circle = 1 };
enum class FloorBuildType : int { Bottom = 0, Floor = 1, Top = 2 };
// N is the zero value here and in PathFunctionType, so zero-initialised fields start as N.
enum class PathDirType : int { N = 0, AtoB = 1, BtoA = 2, Subtend = 3 };
enum class PathFunctionType : int { N = 0, Attack = 1, BeAttack = 2, Aid = 3, BeAid = 4 };
enum class AiDataType : int { Custom = 0, Inside = 1 };
enum class GPUAnimaArmsType : int { DAOBIN = 0, QIANGBIN = 1, QIBING = 2 };
enum class MoveActionType : int { Null = 0, House = 1, Screen = 2 };
enum class ColorState : int { Red = 0, Blue = 1 };
enum class GuideType : int {
  Null = 0,
  FirstGame = 1,
  TwoGame = 2,
  Intensify = 3,
  UnitMeg = 4,
  GetSkin = 5,
  Evaluate = 6
};

// The order is also the order of the name table in ToString; insert a view in both places.
enum class CameraType : int {
  Main = 0,
  Battle = 1,
  SkinShop = 2,
  BattleModel_0 = 3,
  BattleModel_1 = 4,
  MainToBattleModel_0 = 5
};

std::string ToString(GroupType value);
std::string ToString(RoleType value);
std::string ToString(SkinType value);
std::string ToString(TowerGainType value);
std::string ToString(GridPlaneType value);
std::string ToString(BarrierType value);
std::string ToString(FloorBuildType value);
std::string ToString(CameraType value);
std::string ToString(GuideType value);
std::string ToString(PlaneStyle value);
std::string ToString(GridPlaneStyleType value);
std::string ToString(AiDataType value);
std::string ToString(GPUAnimaArmsType value);

// Every GridPlaneType in declaration order, for the tile pools.
const std::array<GridPlaneType, 38>& AllGridPlaneTypes();

// Physics layers of the battle; the named ones are registered with the physics module.
struct BattleLayers {
  // Layer numbers serve as bit positions in the collision masks, so they must be distinct and stay
  // below 32.
  static constexpr int RoleLayer = 8;
  static constexpr int BuildLayer = 9;
  static constexpr int FloorLayer = 10;
  static constexpr int LineLayer = 11;
  static constexpr int BarrierLayer = 12;
  static constexpr int GridPlaneLayer = 13;
  // Names the layers and makes soldiers meet only soldiers; idempotent.
  static void Register();
};

}  // namespace siege
