// ISkinShopPorts: what the skin shop and its bonus window read and ask of the
// services outside the UI: the skin lists and records, unlocking by
// advertisement or gold, putting skins on, the bonus of owned skins, the
// camera and the guides. Slots, soldier kinds, guides and cameras are their
// numbers (SkinType, RoleType, GuideType, CameraType). The defaults stand for
// a shop without skins, gold or advertisements.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UiNode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace siege {

// One row of a slot's skin list, as the shop shows it.
struct ShopSkinRow {
  int Id = 0;
  int NameID = 0;
  std::string Icon;
  // The soldier kind the skin strengthens and the levels it adds.
  int EnhanceRole = -1;
  int EnhanceLevels = 0;
};

class ISkinShopPorts {
public:
  virtual ~ISkinShopPorts() = default;

  virtual int64_t Gold() const { return 0; }
  // Takes the price from the gold; false (and nothing taken) when it is short.
  virtual bool UseGold(int /*amount*/) { return false; }

  virtual int GetSkimCount(int /*slot*/) const { return 0; }
  virtual ShopSkinRow GetSkinConfig(int /*slot*/, int /*index*/) const { return {}; }
  virtual int GetDefaultSkinID(int /*slot*/) const { return 0; }
  virtual int GetUseSkin(int /*slot*/) const { return 0; }
  // True while the skin still needs advertisements.
  virtual bool GetHaveAD(int /*slot*/, int /*id*/) const { return false; }
  virtual int GetADCount(int /*slot*/, int /*id*/) const { return 0; }
  virtual int SkinADCount(int /*slot*/) const { return 3; }
  virtual int IntervalAD() const { return 0; }
  virtual int GetSkinHaveTime(int /*slot*/, int /*id*/) const { return 0; }
  // One watched advertisement; true when the skin became owned.
  virtual bool SetADCount(int /*slot*/, int /*id*/) { return false; }
  // Unlocks the skin for its gold price; false when it cannot be bought.
  virtual bool BuySkin(int /*slot*/, int /*id*/) { return false; }
  // The gold price of a skin, 0 when it has none (only map skins are sold for gold).
  virtual int GetSkinPrice(int /*slot*/, int /*id*/) const { return 0; }
  virtual void SetUseSkin(int /*slot*/, int /*id*/, bool& toDefault) { toDefault = false; }
  // Dresses the showcase soldier in a skin for a look, owned or not, without wearing it.
  virtual void PreviewSkin(int /*slot*/, int /*id*/) {}
  virtual bool HaveNewSkin(int /*slot*/) const { return false; }
  virtual bool IsNewSkin(int /*slot*/, int /*id*/) const { return false; }
  virtual int GetSkinAddition(int /*roleType*/) const { return 0; }
  virtual void GetRoleSkinNumber(int& now, int& max) const { now = max = 0; }

  virtual bool IsHaveAd(const std::string& /*place*/) const { return false; }
  virtual void ShowAd(const std::string& /*place*/, std::function<void(bool)> /*done*/) {}
  virtual bool CheckNewPlayer() const { return false; }

  // True when the camera accepts the move.
  virtual bool SetCamera(int /*cameraType*/) { return true; }
  virtual engine::Object* ShowcaseModel() { return nullptr; }
  // Stands the showcase soldier where the shop's camera (true) or the menu's (false) shows it.
  virtual void PlaceShowcase(bool /*inShop*/) {}
  virtual bool IsGuideOver(int /*guideType*/) const { return true; }
  virtual bool DoStepGuide(int /*guideType*/, const std::vector<int>& /*stepCodes*/) { return false; }
  virtual void ShowMask(engine::UiNode* /*target*/, int /*maskType*/) {}
  // The slot the GetSkin guide wants shown.
  virtual int GuideNewSkinSlot() const { return 1; }
};

}  // namespace siege
