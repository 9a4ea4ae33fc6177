/*
 * Runs one tower through a battle. Init builds the pieces from level data, and RunTimeInit then
 * registers the tower, fills its callback lists and shows its panel, so they must run in that
 * order. Update turns elapsed time into growth or into a soldier sent along the next path.
 * AddNumber runs the NumberAction list, which refits floors and production speed, and OnJoinRole
 * turns an arriving soldier's strength into such a change. A total below zero sets
 * changeGroupType, on which OnJoinRole runs GroupTypeAction to hand the tower to the soldier's
 * side.
 */
#include "src/battle/BuildAI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "engine/physics/BoxCollider.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildServices.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/battle/Floor.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/battle/ReplayPlayer.h"
#include "src/battle/ReplayRecorder.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleServices.h"
#include "src/resources/ObjectPoolHelper.h"

#include <cmath>

namespace siege {
namespace {
// The tower's box collider is this wide and deep.
constexpr float TowerColliderWidth = 2.0f;
// The side-change effect shows this far above the top piece.
constexpr float ChangeEffectHeight = 1.0f;

int OneLevelNum() { return engine::Service<GameConfigService>().GameContentValueConfig->OneLevelNum; }
// Integer division drops a part floor: with 10 per floor, 37 gives 3. A setting of zero yields no
// floors instead of a division by zero.
int FloorsFor(int number) {
  int perFloor = OneLevelNum();
  return perFloor == 0 ? 0 : number / perFloor;
}
}  // namespace

glm::vec3 BuildAI::Pos() const { return GetTransform().Position(); }

double BuildAI::FightValue() const {
  double value = myProperty.FightValue;
  if (IsGroup(GroupType::One)) value *= engine::Service<BattleServices>().FightValueRate;
  return value;
}

void BuildAI::Init(const siege::BuildStartData& data) {
  BuildStartData = data;
  BuildData = siege::BuildData{{}, data.GroupType, data.TowerType};
  GetTransform().SetPosition(data.Pos);
  Collider = GetObject().GetComponent<engine::BoxCollider>();
  Number = glm::ivec2(data.StartNum, data.MaxNum);
  LastCheckNum = data.StartNum;
  NumberChangeType = 0;
  floorNumber = glm::ivec2(FloorsFor(data.StartNum));
  pathIndex = 0;
  ActivityTime = glm::vec2(0.0f);
  CreateBuild();
}

// Needs Top from Init, because the panel is requested with its transform. AllPath must be empty,
// as Recycle leaves it: it is not cleared here, yet UpdateExitNumber counts it.
void BuildAI::RunTimeInit() {
  SetEnabled(true);
  SetProperty();
  RecordPath.clear();
  for (PathFunctionType type : {PathFunctionType::N, PathFunctionType::Attack, PathFunctionType::BeAttack,
                                PathFunctionType::Aid, PathFunctionType::BeAid}) {
    RecordPath[type];
  }
  exitNumberArea = engine::Service<GameConfigService>().GetExitNumberArea(BuildStartData.ShowRoleType);
  ExitState.assign(exitNumberArea.size(), 0);
  engine::Service<BuildServices>().AddBuildAI(BuildStartData.BuildId, this);

  bool guideRunning = !engine::Service<BattleHooks>().Guide().IsGuideOver(GuideType::FirstGame);
  guideNumberHook = guideSideHook = guideRunning;
  // Assigning a fresh list, and clearing NumberAction below, keeps a pooled tower from carrying
  // callbacks over from its last battle.
  GroupTypeAction = {[this](GroupType target) { OnChangeGroupType(target); }};
  NumberAction.clear();
  if (guideRunning) {
    GroupTypeAction.push_back([this](GroupType) {
      if (!guideSideHook) return;
      guideSideHook = false;
      engine::Service<BattleHooks>().Guide().DoGuide(GuideType::FirstGame, GuideChangeSideCode);
    });
    NumberAction.push_back([this] {
      if (!guideNumberHook || BuildStartData.StartNum - Number.x < GuideLostSoldiers) return;
      guideNumberHook = false;
      engine::Service<BattleHooks>().Guide().DoGuide(GuideType::FirstGame, GuideLostTwoCode);
    });
  }
  // These two follow each AddNumber; SetNumber by itself leaves floors and interval as they are.
  NumberAction.push_back([this] { ChangeFloor(); });
  NumberAction.push_back([this] { UpdateActivityTime(); });

  myUiBuildMeg = engine::Service<BattleServices>().GetCom_BuildMeg(&Top->GetTransform());
  if (myUiBuildMeg) {
    myUiBuildMeg->InitData(*this);
    ShowExitsForSide();
  }
  exitData.x = -1;
  UpdateExitState();
  UpdateExitNumber(true);
  UpdateActivityTime();
  OnChangeFloor();
}

void BuildAI::ShowExitsForSide() {
  if (myUiBuildMeg) {
    myUiBuildMeg->SetShowDot(!(IsGroup(GroupType::Zero) && BuildData.TowerType == TowerGainType::Normal));
  }
}

// Reads the current GroupType, so a side change must set that first. HP restarts at the full worth
// of one soldier, dropping earlier damage.
void BuildAI::SetProperty() {
  BattleServices& battle = engine::Service<BattleServices>();
  if (IsGroup(GroupType::One)) {
    myProperty = battle.GetPlayerProperty(BuildStartData.ShowRoleType);
  } else {
    myProperty = PropertyData();
    myProperty.SetData(battle.GetAIProperty(BuildData.GroupType, BuildStartData.ShowRoleType));
  }
  HP = FightValue();
  ActivityTimeConfig = engine::Service<GameConfigService>().GetActivityTimeConfig(BuildData.TowerType);
}

// More soldiers shorten the interval: with a config of (0.02, 0.5, 1.5), 20 soldiers give 1.5 -
// 0.4 = 1.1, and 60 give 0.3, raised to 0.5. y must not exceed z, as std::clamp requires.
void BuildAI::UpdateActivityTime() {
  float interval = ActivityTimeConfig.z - ActivityTimeConfig.x * static_cast<float>(Number.x);
  interval = std::clamp(interval, ActivityTimeConfig.y, ActivityTimeConfig.z);
  BattleServices& battle = engine::Service<BattleServices>();
  // Applied after the clamp, so the rate can take the interval outside the configured bounds.
  if (IsGroup(GroupType::One) && battle.IsADStart()) interval *= battle.ActivityTimeRate;
  ActivityTime.y = interval;
}

// At most one step per frame: the timer returns to zero and drops any excess. A tower with paths
// sends soldiers and does not grow; one without grows by 1 up to Number.y, unless it is
// GroupType::Zero.
void BuildAI::Update(float dt) {
  ActivityTime.x += dt;
  if (!(ActivityTime.y < ActivityTime.x)) return;
  if (HavePath()) {
    UpdateShowRole();
  } else if (!IsGroup(GroupType::Zero) && Number.x < Number.y) {
    AddNumber(1);
  }
  ActivityTime.x = 0.0f;
}

// Hands out the paths in turn: three paths give 0, 1, 2, 0. The index is checked on entry, so it
// is still valid after the list has shrunk.
bool BuildAI::GetPathData(BattlePathMeg& meg) {
  if (AllPath.empty()) return false;
  if (pathIndex >= static_cast<int>(AllPath.size())) pathIndex = 0;
  meg = AllPath[pathIndex].second;
  ++pathIndex;
  return true;
}

void BuildAI::UpdateShowRole() {
  BattlePathMeg meg;
  if (!GetPathData(meg)) return;
  double strength = FightValue();
  if (!IsGroup(*meg.End)) {
    strength *= engine::Service<GameConfigService>().GetRoleToRoleAmend(BuildStartData.ShowRoleType,
                                                                        meg.End->BuildStartData.ShowRoleType);
  }
  const std::map<SkinType, std::string>* skins =
      engine::Service<BattleServices>().GetRoleSkinMeg(BuildData.GroupType, BuildStartData.ShowRoleType);
  engine::Service<RoleServices>().ShowRole(meg, skins, BuildStartData.ShowRoleType, strength);
}

// Caps growth at Number.y: 63 of 65 plus 5 adds 2. There is no lower cap, since SetNumber must see
// a negative total to mark the tower as lost.
void BuildAI::AddNumber(int value) {
  if (Number.x + value > Number.y) value = Number.y - Number.x;
  SetNumber(Number.x + value);
  // A callback may be added while the list runs (never removed), so walk by index.
  for (size_t i = 0; i < NumberAction.size(); ++i) NumberAction[i]();
}

// A total below zero marks the tower as lost; exactly zero leaves it with its side.
void BuildAI::SetNumber(int value) {
  if (value < 0) {
    value = 0;
    changeGroupType = true;
  }
  Number.x = value;
  UpdateExitState();
  UpdateExitNumber(true);
  if (myUiBuildMeg) myUiBuildMeg->SyncNumber();
}

// Floors are added before Top, so GetBuildY counts them all when Top is placed.
void BuildAI::CreateBuild() {
  for (Floor*& floor : BuildData.Builds) ReturnPiece(floor);
  BuildData.Builds.clear();
  AddFloor(FloorBuildType::Bottom);
  for (int i = 0; i < floorNumber.x; ++i) AddFloor(FloorBuildType::Floor);
  AddFloor(FloorBuildType::Top);
}

void BuildAI::AddFloor(FloorBuildType type) {
  Floor* piece =
      engine::Service<BuildServices>().CreateOneFloor(BuildData.GroupType, BuildStartData.ShowRoleType, type);
  if (!piece) return;
  engine::Transform& t = piece->GetTransform();
  t.SetParent(&GetTransform(), false);
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  // The height is read before the push below, so a new floor takes the place where Top stood.
  t.SetLocalPosition(glm::vec3(0.0f, GetBuildY(type), 0.0f));
  if (type == FloorBuildType::Top) {
    Top = piece;
  } else if (type == FloorBuildType::Bottom) {
    Bottom = piece;
  } else {
    BuildData.Builds.push_back(piece);
    if (Top) Top->GetTransform().SetLocalPosition(glm::vec3(0.0f, GetBuildY(FloorBuildType::Top), 0.0f));
  }
}

void BuildAI::RemoveFloor() {
  if (BuildData.Builds.empty()) return;
  ReturnPiece(BuildData.Builds.back());
  BuildData.Builds.pop_back();
  if (Top) Top->GetTransform().SetLocalPosition(glm::vec3(0.0f, GetBuildY(FloorBuildType::Top), 0.0f));
}

// With a bottom of 1 and floors of 0.5, three floors land at 1, 1.5 and 2, and Top at 2.5.
float BuildAI::GetBuildY(FloorBuildType type) const {
  if (type == FloorBuildType::Bottom) return 0.0f;
  const GameContentValueConfig& values = *engine::Service<GameConfigService>().GameContentValueConfig;
  return values.TowerBottomHeight + values.TowerFloorHeight * static_cast<float>(BuildData.Builds.size());
}

// x is the floor count the number asks for, y the count last built. Falling from 41 to 29 with 10
// per floor gives x = 2 and y = 4, so two floors go. y is updated last because both loops count
// from it.
void BuildAI::ChangeFloor() {
  floorNumber.x = FloorsFor(Number.x);
  if (floorNumber.x == floorNumber.y) return;
  if (floorNumber.x < floorNumber.y) {
    engine::Service<BattleHooks>().Sound().PlaySound(FloorLostSound);
    if (Top) {
      engine::Service<BattleHooks>().Effects().ShowEffect(
          "Effect_Loss", "UiEffect", Top->GetTransform().Position(), "_MainColor",
          engine::Service<BattleServices>().GetGroupColor(BuildData.GroupType, 0));
    }
    if (engine::Service<BattleHooks>().PlayerData().IsShake()) engine::Service<BattleHooks>().Effects().Vibrate();
    for (int i = floorNumber.x; i < floorNumber.y; ++i) RemoveFloor();
  } else {
    for (int i = floorNumber.y; i < floorNumber.x; ++i) AddFloor(FloorBuildType::Floor);
  }
  OnChangeFloor();
  floorNumber.y = floorNumber.x;
}

// The box stands on the tower's foot: a Top at height 2.5 gives a height of 2.5 and a centre at
// 1.25.
void BuildAI::OnChangeFloor() {
  if (!Collider || !Top) return;
  float height = Top->GetTransform().LocalPosition().y;
  Collider->size = glm::vec3(TowerColliderWidth, height, TowerColliderWidth);
  Collider->center = glm::vec3(0.0f, height * 0.5f, 0.0f);
}

// State 0 is closed, 1 open and free, 2 in use. Exits fill from index 0 upwards: thresholds 5, 10
// and 30 with number 12 and one path (x = 0) give 2, 1, 0.
void BuildAI::UpdateExitState() {
  for (size_t i = 0; i < exitNumberArea.size(); ++i) {
    int state = Number.x < exitNumberArea[i] ? 0 : (static_cast<int>(i) > exitData.x ? 1 : 2);
    SetExitState(static_cast<int>(i), state);
  }
}

void BuildAI::SetExitState(int index, int state) {
  if (index < 0 || index >= static_cast<int>(ExitState.size())) return;
  ExitState[index] = state;
  if (myUiBuildMeg) myUiBuildMeg->SyncExitState(index);
}

void BuildAI::UpdateExitNumber(bool toUi) {
  int open = 0;
  for (int threshold : exitNumberArea) {
    if (Number.x >= threshold) ++open;
  }
  exitData.z = open;
  int residue = open - static_cast<int>(AllPath.size());
  exitData.y = residue > 0 ? residue : 0;
  if (toUi && myUiBuildMeg) myUiBuildMeg->SyncExitNumber();
}

bool BuildAI::CanAddPath() const { return exitData.y > 0 && exitData.x < exitData.z - 1; }

bool BuildAI::AddPath(const std::shared_ptr<BattlePathData>& pathData, BuildAI* target) {
  if (HaveUsePath(pathData->ID)) return false;
  AllPath.emplace_back(pathData->ID, BattlePathMeg{pathData, this, target});
  exitData.x += 1;
  SetExitState(exitData.x, 2);
  UpdateExitNumber(false);
  return true;
}

// Exits follow the count of paths, not a particular path, so whichever id goes, the highest used
// exit is the one given up.
void BuildAI::RemovePath(int id) {
  for (auto it = AllPath.begin(); it != AllPath.end(); ++it) {
    if (it->first != id) continue;
    AllPath.erase(it);
    SetExitState(exitData.x, exitData.z >= static_cast<int>(AllPath.size()) ? 1 : 0);
    exitData.x -= 1;
    pathIndex = 0;
    if (AllPath.empty()) ActivityTime.x = 0.0f;
    UpdateExitNumber(false);
    return;
  }
  engine::Log::Warning("移除路劲失败:\n路径{0}:::::建筑{1}", id, BuildStartData.BuildId);
}

bool BuildAI::HaveUsePath(int id) const {
  for (const auto& entry : AllPath) {
    if (entry.first == id) return true;
  }
  return false;
}

std::vector<int> BuildAI::OnUsePath() const {
  std::vector<int> ids;
  for (const auto& entry : AllPath) ids.push_back(entry.first);
  return ids;
}

void BuildAI::ChangeRecordPath(bool isAdd, PathFunctionType type, BuildAI* buildAI) {
  std::vector<BuildAI*>& list = RecordPath[type];
  if (isAdd) {
    list.push_back(buildAI);
    return;
  }
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->IsBuildAI(*buildAI)) {
      list.erase(it);
      return;
    }
  }
}

