/*
 * Holds the state a battle's other services read and sends session-wide actions on to them.
 * Pausing is decided by a list of codes, and the combined result is passed to the soldiers and
 * towers. Soldier properties are filled from config rows, the player's in the constructor and the
 * computer sides' by SetAIProperty, which must come before MatchPlayerProperty because it clears
 * the table. Looks are rebuilt as a whole from the skin view and then served by lookup. Number
 * widgets are reused through a pool in which an inactive host marks a free entry.
 */
#include "src/battle/BattleServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/base/Define.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BarrierServices.h"
#include "src/battle/BattleFlow.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/battle/LineServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/ReplayRecorder.h"
#include "src/battle/RoleServices.h"
#include "src/config/AIRolePropertyConfig.h"
#include "src/config/ConfigService.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/resources/ResourcesService.h"

#include <set>
#include <stdexcept>

namespace siege {
namespace {
// A level of -1 asks for the kind's current combined level.
constexpr int CurrentLevel = -1;
// Skin table rows of the default clothes of infantry, cavalry and pikemen.
constexpr int InfantryClothesRow = 0;
constexpr int CavalryClothesRow = 5;
constexpr int PikemanClothesRow = 3;
// The strength row of neutral towers when the level table does not list side Zero.
constexpr int NeutralStrengthLevel = 1;
constexpr glm::vec4 White{1.0f};
}  // namespace

// Construction already reads the player data and the config tables, so BattleHooks and
// ConfigService must be available before this object is made.
BattleServices::BattleServices() {
  // Each layer number becomes one bit: a layer numbered 3 would add 8 to the mask. Raycasts with
  // this mask ignore colliders on other layers.
  CoverMask =
      (1u << BattleLayers::BuildLayer) | (1u << BattleLayers::BarrierLayer) | (1u << BattleLayers::GridPlaneLayer);
  InitBattleData();
}

// Calling this again picks up the player's current combined levels, since CurrentLevel is resolved
// anew on each call.
void BattleServices::InitBattleData() {
  SetPlayerProperty(RoleType::Cavalry, CurrentLevel);
  SetPlayerProperty(RoleType::Infantry, CurrentLevel);
  SetPlayerProperty(RoleType::Pikeman, CurrentLevel);
  LastLevelId = engine::Service<BattleHooks>().PlayerData().NowLevelId();
}

void BattleServices::Update() {
  if (!IsPause()) engine::Service<PlayerAIServices>().Update();
}

// Codes are counted, not merged: the same code pushed twice needs two releases. With codes A, A
// and B, releasing A once leaves A and B, and the battle stays paused. Releasing a code that is
// not listed changes nothing in the list.
void BattleServices::GamePause(bool isPause, const std::string& code) {
  if (isPause) {
    PauseCode.push_back(code);
  } else {
    auto it = std::find(PauseCode.begin(), PauseCode.end(), code);
    if (it != PauseCode.end()) PauseCode.erase(it);
  }
  // The combined state is passed on rather than isPause, so lifting one code does not set soldiers
  // and towers moving while another still holds.
  engine::Service<RoleServices>().Pause(IsPause());
  engine::Service<BuildServices>().Pause(IsPause());
}

// Type 0 picks the start colour and any other value the end colour. A side missing from the table
// is drawn white.
glm::vec4 BattleServices::GetGroupColor(GroupType groupType, int type) const {
  const auto& colors = engine::Service<GameConfigService>().GameContentValueConfig->TowerColors;
  auto it = colors.find(groupType);
  if (it == colors.end()) return White;
  return type == 0 ? it->second.StartColor : it->second.EndColor;
}

glm::vec4 BattleServices::GetStyleColor(PlaneStyle planeStyle, int type) const {
  const auto& colors = engine::Service<GameConfigService>().GameContentValueConfig->PlaneColors;
  auto it = colors.find(planeStyle);
  if (it == colors.end()) return White;
  return type == 0 ? it->second.StartColor : it->second.EndColor;
}

// The first-game guide overrides a request to show the button, never one to hide it. The outcome
// is stored even when the battle panel is closed; an open panel is updated at once.
void BattleServices::SetShowBtn_Pause(bool b) {
  if (b && engine::Service<BattleHooks>().Guide().IsInGuide(GuideType::FirstGame, -1)) b = false;
  ShowBtn_Pause = b;
  IBattleWindow& window = engine::Service<BattleHooks>().Window();
  if (window.IsPanelBattleOpen()) window.SetPauseButtonVisible(b);
}

// The source is read at this moment, so it has to be set before the target for the path to start
// from the right tower.
void BattleServices::SetConnectTarget(BuildAI* tower) {
  ConnectTarget = tower;
  engine::Service<BattlePathServices>().BuildConnect(ConnectSource, ConnectTarget);
}

void BattleServices::ResetConnectData() {
  ConnectSource = nullptr;
  ConnectTarget = nullptr;
}

// Looks for an obstacle between the source tower and pos. DefaultCover is the answer for both
// "nothing in the way" and "no source set", so callers compare against it.
glm::vec3 BattleServices::CheckBuildPathCover(const glm::vec3& pos) const {
  if (!ConnectSource) return DefaultCover;
  glm::vec3 origin = ConnectSource->Pos();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, pos - origin, glm::distance(origin, pos), CoverMask, hit)) {
    // This is the position of the obstacle's own transform, not the point where the ray met its
    // surface.
    return hit.collider->GetTransform().Position();
  }
  return DefaultCover;
}

