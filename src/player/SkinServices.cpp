/*
 * Joins the skin table, the player's records and the host that builds models. Construction groups
 * the table rows by slot and loads the new-skin marks; InitSkinData then fills in the worn models
 * and the level bonuses. An unlock through SetADCount either starts a cool-down or marks the skin
 * new and rebuilds the bonuses. Model objects stay in one pool for good: GetRoleSkinEntity hands
 * out inactive ones, and PushRoleSkinEntity and Recycle make them inactive again.
 */
#include "src/player/SkinServices.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/base/Define.h"
#include "src/base/EventServices.h"
#include "src/config/ConfigService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"

namespace siege {
namespace {

// Positions inside a row's Enhance list: the soldier kind, then the levels added to it.
constexpr int EnhanceKind = 0;
constexpr int EnhanceLevels = 1;

}  // namespace

SkinServices::SkinServices() {
  ReSetSkinData();
  // Gives each named slot a list, even if no row belongs to it.
  for (const auto& [slot, name] : EnumNames<SkinType>::All) AllSkinConfig[slot];
  for (const auto& row : engine::Service<ConfigService>().GetAll<SkinConfig>()) {
    // Recorded before the reserved ids are skipped, so models of ids 3 to 7 still find their
    // bundle. When rows share a ModelID, emplace keeps the first bundle.
    ABName.emplace(row->ModelID, row->ABName);
    if (row->Id >= FirstReservedSkinId && row->Id <= LastReservedSkinId) continue;
    AllSkinConfig[static_cast<SkinType>(row->SkinType)].push_back(row);
  }
}

int SkinServices::NowSeconds() const { return static_cast<int>(PlayerBindings::Clock().ClientNowSeconds()); }

// Replaces the marks in memory with a copy of the player's data; AddNewSkin and UseNewSkin change
// only that copy.
void SkinServices::ReSetSkinData() {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  for (const auto& [slot, name] : EnumNames<SkinType>::All) recordNewSkin[slot] = data.GetNewSkinID(slot);
}

void SkinServices::InitSkinData() {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  for (SkinType slot : EquipSkinTypes) {
    // A map has no role model; SetUseSkin loads it through the host instead.
    if (slot == SkinType::Map) continue;
    SetUseRoleModel(slot, ModelOf(data.GetUseSkin(slot)));
  }
  RefreshTotalSkinUpgrade();
}

std::string SkinServices::ModelOf(int skinId) {
  auto row = engine::Service<ConfigService>().Get<SkinConfig>(skinId);
  return row ? row->ModelID : std::string();
}

// Records the model even when no showcase soldier exists yet, because RoleOBJ dresses a new one
// from UseRoleSkin.
void SkinServices::SetUseRoleModel(SkinType slot, const std::string& model) {
  UseRoleSkin[slot] = model;
  bool showcaseSlot = slot == SkinType::Shield || slot == SkinType::Clothes || slot == SkinType::Weapon;
  if (showcaseSlot && roleObject != nullptr) PlayerBindings::Host().DressRole(roleObject, slot, model);
}

void SkinServices::PreviewRoleSkin(SkinType slot, int skinId) {
  const bool showcaseSlot = slot == SkinType::Shield || slot == SkinType::Clothes || slot == SkinType::Weapon;
  const std::string model = ModelOf(skinId);
  // Checked before RoleOBJ, which would otherwise create the soldier for a preview that shows
  // nothing.
  if (!showcaseSlot || model.empty()) return;
  if (engine::Object* role = RoleOBJ()) PlayerBindings::Host().DressRole(role, slot, model);
}

int SkinServices::GetDefaultSkinID(SkinType slot) { return PlayerBindings::Tuning().GetDefaultSkin(slot); }

std::string SkinServices::GetDefaultSkinModelID(SkinType slot) { return ModelOf(GetDefaultSkinID(slot)); }

bool SkinServices::IsClothesDefaultSkin() {
  return engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes) == GetDefaultSkinID(SkinType::Clothes);
}

std::shared_ptr<SkinConfig> SkinServices::GetSkinConfig(SkinType slot, int index) {
  const auto& list = GetSkinConfig(slot);
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)];
}

const std::vector<std::shared_ptr<SkinConfig>>& SkinServices::GetSkinConfig(SkinType slot) {
  return AllSkinConfig[slot];
}

int SkinServices::GetSkimCount(SkinType slot) { return static_cast<int>(GetSkinConfig(slot).size()); }