// Re-sorts the links after a side change, judged by the new GroupType. Outgoing links are dropped
// at both ends, as the tower's own paths are gone. Incoming ones stay but may switch meaning: a
// path from the capturing side was an attack and is now aid.
void BuildAI::UpdateRecordPath() {
  std::vector<BuildAI*> friends;
  std::vector<BuildAI*> enemies;
  auto drop = [&](PathFunctionType own, PathFunctionType theirs, bool sortIncoming) {
    std::vector<BuildAI*> list = RecordPath[own];
    RecordPath[own].clear();
    for (BuildAI* other : list) {
      other->ChangeRecordPath(false, theirs, this);
      if (sortIncoming) (other->IsGroup(*this) ? friends : enemies).push_back(other);
    }
  };
  drop(PathFunctionType::Attack, PathFunctionType::BeAttack, false);
  drop(PathFunctionType::BeAttack, PathFunctionType::Attack, true);
  drop(PathFunctionType::Aid, PathFunctionType::BeAid, false);
  drop(PathFunctionType::BeAid, PathFunctionType::Aid, true);
  for (BuildAI* enemy : enemies) {
    enemy->ChangeRecordPath(true, PathFunctionType::Attack, this);
    ChangeRecordPath(true, PathFunctionType::BeAttack, enemy);
  }
  for (BuildAI* own : friends) {
    own->ChangeRecordPath(true, PathFunctionType::Aid, this);
    ChangeRecordPath(true, PathFunctionType::BeAid, own);
  }
}

