// SkinShopPorts: the skin shop's view of the game: skin lists, records and
// unlocks from the skin service and the player data, gold for map skins,
// advertisements through the SDK facade, the camera and the guides.
#pragma once

#include "src/ui/ISkinShopPorts.h"

namespace siege {

class SkinShopPorts : public ISkinShopPorts {
public:
  int64_t Gold() const override;
  bool UseGold(int amount) override;

  int GetSkimCount(int slot) const override;
  ShopSkinRow GetSkinConfig(int slot, int index) const override;
  int GetDefaultSkinID(int slot) const override;
  int GetUseSkin(int slot) const override;
  bool GetHaveAD(int slot, int id) const override;
  int GetADCount(int slot, int id) const override;
  int SkinADCount(int slot) const override;
  int IntervalAD() const override;
  int GetSkinHaveTime(int slot, int id) const override;
  bool SetADCount(int slot, int id) override;
  bool BuySkin(int slot, int id) override;
  int GetSkinPrice(int slot, int id) const override;
  void SetUseSkin(int slot, int id, bool& toDefault) override;
  void PreviewSkin(int slot, int id) override;
  bool HaveNewSkin(int slot) const override;
  bool IsNewSkin(int slot, int id) const override;
  int GetSkinAddition(int roleType) const override;
  void GetRoleSkinNumber(int& now, int& max) const override;

  bool IsHaveAd(const std::string& place) const override;
  void ShowAd(const std::string& place, std::function<void(bool)> done) override;
  bool CheckNewPlayer() const override;

  bool SetCamera(int cameraType) override;
  engine::Object* ShowcaseModel() override;
  void PlaceShowcase(bool inShop) override;
  bool IsGuideOver(int guideType) const override;
  bool DoStepGuide(int guideType, const std::vector<int>& stepCodes) override;
  void ShowMask(engine::UiNode* target, int maskType) override;
  int GuideNewSkinSlot() const override;
};

}  // namespace siege