// Walks the running sum of weights until it passes the draw. With weights 2, 0 and 3 the total is
// 5: a draw of 1 gives index 0, and a draw of 2 gives index 2. A zero or negative weight leaves
// the sum unchanged, so that row is not picked while another has weight.
int SkinServices::GetRandomSkin(SkinType slot) {
  const auto& list = GetSkinConfig(slot);
  int total = 0;
  for (const auto& row : list) total += std::max(0, row->GetWeight);
  if (total <= 0) return 0;
  int draw = engine::Random::Range(0, total);
  int sum = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    sum += std::max(0, list[i]->GetWeight);
    if (sum > draw) return static_cast<int>(i);
  }
  return 0;
}

bool SkinServices::GetHaveAD(SkinType slot, int id) {
  return engine::Service<PlayerDataServices>().GetSkinHaveAD(slot, id);
}

bool SkinServices::SetADCount(SkinType slot, int id) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // False means the skin is not owned yet, so the wait for the next advertisement starts now.
  if (!data.SetADCount(slot, id)) {
    SetSkinTime(id);
    return false;
  }
  PlayerBindings::Host().TrackEvent((slot == SkinType::Map ? "UnlockMap_" : "UnlockSkin_") + std::to_string(id), "");
  AddNewSkin(slot, id);
  RefreshTotalSkinUpgrade();
  // Must follow the refresh, since the loop walks the kinds that the refresh puts into
  // SkinAddition.
  for (const auto& [kind, levels] : SkinAddition) {
    PlayerBindings::Host().SetPlayerProperty(kind, data.GetRoleCombineLevel(kind));
  }
  return true;
}

int SkinServices::IntervalAD() { return PlayerBindings::Tuning().GetSkinAD_CD(); }

// Stores the end of the wait, not its start: at second 1000 with an interval of 300 it keeps 1300,
// so GetSkinHaveTime returns 200 at second 1100 and -100 at second 1400.
void SkinServices::SetSkinTime(int id) { SkinTime[id] = NowSeconds() + IntervalAD(); }

int SkinServices::GetSkinHaveTime(SkinType slot, int id) {
  auto it = SkinTime.find(id);
  if (it == SkinTime.end()) {
    // Nothing in memory yet, so the end is derived from the recorded time and kept. A recorded 0
    // means no wait and is not kept, so the next call asks again.
    int recorded = engine::Service<PlayerDataServices>().GetSkinADTime(slot, id);
    if (recorded == 0) return 0;
    it = SkinTime.emplace(id, recorded + IntervalAD()).first;
  }
  return it->second - NowSeconds();
}

void SkinServices::SetUseSkin(SkinType slot, int id, bool& toDefault) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Compared before the data is written below, and before id may be swapped for the default.
  toDefault = id == data.GetUseSkin(slot);
  if (toDefault) id = GetDefaultSkinID(slot);
  if (slot == SkinType::Map) {
    PlayerBindings::Host().LoadMap(id);
  } else {
    SetUseRoleModel(slot, ModelOf(id));
  }
  data.SetUseSkin(slot, id);
}

bool SkinServices::HaveNewSkin(SkinType slot) { return !recordNewSkin[slot].empty(); }

bool SkinServices::IsNewSkin(SkinType slot, int id) {
  const auto& list = recordNewSkin[slot];
  return std::find(list.begin(), list.end(), id) != list.end();
}

void SkinServices::AddNewSkin(SkinType slot, int id) {
  // A repeated id adds no second mark and sends no second hint.
  if (IsNewSkin(slot, id)) return;
  recordNewSkin[slot].push_back(id);
  EventServices::Broadcast(CustomEventType::HintSkin);
}

void SkinServices::UseNewSkin(SkinType slot, int id) {
  auto& list = recordNewSkin[slot];
  auto it = std::find(list.begin(), list.end(), id);
  if (it != list.end()) list.erase(it);
}

// Rebuilds the sums from nothing, so repeated calls do not count a skin twice. Two owned skins
// that add 2 and 3 levels to the same kind give 5.
void SkinServices::RefreshTotalSkinUpgrade() {
  SkinAddition.clear();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  for (const auto& [slot, records] : data.RecordSkin.Value()) {
    for (const LocalSkin& skin : records) {
      // A record alone is not ownership; skins the player does not own yet add no levels.
      if (!data.IsOwned(slot, skin)) continue;
      auto row = engine::Service<ConfigService>().Get<SkinConfig>(skin.ID);
      if (!row) {
        // A record of a skin the table no longer has adds nothing; it must not stop the refresh.
        engine::Log::Warning("未知数据:\n{0}-{1}", EnumName(slot), skin.ID);
        continue;
      }
      SkinAddition[static_cast<RoleType>(row->Enhance.at(EnhanceKind))] += row->Enhance.at(EnhanceLevels);
    }
  }
}