bool BuildAI::IsCanLink(int buildId) const {
  for (int id : BuildStartData.CanLinkBuildId) {
    if (id == buildId) return true;
  }
  return false;
}

bool BuildAI::OnJoinRole(RoleAI& role) {
  bool sameSide = role.MyGroupType == BuildData.GroupType;
  if (sameSide && IsGroup(GroupType::One)) engine::Service<BattleHooks>().Sound().PlaySound(PlayerReinforcedSound);
  double h = role.HP;
  if ((!sameSide && role.MyTowerType == TowerGainType::Attack) ||
      (sameSide && role.MyTowerType == TowerGainType::Defence)) {
    h *= engine::Service<GameConfigService>().GetRoleToBuildAmend(role.MyTowerType);
  }
  getValue = h;
  double f = FightValue();
  // Splits the strength into whole soldiers and a remainder: 25 against a value of 10 gives 2 and
  // 5. f must be above zero.
  addValue = static_cast<int>(h / f);
  addHP = std::fmod(h, f);
  if (sameSide) {
    // A full tower sends the role on along its next path if AddShiftNumber agrees, and returns
    // false. Otherwise it returns true with Number and HP unchanged.
    if (Number.x >= Number.y) {
      if (HavePath() && role.AddShiftNumber()) {
        BattlePathMeg next;
        GetPathData(next);
        role.SetPath(next);
        return false;
      }
      return true;
    }
    if (addHP != 0.0) {
      // HP is the strength of the one soldier partly used up. With f = 10, HP 7 plus 5 makes 12,
      // so one more soldier joins and HP becomes 2.
      if (HP + addHP > f) {
        addValue += 1;
        HP = HP + addHP - f;
      } else {
        HP += addHP;
      }
    }
  } else {
    if (addHP != 0.0) {
      // With f = 10, HP 7 less 5 leaves 2 and costs no extra soldier. HP 4 less 5 falls short, so
      // one more is lost and HP becomes 4 - 5 + 10 = 9. A difference of exactly 0 also costs one
      // and gives a full 10.
      double a = HP - addHP;
      if (a > 0.0) {
        HP = a;
      } else {
        addValue += 1;
        HP = HP - addHP + f;
      }
    }
    addValue = -addValue;
  }
  changeGroupType = false;
  AddNumber(addValue);
  if (changeGroupType) {
    // Runs over a copy, so a callback may alter GroupTypeAction without upsetting the loop.
    std::vector<std::function<void(GroupType)>> actions = GroupTypeAction;
    for (const auto& action : actions) action(role.MyGroupType);
  }
  return true;
}