// Reuses the first pooled host that still exists and is inactive, and otherwise takes a new one
// from the bundle. Switching the host on is what marks it as taken, so a host in use must stay
// active or it can be handed out again.
Com_BuildMeg* BattleServices::GetCom_BuildMeg(engine::Transform* parent) {
  for (auto& [widget, host] : widgetPool) {
    engine::Object* object = host.Get();
    if (!object || object->ActiveSelf()) continue;
    object->GetTransform().SetParent(parent, false);
    object->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    object->SetActive(true);
    return widget;
  }
  engine::Object* host =
      engine::FindService<ResourcesService>()->GetObjFromBundlePool("BuildMeg", ToString(AssetsBundles::Build));
  if (!host) return nullptr;
  host->GetTransform().SetParent(parent, false);
  host->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  Com_BuildMeg* widget = nullptr;
  // The widget component sits on the host's first child, not on the host itself, which is why the
  // pool keeps both.
  if (host->GetTransform().ChildCount() > 0)
    widget = host->GetTransform().GetChild(0)->GetObject().GetComponent<Com_BuildMeg>();
  if (!widget) return nullptr;
  widgetPool.emplace_back(widget, engine::ObjectRef(host));
  return widget;
}

// Switching the host off makes it free for GetCom_BuildMeg, and moving it under the recycle node
// detaches it from its tower. A widget the pool does not know is ignored.
void BattleServices::PushCom_BuildMeg(Com_BuildMeg* com_BuildMeg) {
  for (auto& [widget, host] : widgetPool) {
    if (widget != com_BuildMeg) continue;
    if (engine::Object* object = host.Get()) {
      object->SetActive(false);
      object->GetTransform().SetParent(&Define::UiRecycle()->GetTransform(), false);
    }
    return;
  }
}

void BattleServices::SetIsADStart(bool b) {
  isADStart = b;
  ActivityTimeRate = b ? engine::Service<GameConfigService>().GetADActivityTimeRate() : 1.0f;
}

void BattleServices::SetInGamePlayAD(bool b) {
  inGamePlayAD = b;
  FightValueRate = b ? engine::Service<GameConfigService>().GetFightValueRate() : 1.0f;
}

void BattleServices::CloseADEffect() {
  isADStart = inGamePlayAD = false;
  ActivityTimeRate = FightValueRate = 1.0f;
}

// The old battle is cleared before the level starts again. The activity boost is gone by the time
// DoStartLevel runs, while the fight boost is reset only after it returns, so a FightValueRate set
// during the start does not last.
void BattleServices::ResetGame() {
  BattleFlow::RecycleResources(false);
  isADStart = false;
  ActivityTimeRate = 1.0f;
  engine::Service<LevelServices>().DoStartLevel(true);
  inGamePlayAD = false;
  FightValueRate = 1.0f;
}

