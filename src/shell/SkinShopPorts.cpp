/*
 * Translates the plain integers the skin shop works with into the game's enum types and forwards
 * its calls to the services that hold the data. Nothing is stored here, so an answer reflects the
 * services at the moment of the call. A few methods add steps of their own: a gold payment is
 * announced to the rest of the game, a config row is copied into a simpler one, and a purchase
 * with gold is carried out as a series of advertisement steps.
 */
#include "src/shell/SkinShopPorts.h"

#include "engine/core/ServiceSet.h"
#include "src/ads/SDKHelper.h"
#include "src/base/EventServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"
#include "src/shell/ShowcaseRole.h"
#include "src/ui/UiGuideController.h"

#include <utility>

namespace siege {
namespace {
// The cast is unchecked: a number outside SkinType reaches the services as it is.
SkinType Slot(int slot) { return static_cast<SkinType>(slot); }
// Positions inside a row's Enhance list: the role comes first, then the number of levels.
constexpr int EnhanceKind = 0;
constexpr int EnhanceLevels = 1;
}  // namespace

int64_t SkinShopPorts::Gold() const { return engine::Service<PlayerDataServices>().Gold.Value(); }

// RefreshGold goes out only after the payment succeeded; a refused payment changes nothing on the
// displays.
bool SkinShopPorts::UseGold(int amount) {
  if (!engine::Service<PlayerDataServices>().UseGold(amount)) return false;
  EventServices::Broadcast(CustomEventType::RefreshGold);
  return true;
}

int SkinShopPorts::GetSkimCount(int slot) const { return engine::Service<SkinServices>().GetSkimCount(Slot(slot)); }

// Takes a position in the slot's list, not a skin id. When there is no such row the result is a
// default ShopSkinRow, so callers get no separate failure signal.
ShopSkinRow SkinShopPorts::GetSkinConfig(int slot, int index) const {
  ShopSkinRow row;
  auto config = engine::Service<SkinServices>().GetSkinConfig(Slot(slot), index);
  if (!config) return row;
  row.Id = config->Id;
  row.NameID = config->NameID;
  row.Icon = config->Icon;
  const std::vector<int> enhance = config->Enhance.Vector();
  // Both numbers must be present. A list of 3 and 2 gives role 3 with 2 levels, while a list
  // holding only 3 leaves both fields at their defaults.
  if (enhance.size() > EnhanceLevels) {
    row.EnhanceRole = enhance[EnhanceKind];
    row.EnhanceLevels = enhance[EnhanceLevels];
  }
  return row;
}

int SkinShopPorts::GetDefaultSkinID(int slot) const {
  return engine::Service<SkinServices>().GetDefaultSkinID(Slot(slot));
}

int SkinShopPorts::GetUseSkin(int slot) const { return engine::Service<PlayerDataServices>().GetUseSkin(Slot(slot)); }

bool SkinShopPorts::GetHaveAD(int slot, int id) const {
  return engine::Service<SkinServices>().GetHaveAD(Slot(slot), id);
}

int SkinShopPorts::GetADCount(int slot, int id) const {
  return engine::Service<PlayerDataServices>().GetADCount(Slot(slot), id);
}

// The number of advertisements set for the whole slot, whereas GetADCount reads the record of one
// skin. BuySkin uses it as the limit of its loop.
int SkinShopPorts::SkinADCount(int slot) const {
  return engine::Service<GameConfigService>().GetSkinADCount(Slot(slot));
}

int SkinShopPorts::IntervalAD() const { return engine::Service<SkinServices>().IntervalAD(); }

int SkinShopPorts::GetSkinHaveTime(int slot, int id) const {
  return engine::Service<SkinServices>().GetSkinHaveTime(Slot(slot), id);
}

bool SkinShopPorts::SetADCount(int slot, int id) { return engine::Service<SkinServices>().SetADCount(Slot(slot), id); }

// Only maps have a gold price. The 0 for other slots makes BuySkin refuse them.
int SkinShopPorts::GetSkinPrice(int slot, int id) const {
  return Slot(slot) == SkinType::Map ? engine::Service<SkinServices>().GetMapExpend(id) : 0;
}

// GetHaveAD is read here as "still locked". The payment stands last in the condition, so no gold
// is taken for a skin without a price or one already unlocked.
bool SkinShopPorts::BuySkin(int slot, int id) {
  SkinServices& skins = engine::Service<SkinServices>();
  const int price = GetSkinPrice(slot, id);
  if (price <= 0 || !skins.GetHaveAD(Slot(slot), id) || !UseGold(price)) return false;
  // A bought skin is recorded as if its advertisements were watched, so the save keeps one form
  // of record and the unlock runs its usual steps (mark, bonus, tracking) once.
  const int needed = SkinADCount(slot);
  for (int i = 0; i < needed; ++i) {
    // True means the unlock has happened, so the remaining steps are left out.
    if (skins.SetADCount(Slot(slot), id)) return true;
  }
  // Reached when no step reported the unlock; the lock itself then decides the answer.
  return !skins.GetHaveAD(Slot(slot), id);
}

void SkinShopPorts::PreviewSkin(int slot, int id) { engine::Service<SkinServices>().PreviewRoleSkin(Slot(slot), id); }

void SkinShopPorts::SetUseSkin(int slot, int id, bool& toDefault) {
  engine::Service<SkinServices>().SetUseSkin(Slot(slot), id, toDefault);
}

bool SkinShopPorts::HaveNewSkin(int slot) const { return engine::Service<SkinServices>().HaveNewSkin(Slot(slot)); }

bool SkinShopPorts::IsNewSkin(int slot, int id) const {
  return engine::Service<SkinServices>().IsNewSkin(Slot(slot), id);
}

int SkinShopPorts::GetSkinAddition(int roleType) const {
  return engine::Service<SkinServices>().GetSkinAddition(static_cast<RoleType>(roleType));
}

void SkinShopPorts::GetRoleSkinNumber(int& now, int& max) const {
  engine::Service<SkinServices>().GetRoleSkinNumber(now, max);
}

bool SkinShopPorts::IsHaveAd(const std::string& place) const { return engine::Service<SDKHelper>().IsHaveAd(place); }

void SkinShopPorts::ShowAd(const std::string& place, std::function<void(bool)> done) {
  engine::Service<SDKHelper>().ShowAd(place, std::move(done));
}

bool SkinShopPorts::CheckNewPlayer() const { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

bool SkinShopPorts::SetCamera(int cameraType) {
  return CameraController::Ensure().SetCamera(static_cast<CameraType>(cameraType));
}

engine::Object* SkinShopPorts::ShowcaseModel() { return engine::Service<SkinServices>().RoleOBJ(); }

void SkinShopPorts::PlaceShowcase(bool inShop) {
  ShowcaseRole::Place(engine::Service<SkinServices>().RoleOBJ(), inShop);
}

bool SkinShopPorts::IsGuideOver(int guideType) const {
  return engine::Service<GuideService>().IsGuideOver(static_cast<GuideType>(guideType));
}

// The codes are copied into unsigned numbers, so a negative one would wrap around: -1 becomes
// 4294967295.
bool SkinShopPorts::DoStepGuide(int guideType, const std::vector<int>& stepCodes) {
  return engine::Service<GuideService>().DoStepGuide(static_cast<GuideType>(guideType),
                                                     std::vector<uint32_t>(stepCodes.begin(), stepCodes.end()));
}

int SkinShopPorts::GuideNewSkinSlot() const { return static_cast<int>(engine::Service<GuideService>().GetNewSkin); }

void SkinShopPorts::ShowMask(engine::UiNode* target, int maskType) { UiGuideController::ShowTapMask(target, maskType); }

}  // namespace siege