// The order matters: path ids are handed over before AllPath is cleared, listeners of the
// broadcast still find the old side in the tower, and colours, links and properties come after
// GroupType is set because they read it.
void BuildAI::OnChangeGroupType(GroupType target) {
  GroupType old = BuildData.GroupType;
  if (target == old) return;
  if (target == GroupType::One) engine::Service<BattleHooks>().Sound().PlaySound(PlayerCapturedSound);
  if (old == GroupType::One) engine::Service<BattleHooks>().Sound().PlaySound(PlayerLostSound);
  if (Top) {
    engine::Service<BattleHooks>().Effects().ShowEffect(
        "Effect_Change", "UiEffect", Top->GetTransform().Position() + glm::vec3(0.0f, ChangeEffectHeight, 0.0f),
        "_TintColor", engine::Service<BattleServices>().GetGroupColor(target, 0));
  }
  Number.x = 0;
  ActivityTime.x = 0.0f;
  engine::Service<BattlePathServices>().OnChangeGroupType(OnUsePath(), this);
  AllPath.clear();
  engine::Service<ReplayRecorder>().TowerChanged(BuildStartData.BuildId, old, target);
  if (engine::FindService<ReplayPlayer>())
    engine::FindService<ReplayPlayer>()->TowerChanged(BuildStartData.BuildId, old, target);
  EventServices::Broadcast<GroupType, GroupType, BuildAI*>(CustomEventType::BuildChangeGroup, old, target, this);
  exitData.x = -1;
  BuildData.GroupType = target;
  engine::Service<BuildServices>().ChangeTowerColor(*this);
  if (myUiBuildMeg) myUiBuildMeg->SetData(*this);
  UpdateExitState();
  UpdateRecordPath();
  SetProperty();
  ShowExitsForSide();
  engine::Service<LevelServices>().CheckLevelRate();
}

