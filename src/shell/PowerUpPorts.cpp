/*
 * Serves the power-up and upgrade-offer windows: levels, prices, purchases and offers are passed
 * on to the services, with soldier kinds and guide types cast from int to their enums. Fight
 * values are worked out here when the battle session has none, by way of the property table. The
 * only state is the list of guide listeners, which share a single subscription to the DoGuide
 * event: ListenGuide starts it with the first owner, OnGuide hands each step round, and
 * UnlistenGuide ends it with the last.
 */
#include "src/shell/PowerUpPorts.h"

#include "engine/core/ServiceSet.h"
#include "src/ads/SDKHelper.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/PropertyData.h"
#include "src/battle/RoleServices.h"
#include "src/config/ConfigService.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"
#include "src/player/SoldierUpgradeServices.h"
#include "src/ui/UiGuideController.h"

#include <stdexcept>
#include <utility>

namespace siege {
namespace {

// A plain cast without a range check; the caller has to pass a value of RoleType.
RoleType Kind(int kind) { return static_cast<RoleType>(kind); }

}  // namespace

int64_t PowerUpPorts::Gold() const { return engine::Service<PlayerDataServices>().Gold.Value(); }

std::string PowerUpPorts::SoldierName(int kind) const { return RoleServices::GetSoldierTypeName(Kind(kind)); }

int PowerUpPorts::GetRoleLevel(int kind) const {
  return engine::Service<PlayerDataServices>().GetRoleLevel(Kind(kind));
}

int PowerUpPorts::GetRoleCombineLevel(int kind) const {
  return engine::Service<PlayerDataServices>().GetRoleCombineLevel(Kind(kind));
}

int PowerUpPorts::GetSkinAddition(int kind) const {
  return engine::Service<SkinServices>().GetSkinAddition(Kind(kind));
}

int PowerUpPorts::SoldierMaxLevel() const { return engine::Service<PlayerAIServices>().SoldierMaxLevel; }

// Prefers the battle session's value and falls back to the table when the session throws
// out_of_range. The fallback runs inside the handler and can throw the same type itself, for a
// level without a row; that one reaches the caller.
int PowerUpPorts::FightValue(int kind) const {
  try {
    return engine::Service<BattleServices>().GetPlayerProperty(Kind(kind)).FightValue;
  } catch (const std::out_of_range&) {
    // Before the battle session has set the kind up, its value is the one of its combined level.
    return FightValueAt(kind, GetRoleCombineLevel(kind));
  }
}

// Works out the value for a level the player need not have reached. The level picks the row, the
// kind picks the key and value columns in it, and PropertyData turns the resulting properties into
// the fight value. A missing row and kind N both throw out_of_range, so a caller trying levels has
// to stay within the table.
int PowerUpPorts::FightValueAt(int kind, int level) const {
  auto row = engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level);
  if (!row) throw std::out_of_range("no PlayerRolePropertyConfig row " + std::to_string(level));
  PropertyData data;
  switch (Kind(kind)) {
    case RoleType::Infantry: data.SetData(BattleServices::GetProperty(row->InfantryKey, row->InfantryValue)); break;
    case RoleType::Cavalry: data.SetData(BattleServices::GetProperty(row->CavalryKey, row->CavalryValue)); break;
    case RoleType::Pikeman: data.SetData(BattleServices::GetProperty(row->PikemanKey, row->PikemanValue)); break;
    case RoleType::N: throw std::out_of_range("no properties for soldier kind N");
  }
  return data.FightValue;
}

int PowerUpPorts::UpgradePrice(int kind) const {
  return engine::Service<SoldierUpgradeServices>().GetUpgradePrice(Kind(kind));
}

bool PowerUpPorts::CanAfford(int kind) const { return engine::Service<SoldierUpgradeServices>().CanAfford(Kind(kind)); }

bool PowerUpPorts::PowerUp(int kind) {
  // Only Done counts as a purchase; the other results all become false, so the window cannot tell
  // the reasons apart.
  return engine::Service<SoldierUpgradeServices>().PowerUp(Kind(kind)) == SoldierUpgradeServices::PowerUpResult::Done;
}

int PowerUpPorts::CurUpGradesType() const { return engine::Service<PlayerDataServices>().CurUpGradesType.Value(); }

bool PowerUpPorts::CanShowUpgrades(int kind) const {
  return engine::Service<SoldierUpgradeServices>().CanShowUpgrades(Kind(kind));
}

std::vector<int> PowerUpPorts::CurLevelUpgrades() const { return PlayerBindings::Host().CurLevelUpgrades(); }

void PowerUpPorts::TakeUpgradeOffer() { engine::Service<SoldierUpgradeServices>().TakeUpgradeOffer(); }

bool PowerUpPorts::CheckNewPlayer() const { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

bool PowerUpPorts::IsHaveAd(const std::string& place) const { return engine::Service<SDKHelper>().IsHaveAd(place); }

void PowerUpPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  engine::Service<SDKHelper>().ShowAd(place, std::move(done));
}

bool PowerUpPorts::IsGuideOver(int guideType) const {
  return engine::Service<GuideService>().IsGuideOver(static_cast<GuideType>(guideType));
}

bool PowerUpPorts::DoStepGuide(int guideType, const std::vector<int>& stepCodes) {
  return engine::Service<GuideService>().DoStepGuide(static_cast<GuideType>(guideType),
                                                     std::vector<uint32_t>(stepCodes.begin(), stepCodes.end()));
}

// Registers one handler per owner; a second call with the same owner replaces the first handler.
// The event is subscribed to once however many owners there are, otherwise OnGuide would run
// several times per step. The subscription points at this object, which must therefore live until
// the last owner has unlistened.
void PowerUpPorts::ListenGuide(const void* owner, std::function<void(int, int)> handler) {
  guideListeners[owner] = std::move(handler);
  if (listening) return;
  listening = true;
  EventServices::AddListener(CustomEventType::DoGuide, this, &PowerUpPorts::OnGuide);
}

// With two owners, the first removal leaves one entry and the subscription stays; the second
// empties the map and ends it. An owner that never listened is ignored by erase, and the flag
// keeps the event from being unsubscribed twice.
void PowerUpPorts::UnlistenGuide(const void* owner) {
  guideListeners.erase(owner);
  if (!listening || !guideListeners.empty()) return;
  listening = false;
  EventServices::RemoveListener(CustomEventType::DoGuide, this, &PowerUpPorts::OnGuide);
}

void PowerUpPorts::OnGuide(GuideType type, int step) {
  // Works on a copy because a handler may call ListenGuide or UnlistenGuide, and erasing the entry
  // being visited would invalidate the loop's iterator. Such changes take effect from the next
  // step on.
  const auto listeners = guideListeners;
  for (const auto& [owner, handler] : listeners) handler(static_cast<int>(type), step);
}

void PowerUpPorts::ShowMask(engine::UiNode* target, int maskType) { UiGuideController::ShowTapMask(target, maskType); }

}  // namespace siege