void BattleServices::Recycle(bool isResetGame) {
  // The recorder is told first, while soldiers, towers and paths have not yet been cleared by the
  // calls below.
  engine::Service<ReplayRecorder>().BattleLeft();
  engine::Service<PlayerAIServices>().Recycle();
  engine::Service<RoleServices>().Recycle();
  engine::Service<BuildServices>().Recycle(isResetGame);
  engine::Service<BattlePathServices>().Recycle();
  engine::Service<BattleHooks>().Skins().Recycle();
}

void BattleServices::SetGroupRoleSkinMeg() {
  GroupRoleMeg.clear();
  for (GroupType side : AllGroupTypes) {
    // Indexing creates an empty entry for each side and kind, so a later lookup finds an empty map
    // instead of null where no look is assigned.
    for (RoleType kind : AllRoleTypes) GroupRoleMeg[side][kind];
  }
  ISkinView& skins = engine::Service<BattleHooks>().Skins();
  auto& player = GroupRoleMeg[GroupType::One];
  for (const auto& [slot, model] : skins.UseRoleSkin()) {
    switch (slot) {
      case SkinType::Shield: player[RoleType::Infantry][slot] = model; break;
      case SkinType::Clothes:
        // The default clothes differ by soldier kind and come from three separate rows; any other
        // clothes skin gives one model to all three kinds.
        if (skins.IsClothesDefaultSkin()) {
          player[RoleType::Infantry][slot] = skins.SkinModelOfRow(InfantryClothesRow);
          player[RoleType::Cavalry][slot] = skins.SkinModelOfRow(CavalryClothesRow);
          player[RoleType::Pikeman][slot] = skins.SkinModelOfRow(PikemanClothesRow);
        } else {
          for (RoleType kind : {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman}) player[kind][slot] = model;
        }
        break;
      case SkinType::Weapon: player[RoleType::Infantry][slot] = model; break;
      case SkinType::Lance: player[RoleType::Pikeman][slot] = model; break;
      case SkinType::Horse:
      case SkinType::OnHorseWeapon: player[RoleType::Cavalry][slot] = model; break;
      case SkinType::Map:
      case SkinType::N: break;
    }
  }
  std::map<SkinType, std::string> defaults;
  for (SkinType slot :
       {SkinType::Shield, SkinType::Weapon, SkinType::Lance, SkinType::Horse, SkinType::OnHorseWeapon}) {
    defaults[slot] = skins.GetDefaultSkinModelID(slot);
  }
  for (GroupType side : AllGroupTypes) {
    if (side == GroupType::One) continue;
    auto& looks = GroupRoleMeg[side];
    // Drawn once per side, outside the kind loop, so a side's three soldier kinds wear the same
    // clothes.
    std::string clothes = skins.GetSkinConfigModel(SkinType::Clothes, skins.GetRandomSkin(SkinType::Clothes));
    for (RoleType kind : {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman})
      looks[kind][SkinType::Clothes] = clothes;
    looks[RoleType::Infantry][SkinType::Shield] = defaults[SkinType::Shield];
    looks[RoleType::Infantry][SkinType::Weapon] = defaults[SkinType::Weapon];
    looks[RoleType::Pikeman][SkinType::Lance] = defaults[SkinType::Lance];
    looks[RoleType::Cavalry][SkinType::Horse] = defaults[SkinType::Horse];
    looks[RoleType::Cavalry][SkinType::OnHorseWeapon] = defaults[SkinType::OnHorseWeapon];
  }
}

const std::map<SkinType, std::string>* BattleServices::GetRoleSkinMeg(GroupType groupType, RoleType roleType) const {
  auto side = GroupRoleMeg.find(groupType);
  if (side == GroupRoleMeg.end()) {
    engine::Log::Warning("不可接受，\n没有数据::::{0}", ToString(groupType));
    return nullptr;
  }
  auto kind = side->second.find(roleType);
  return kind == side->second.end() ? nullptr : &kind->second;
}

// Pairs the lists by index: keys {1, 2} with values {10, 0.5} give 1 to 10 and 2 to 0.5. Too few
// values throw out_of_range, surplus values are ignored, and a repeated key throws.
std::map<PropertyType, double> BattleServices::GetProperty(const std::vector<int>& keys,
                                                           const std::vector<float>& values) {
  std::map<PropertyType, double> result;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!result.emplace(static_cast<PropertyType>(keys[i]), static_cast<double>(values.at(i))).second) {
      throw std::invalid_argument("a property key is given twice");
    }
  }
  return result;
}