// Uses find rather than indexing, so asking about a kind without a bonus adds no entry to the map
// SetADCount walks.
int SkinServices::GetSkinAddition(RoleType kind) {
  auto it = SkinAddition.find(kind);
  return it == SkinAddition.end() ? 0 : it->second;
}

void SkinServices::GetRoleSkinNumber(int& now, int& max) {
  now = engine::Service<PlayerDataServices>().GetRoleSKinNumber() - 1;
  max = GetSkimCount(SkinType::Clothes) - 1;
}

// For a map the GetWeight column is read as its price. The answer is cached by id, including the 0
// for an id without a row.
int SkinServices::GetMapExpend(int id) {
  auto it = mapExpend.find(id);
  if (it != mapExpend.end()) return it->second;
  auto row = engine::Service<ConfigService>().Get<SkinConfig>(id);
  int price = row ? row->GetWeight : 0;
  mapExpend[id] = price;
  return price;
}

std::string SkinServices::GetSkinABName(const std::string& modelID) {
  auto it = ABName.find(modelID);
  if (it != ABName.end()) return it->second;
  engine::Log::Warning("没有AB资源\n{0}", modelID);
  return std::string();
}

// If the host returns null, nothing is remembered and the next call tries again. InitSkinData
// should have run first, or the models passed on are empty.
engine::Object* SkinServices::RoleOBJ() {
  if (roleObject == nullptr) {
    roleObject = PlayerBindings::Host().CreateShowcaseRole();
    if (roleObject != nullptr) {
      for (SkinType slot : {SkinType::Clothes, SkinType::Weapon, SkinType::Shield}) {
        PlayerBindings::Host().DressRole(roleObject, slot, UseRoleSkin[slot]);
      }
    }
  }
  return roleObject;
}

void SkinServices::ShowRole(bool show) {
  if (engine::Object* role = RoleOBJ()) role->SetActive(show);
}

// Reuses a pooled object with the same model and GPU mode, or creates one. Inactive means free, so
// a reused GPU entity can be handed out again until the caller activates it. Returns null when
// creation fails.
RoleSkinEntity* SkinServices::GetRoleSkinEntity(SkinType slot, engine::Object* soldier, const std::string& modelID,
                                                bool isGpu) {
  for (RoleSkinEntity& entity : RoleSkinEntitys) {
    if (entity.ModelID != modelID || entity.IsGpu != isGpu || entity.OBJ == nullptr || entity.OBJ->ActiveSelf()) {
      continue;
    }
    // Only non-GPU entities are retargeted to the new soldier.
    if (!entity.IsGpu) PlayerBindings::Host().RetargetSkinModel(entity, slot, soldier);
    return &entity;
  }
  std::string bundle = GetSkinABName(modelID);
  RoleSkinEntity entity;
  entity.IsGpu = isGpu;
  entity.ModelID = modelID;
  if (!PlayerBindings::Host().CreateSkinModel(slot, soldier, modelID, isGpu, bundle, entity) || !entity.OBJ) {
    engine::Log::Warning("没有模型:\n{0}::::{1}", bundle, modelID);
    return nullptr;
  }
  // Pooled only after creation succeeded, so a failure leaves no entry behind.
  RoleSkinEntitys.push_back(entity);
  return &RoleSkinEntitys.back();
}

// Deactivating is what frees the entity; it never leaves RoleSkinEntitys, and only its object
// moves under the keeping node.
void SkinServices::PushRoleSkinEntity(RoleSkinEntity& entity) {
  if (entity.OBJ == nullptr) return;
  entity.OBJ->SetActive(false);
  entity.OBJ->GetTransform().SetParent(&Define::SkinEntity()->GetTransform(), false);
}

void SkinServices::Recycle() {
  engine::Transform& drop = Define::DropEquip()->GetTransform();
  engine::Transform& keep = Define::SkinEntity()->GetTransform();
  // Reparenting takes the child out of this list, which is what ends the loop; an iterator over
  // the children would not survive that.
  while (!drop.Children().empty()) {
    engine::Transform* child = drop.Children().back();
    child->GetObject().SetActive(false);
    child->SetParent(&keep, false);
  }
}

}  // namespace siege
