// UiSkinShopController: the skin shop (Panel_SkinShop). Two tabs list the
// clothes and the map skins; a locked skin is unlocked by watching its
// advertisements one cool-down apart (map skins also for gold), an owned one
// is put on by a click, and the showcase soldier turns by drag. Opened by the
// main menu once the camera reached its shop view; closing returns there.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiText.h"
#include "src/base/BattleTypes.h"
#include "src/ui/BaseUi.h"
#include "src/ui/ISkinShopPorts.h"
#include "src/ui/UiModelSlideEffect.h"

#include <map>
#include <memory>
#include <vector>

namespace siege {

// One shown item of a skin list and the parts of it the shop changes.
class ShowItemMeg {
public:
  static constexpr int Locked = 0;
  static constexpr int Owned = 1;
  static constexpr int InUse = 2;
  static constexpr int CoolDown = 3;

  int MySkinType = 0;
  int ID = 0;
  engine::UiComponent* Item = nullptr;
  engine::UiController* ItemState = nullptr;
  engine::UiController* HintState = nullptr;
  engine::UiButton* Btn_AD = nullptr;
  engine::UiButton* Btn_Buy = nullptr;
  engine::UiText* Text_Time = nullptr;
  engine::UiImage* Image_CountDown = nullptr;
  engine::UiText* Text_Addition = nullptr;
  engine::UiController* HaveAD = nullptr;
  bool IsHaveAD = false;
  bool InAD_CD = false;
  int lastTime = 0;

  void SetInCD(int cd);
  void UpdateCD();
  void SetBtuMeg();
  void SetNewSkin();
  void SetState(int state);
};

class UiSkinShopController : public BaseUi {
public:
  // SkinType, GuideType, CameraType and MaskType numbers this window uses.
  static constexpr int ClothesSlot = 1;
  static constexpr int MapSlot = 3;
  static constexpr int NoSlot = -1;
  static constexpr int GuideGetSkin = 5;
  static constexpr int CameraMain = 0;
  static constexpr int MaskBox = 1;
  static constexpr int GuideShownStep = 3;
  static constexpr int GuidePutOnStep = 16;
  static constexpr int NoAdToast = 100055;
  static constexpr int NoGoldToast = 100204;
  static constexpr const char* BuySkinAd = "BuySkin";
  static constexpr const char* BuyMapAd = "BuyMap";

  static void SetPorts(std::shared_ptr<ISkinShopPorts> value);
  static ISkinShopPorts& Ports();

  UiSkinShopController();
  ~UiSkinShopController() override;

  int MySelectType = NoSlot;
  engine::UiButton* Btn_Close = nullptr;
  engine::UiButton* Btn_Gold = nullptr;
  engine::UiButton* Btn_Help = nullptr;
  engine::UiGraph* Graph_Touch = nullptr;
  engine::UiList* ContentSelect = nullptr;
  std::vector<engine::UiList*> ContentItems;
  UiModelSlideEffect slideEffect;
  // Tab index -> slot, and each tab's new-skin mark.
  std::map<int, int> tabSlots;
  std::map<int, engine::UiController*> tabHints;
  std::map<engine::UiNode*, std::shared_ptr<ShowItemMeg>> showItems;
  std::shared_ptr<ShowItemMeg> selectItem;
  std::shared_ptr<ShowItemMeg> defaultItem;

  void GetAllComponent() override;
  void AddEvent() override;
  void DelEvent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void SetText() override;
  void AddGuide() override;
  void DoGuide(int guideType, int step) override;

  void CheckAdState();
  void Btn_GoldDown();
  void SetContentSelect(int slot);
  void RenderContentItem(int index, engine::UiNode& item);
  void ContentItem_Down(engine::UiNode& item);
  void Btn_ADDown(const std::shared_ptr<ShowItemMeg>& meg);
  void Btn_ADDownBack(bool success, const std::shared_ptr<ShowItemMeg>& meg);
  void Btn_BuyDown(const std::shared_ptr<ShowItemMeg>& meg);
  void UpdateSkinADTime();
  void UpdateItem();
  void UpdateContentSelect();
  void UpdateGoldText();
  void ShowSkinAdditionPlane();
  // The shown item of a skin, or null.
  ShowItemMeg* FindItem(int id) const;
  engine::UiList* VisibleList() const;

private:
  void SubscribeClicks(bool add);
  void OnClose(engine::UiEventContext& context);
  void OnGold(engine::UiEventContext& /*context*/) { Btn_GoldDown(); }
  void OnHelp(engine::UiEventContext& /*context*/) { ShowSkinAdditionPlane(); }
  void OnItemClick(engine::UiNode& item) { ContentItem_Down(item); }
  void OnTabClick(engine::UiNode& tab);
  void OnGuideEvent(GuideType guideType, int step) { DoGuide(static_cast<int>(guideType), step); }
  void ShowTabChoice();
  void RenderTab(int index, engine::UiNode& tab);
  void FillItemTexts(const ShowItemMeg& meg, const ShopSkinRow& row);
  void ReportShown();
};

}  // namespace siege