// Compares with the previous call: 12 to 9 gives -1, 12 to 15 of 65 gives 1, and 5 to 8 gives 0,
// being within SteadyNumberLimit. Fullness is tested before no change, so a tower that stays full
// keeps 2.
void BuildAI::CheckNumberChangeType() {
  if (Number.x < LastCheckNum) {
    NumberChangeType = -1;
  } else if (Number.x == Number.y) {
    NumberChangeType = 2;
  } else if (Number.x == LastCheckNum || Number.x <= SteadyNumberLimit) {
    NumberChangeType = 0;
  } else {
    NumberChangeType = 1;
  }
  LastCheckNum = Number.x;
}

// Takes the pointer by reference so the holder is nulled too, and a second call does nothing.
void BuildAI::ReturnPiece(Floor*& piece) {
  if (piece) engine::Service<ObjectPoolHelper>().Push(&piece->GetObject());
  piece = nullptr;
}

// Gives back the panel and the pieces; BuildServices::Recycle pushes the tower object itself
// afterwards. The emptied lists and null pointers are what Init and RunTimeInit expect on reuse.
void BuildAI::Recycle() {
  SetEnabled(false);
  AllPath.clear();
  RecordPath.clear();
  ActivityTime.x = 0.0f;
  if (myUiBuildMeg) engine::Service<BattleServices>().PushCom_BuildMeg(myUiBuildMeg);
  myUiBuildMeg = nullptr;
  ReturnPiece(Bottom);
  ReturnPiece(Top);
  for (Floor*& floor : BuildData.Builds) ReturnPiece(floor);
  BuildData.Builds.clear();
}

}  // namespace siege