void BattleServices::SetPlayerProperty(RoleType roleType, int level) {
  if (level == CurrentLevel) level = engine::Service<BattleHooks>().PlayerData().GetRoleCombineLevel(roleType);
  auto row = engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level);
  if (!row) throw std::out_of_range("no PlayerRolePropertyConfig row " + std::to_string(level));
  std::map<PropertyType, double> values;
  switch (roleType) {
    case RoleType::Pikeman: values = GetProperty(row->PikemanKey, row->PikemanValue); break;
    case RoleType::Cavalry: values = GetProperty(row->CavalryKey, row->CavalryValue); break;
    case RoleType::Infantry: values = GetProperty(row->InfantryKey, row->InfantryValue); break;
    case RoleType::N: throw std::out_of_range("no properties for soldier kind N");
  }
  // Stored last, so a missing row or a bad list throws before the kind's earlier properties are
  // touched.
  playerProperty[roleType].SetData(values);
}

// Throws out_of_range for a kind that was never set, such as N.
const PropertyData& BattleServices::GetPlayerProperty(RoleType roleType) const { return playerProperty.at(roleType); }

// The lists run in parallel: groupKey {2, 3} with level {4, 7} gives side 2 row 4 and side 3 row
// 7. The old table is dropped first, so a throw midway leaves only the sides handled so far.
void BattleServices::SetAIProperty(const std::vector<int>& groupKey, const std::vector<int>& level) {
  allAIProperty.clear();
  for (size_t i = 0; i < groupKey.size(); ++i) {
    auto row = engine::Service<ConfigService>().Get<AIRolePropertyConfig>(level.at(i));
    if (!row) throw std::out_of_range("no AIRolePropertyConfig row " + std::to_string(level.at(i)));
    GroupType side = static_cast<GroupType>(groupKey[i]);
    if (allAIProperty.count(side)) throw std::invalid_argument("a side is listed twice in HaveGroup");
    allAIProperty[side] = {{RoleType::Infantry, GetProperty(row->InfantryKey, row->InfantryValue)},
                           {RoleType::Cavalry, GetProperty(row->CavalryKey, row->CavalryValue)},
                           {RoleType::Pikeman, GetProperty(row->PikemanKey, row->PikemanValue)}};
  }
  // The level table lists the computer sides only; neutral towers would have no properties at all.
  if (!allAIProperty.count(GroupType::Zero)) {
    auto row = engine::Service<ConfigService>().Get<AIRolePropertyConfig>(NeutralStrengthLevel);
    if (!row) throw std::out_of_range("no AIRolePropertyConfig row for neutral towers");
    allAIProperty[GroupType::Zero] = {{RoleType::Infantry, GetProperty(row->InfantryKey, row->InfantryValue)},
                                      {RoleType::Cavalry, GetProperty(row->CavalryKey, row->CavalryValue)},
                                      {RoleType::Pikeman, GetProperty(row->PikemanKey, row->PikemanValue)}};
  }
}

// Copies the values, so a later SetPlayerProperty does not reach this side until it is matched
// again.
void BattleServices::MatchPlayerProperty(GroupType side) {
  for (const auto& [kind, property] : playerProperty) allAIProperty[side][kind] = property.MyProperty;
}

// Unlike the look lookup, a missing entry throws, because a reference has to be returned. That
// reference points into the table and must not be kept across SetAIProperty, which clears it.
const std::map<PropertyType, double>& BattleServices::GetAIProperty(GroupType groupType, RoleType roleType) const {
  auto side = allAIProperty.find(groupType);
  if (side == allAIProperty.end() || !side->second.count(roleType)) {
    engine::Log::Warning("查看levelinfo配置文件:\n{0}:{1}", ToString(groupType), ToString(roleType));
    throw std::out_of_range("no computer properties for " + ToString(groupType) + ":" + ToString(roleType));
  }
  return side->second.at(roleType);
}

}  // namespace siege
