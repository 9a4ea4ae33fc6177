/*
 * Runs a shop window with a clothes tab and a map tab, whose rows are unlocked by advertisements
 * or gold and then put on. SetContentSelect switches the tab, drops the old row records and sizes
 * the visible list; RenderContentItem builds a ShowItemMeg record for each row drawn and keeps it
 * in showItems under its node. Clicks, advertisement results and the one-second timer then change
 * rows through those records. Prices, ownership, cool-downs and the skin in use are read from
 * ISkinShopPorts, so SetPorts must come first. GetAllComponent has to precede AddEvent and
 * OpenPanel, which use the nodes it finds.
 */
#include "src/ui/UiSkinShopController.h"

#include "engine/core/ServiceSet.h"
#include "src/analytics/TimeHelper.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

#include <fmt/format.h>

#include <algorithm>

namespace siege {
namespace {
constexpr int TitleText = 100096;
constexpr int ClothesTabText = 100200;
constexpr int MapTabText = 100201;
constexpr int InUseText = 100202;
constexpr int OwnedText = 100203;
// The number is the tab index, so tab 0 uses ContentItem_0 and tab 1 uses ContentItem_1.
constexpr const char* ItemListName = "ContentItem_{0}";
constexpr const char* NewPlayerSuffix = "_NewPlayer";

// The language text of a soldier kind's name; empty for any other number.
std::string RoleName(int roleType) {
  switch (roleType) {
    case UiViewHelper::InfantryRole: return LanguageHelper::GetLanguage(100014);
    case UiViewHelper::CavalryRole: return LanguageHelper::GetLanguage(100016);
    case UiViewHelper::PikemanRole: return LanguageHelper::GetLanguage(100015);
    default: return {};
  }
}

// The badge controller sits on a mask child inside the button. A missing button, mask or
// controller gives null, which callers have to check.
engine::UiController* BadgeOf(engine::UiButton* button) {
  if (button == nullptr) return nullptr;
  auto* mask = dynamic_cast<engine::UiComponent*>(button->GetChild("Btn_AaMask"));
  return mask == nullptr ? nullptr : mask->GetController("HaveAD");
}

void PlayButtonSound() { engine::Service<UiServices>().PlayNormalBtnSound(); }
}  // namespace

// Only InUse and Owned have a caption. Locked and CoolDown clear the label, so a reused row
// doesn't keep the words of its previous skin.
void ShowItemMeg::SetState(int state) {
  if (ItemState != nullptr) ItemState->SetSelectedIndex(state);
  if (Item == nullptr) return;
  if (engine::UiNode* label = Item->GetChild("Text_State")) {
    label->SetText(state == InUse   ? LanguageHelper::GetLanguage(InUseText)
                   : state == Owned ? LanguageHelper::GetLanguage(OwnedText)
                                    : std::string());
  }
}

// Derives the whole button state from the seconds left. With IsHaveAD set, cd = 30 gives CoolDown
// and a grey, untouchable button, while 0 or -1 gives Locked and an active one. Without IsHaveAD
// the row becomes Owned whatever cd is. IsHaveAD must therefore be up to date before the call.
void ShowItemMeg::SetInCD(int cd) {
  const bool over = cd <= 0;
  if (Btn_AD != nullptr) {
    Btn_AD->SetTouchable(over);
    Btn_AD->SetGrayed(!over);
  }
  SetState(IsHaveAD ? (over ? Locked : CoolDown) : Owned);
  InAD_CD = IsHaveAD && !over;
  lastTime = std::max(cd, 0);
  if (InAD_CD && Text_Time != nullptr) Text_Time->SetText(TimeHelper::SecondToHoursSplit(cd));
}

// Asks the ports for the remaining time at each tick instead of counting down locally, so a late
// or skipped tick causes no drift. Rows that aren't cooling down return at once.
void ShowItemMeg::UpdateCD() {
  if (!InAD_CD) return;
  ISkinShopPorts& ports = UiSkinShopController::Ports();
  const int t = ports.GetSkinHaveTime(MySkinType, ID);
  lastTime = std::max(t, 0);
  if (Text_Time != nullptr) Text_Time->SetText(TimeHelper::SecondToHoursSplit(t));
  const int interval = ports.IntervalAD();
  // The interval check prevents a division by zero. With 15 seconds left of 60 the fill is 0.25,
  // and the clamp holds it between 0 and 1 if the time left exceeds the interval.
  if (Image_CountDown != nullptr && interval > 0) {
    Image_CountDown->SetFillAmount(std::clamp(static_cast<float>(t) / static_cast<float>(interval), 0.0f, 1.0f));
  }
  // Ending the cool-down clears InAD_CD, so later ticks skip this row until another advertisement
  // has been watched.
  if (t <= 0) SetInCD(-1);
}

void ShowItemMeg::SetBtuMeg() {
  if (Btn_AD == nullptr) return;
  ISkinShopPorts& ports = UiSkinShopController::Ports();
  Btn_AD->SetTitle(fmt::format("({0}/{1})", ports.GetADCount(MySkinType, ID), ports.SkinADCount(MySkinType)));
}

void ShowItemMeg::SetNewSkin() {
  if (HintState != nullptr)
    HintState->SetSelectedIndex(UiSkinShopController::Ports().IsNewSkin(MySkinType, ID) ? 1 : 0);
}

// Replaces the shared ports for every user of the shop's static Ports, the skin bonus window
// included. The slot must be filled before Ports is called, as that dereferences it directly.
void UiSkinShopController::SetPorts(std::shared_ptr<ISkinShopPorts> value) {
  engine::Service<GamePorts<ISkinShopPorts>>().Slot() = std::move(value);
}

ISkinShopPorts& UiSkinShopController::Ports() { return *engine::Service<GamePorts<ISkinShopPorts>>().Slot(); }

UiSkinShopController::UiSkinShopController() = default;

// Drops the service binding made in GetAllComponent and both timer handlers, which would otherwise
// point to a destroyed window. The timer is looked up only if it still exists, since at shutdown
// it may go first. Removing a handler here covers a window destroyed without DelEvent or
// ClosePanel.
UiSkinShopController::~UiSkinShopController() {
  engine::UnbindService(this);
  if (engine::HasService<TimerService>()) {
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiSkinShopController::CheckAdState};
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiSkinShopController::UpdateSkinADTime};
  }
}

void UiSkinShopController::GetAllComponent() {
  engine::BindService(this);
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  Btn_Gold = Find<engine::UiButton>("Btn_Gold");
  Btn_Help = Find<engine::UiButton>("Btn_Help");
  Graph_Touch = Find<engine::UiGraph>("Graph_Touch");
  if (Graph_Touch != nullptr) slideEffect.Init(*Graph_Touch);
  // RenderTab looks its slot up here by index, so the map is filled before the tab list receives
  // its item count.
  tabSlots = {{0, ClothesSlot}, {1, MapSlot}};
  ContentSelect = Find<engine::UiList>("ContentSelect");
  if (ContentSelect != nullptr) {
    ContentSelect->itemRenderer = [this](int index, engine::UiNode& tab) { RenderTab(index, tab); };
    ContentSelect->SetNumItems(static_cast<int>(tabSlots.size()));
  }
  ContentItems.clear();
  for (size_t i = 0; i < tabSlots.size(); ++i) {
    auto* list = Find<engine::UiList>(fmt::format(ItemListName, i));
    // A list that wasn't found is still stored as null, because the position in ContentItems must
    // match the tab index that VisibleList uses.
    ContentItems.push_back(list);
    if (list != nullptr) {
      list->itemRenderer = [this](int index, engine::UiNode& item) { RenderContentItem(index, item); };
    }
  }
}

void UiSkinShopController::RenderTab(int index, engine::UiNode& tab) {
  auto* component = dynamic_cast<engine::UiComponent*>(&tab);
  if (component == nullptr) return;
  // The hint controller is remembered by tab index so that UpdateContentSelect can switch the mark
  // later without drawing the tab again.
  tabHints[index] = component->GetController("HintState");
  tab.SetText(LanguageHelper::GetLanguage(tabSlots[index] == MapSlot ? MapTabText : ClothesTabText));
  tab.SetIcon(std::string(UiViewHelper::Main) + (tabSlots[index] == MapSlot ? "icon_map" : "icon_shirt"));
}

// Adding and removing share one list of handlers, so a click added here is also the one removed. A
// new button belongs in this method rather than in AddEvent or DelEvent.
void UiSkinShopController::SubscribeClicks(bool add) {
  SubscribeClick(Btn_Close, {this, &UiSkinShopController::OnClose}, add);
  SubscribeClick(Btn_Gold, {this, &UiSkinShopController::OnGold}, add);
  SubscribeClick(Btn_Help, {this, &UiSkinShopController::OnHelp}, add);
  for (engine::UiList* list : ContentItems) {
    if (list == nullptr) continue;
    if (add) {
      list->onClickItem.Add({this, &UiSkinShopController::OnItemClick});
    } else {
      list->onClickItem.Remove({this, &UiSkinShopController::OnItemClick});
    }
  }
  if (ContentSelect != nullptr) {
    if (add) {
      ContentSelect->onClickItem.Add({this, &UiSkinShopController::OnTabClick});
    } else {
      ContentSelect->onClickItem.Remove({this, &UiSkinShopController::OnTabClick});
    }
  }
}

void UiSkinShopController::AddEvent() {
  SubscribeClicks(true);
  EventServices::AddListener(CustomEventType::RefreshGold, this, &UiSkinShopController::UpdateGoldText);
  EventServices::AddListener(CustomEventType::HintSkin, this, &UiSkinShopController::UpdateContentSelect);
  EventServices::AddListener(CustomEventType::DoGuide, this, &UiSkinShopController::OnGuideEvent);
  // This tick drives the cool-downs and follows AddEvent and DelEvent. The separate CheckAdState
  // tick follows OpenPanel and ClosePanel.
  engine::Service<TimerService>().OneSecondIncrease += {this, &UiSkinShopController::UpdateSkinADTime};
  slideEffect.SetModel(Ports().ShowcaseModel());
}

void UiSkinShopController::DelEvent() {
  SubscribeClicks(false);
  EventServices::RemoveListener(CustomEventType::RefreshGold, this, &UiSkinShopController::UpdateGoldText);
  EventServices::RemoveListener(CustomEventType::HintSkin, this, &UiSkinShopController::UpdateContentSelect);
  EventServices::RemoveListener(CustomEventType::DoGuide, this, &UiSkinShopController::OnGuideEvent);
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiSkinShopController::UpdateSkinADTime};
}

void UiSkinShopController::SetText() {
  if (engine::UiNode* title = Find("Text_Title")) title->SetText(LanguageHelper::GetLanguage(TitleText));
}

void UiSkinShopController::OpenPanel() {
  BaseUi::OpenPanel();
  // Every open draws the tabs and rows anew: a window kept from an earlier open would otherwise
  // keep the rows of the language and the skins of that time.
  MySelectType = NoSlot;
  if (ContentSelect != nullptr) ContentSelect->RefreshItems();
  // The showcase is placed before the first tab is chosen; ClosePanel puts it back with false.
  Ports().PlaceShowcase(true);
  // SetContentSelect ignores the slot that is already selected, so the reset to NoSlot above is
  // what makes this call rebuild the rows.
  SetContentSelect(ClothesSlot);
  UpdateGoldText();
  UpdateContentSelect();
  CheckAdState();
  // Removing first keeps a single subscription when the panel is opened again without a close in
  // between; otherwise the check would run twice a second.
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiSkinShopController::CheckAdState};
  engine::Service<TimerService>().OneSecondIncrease += {this, &UiSkinShopController::CheckAdState};
}

void UiSkinShopController::ClosePanel() {
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiSkinShopController::CheckAdState};
  // Back in what is worn: a look at a locked outfit ends with the shop.
  Ports().PreviewSkin(ClothesSlot, Ports().GetUseSkin(ClothesSlot));
  Ports().PlaceShowcase(false);
  BaseUi::ClosePanel();
}

// Clears the action before adding, so repeated calls still report the guide step once per showing.
void UiSkinShopController::AddGuide() {
  OnShownAction.Clear();
  OnShownAction += {this, &UiSkinShopController::ReportShown};
}

void UiSkinShopController::ReportShown() {
  ISkinShopPorts& ports = Ports();
  if (!ports.IsGuideOver(GuideGetSkin)) ports.DoStepGuide(GuideGetSkin, {GuideShownStep});
}

void UiSkinShopController::OnClose(engine::UiEventContext& /*context*/) {
  PlayButtonSound();
  // The window stays, still polling its badges, when the camera refuses to move back.
  if (!Ports().SetCamera(CameraMain)) return;
  UiServices& ui = engine::Service<UiServices>();
  ui.CloseWindow(UiEnum::Panel_SkinShop);
  ui.OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main, false, WindowAnimationType::None);
  EventServices::Broadcast<bool>(CustomEventType::IsShowLogo, true);
  MySelectType = NoSlot;
}

void UiSkinShopController::Btn_GoldDown() {
  PlayButtonSound();
  engine::Service<UiServices>().OpenGoldReward(0, false, UiLayer::Low);
}

void UiSkinShopController::ShowSkinAdditionPlane() {
  PlayButtonSound();
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_SkinAdd, UiLayer::Low, UiPackageEnum::Main, false,
                                           WindowAnimationType::None);
}

// The handler receives only the clicked node, so the slot is found by comparing that node with the
// list's item at each tab index. A node that matches none is ignored, without a sound.
void UiSkinShopController::OnTabClick(engine::UiNode& tab) {
  if (ContentSelect == nullptr) return;
  for (const auto& [index, slot] : tabSlots) {
    if (ContentSelect->ItemAt(index) != &tab) continue;
    PlayButtonSound();
    SetContentSelect(slot);
    return;
  }
}

// Any selection other than MapSlot, NoSlot included, maps to the clothes list. The result may be
// null, so callers test it.
engine::UiList* UiSkinShopController::VisibleList() const {
  const size_t index = MySelectType == MapSlot ? 1 : 0;
  return index < ContentItems.size() ? ContentItems[index] : nullptr;
}

void UiSkinShopController::ShowTabChoice() {
  if (ContentSelect == nullptr) return;
  for (const auto& [index, slot] : tabSlots) {
    auto* tab = dynamic_cast<engine::UiComponent*>(ContentSelect->ItemAt(index));
    engine::UiController* choice = tab == nullptr ? nullptr : tab->GetController("Choose");
    if (choice != nullptr) choice->SetSelectedIndex(slot == MySelectType ? 1 : 0);
  }
}

// Switches the tab and rebuilds its rows; choosing the current slot again does nothing.
// MySelectType changes before the list is sized because RenderContentItem reads the slot from it.
void UiSkinShopController::SetContentSelect(int slot) {
  if (slot == MySelectType) return;
  MySelectType = slot;
  // Records can outlive the map through other shared pointers, such as selectItem or one held
  // during a click. Nulling Item marks them as detached, and code that checks it leaves the reused
  // nodes alone.
  for (auto& [node, meg] : showItems) meg->Item = nullptr;
  showItems.clear();
  selectItem.reset();
  defaultItem.reset();
  const bool map = slot == MapSlot;
  if (ContentItems.size() > 1) {
    if (ContentItems[0] != nullptr) ContentItems[0]->SetVisible(!map);
    if (ContentItems[1] != nullptr) ContentItems[1]->SetVisible(map);
  }
  if (Btn_Help != nullptr) Btn_Help->SetVisible(!map);
  ShowTabChoice();
  if (engine::UiList* list = VisibleList()) {
    list->SetScrollPosition(0.0f);
    list->SetNumItems(Ports().GetSkimCount(slot));
  }
  // Brings the cool-downs up to date at once instead of leaving them until the next tick, and
  // refreshes the advertisement badges through CheckAdState.
  UpdateSkinADTime();
  UpdateItem();
}

void UiSkinShopController::FillItemTexts(const ShowItemMeg& meg, const ShopSkinRow& row) {
  if (meg.Item == nullptr) return;
  if (engine::UiNode* nameNode = meg.Item->GetChild("Text_Name"))
    nameNode->SetText(LanguageHelper::GetLanguage(row.NameID));
  if (meg.Text_Addition != nullptr) {
    // Maps never show a bonus, even if their row has levels. For clothes, an EnhanceLevels of 2
    // gives the soldier kind's name followed by "Lv+2", and zero leaves the text empty.
    const bool bonus = meg.MySkinType != MapSlot && row.EnhanceLevels > 0;
    meg.Text_Addition->SetText(bonus ? fmt::format("{0} Lv+{1}", RoleName(row.EnhanceRole), row.EnhanceLevels) : "");
  }
  if (meg.Btn_Buy != nullptr) {
    const int price = Ports().GetSkinPrice(meg.MySkinType, meg.ID);
    // Buying is offered only for a skin still locked and with a price above zero; a price of 0
    // leaves advertisements as the only way shown.
    meg.Btn_Buy->SetVisible(meg.IsHaveAD && price > 0);
    meg.Btn_Buy->SetTitle(StringHelper::SetNumToKMB(std::to_string(price)));
  }
}

// Draws one row and replaces its record. The index is a position in the slot's configuration,
// while the later port calls use row.Id, so the two must not be mixed up. Everything is set
// afresh, because the node may have shown another skin before.
void UiSkinShopController::RenderContentItem(int index, engine::UiNode& item) {
  auto* component = dynamic_cast<engine::UiComponent*>(&item);
  if (component == nullptr) return;
  ISkinShopPorts& ports = Ports();
  const int slot = MySelectType;
  const ShopSkinRow row = ports.GetSkinConfig(slot, index);
  item.SetIcon(std::string(UiViewHelper::Public) + row.Icon);
  // A virtual list hands the same item to another row: the old record must no longer touch it.
  if (auto it = showItems.find(&item); it != showItems.end()) it->second->Item = nullptr;
  auto meg = std::make_shared<ShowItemMeg>();
  meg->MySkinType = slot;
  meg->ID = row.Id;
  meg->Item = component;
  meg->ItemState = component->GetController("ItemState");
  meg->HintState = component->GetController("HintState");
  meg->Btn_AD = component->GetChild<engine::UiButton>("Btn_AD");
  meg->Btn_Buy = component->GetChild<engine::UiButton>("Btn_Buy");
  meg->Text_Addition = component->GetChild<engine::UiText>("Text_Addition");
  meg->HaveAD = BadgeOf(meg->Btn_AD);
  if (auto* time = component->GetChild<engine::UiComponent>("Com_Time")) {
    meg->Text_Time = time->GetChild<engine::UiText>("Text_Time");
    meg->Image_CountDown = time->GetChild<engine::UiImage>("Image_CountDown");
  }
  meg->IsHaveAD = ports.GetHaveAD(slot, row.Id);
  if (meg->Btn_AD != nullptr) {
    // The node is reused, so the listener of its earlier row is cleared first; otherwise one tap
    // would act on two skins.
    meg->Btn_AD->onClick.Clear();
    // The listener holds the record weakly. Once the row is redrawn and no one else keeps the old
    // record, a late click finds nothing and does nothing.
    std::weak_ptr<ShowItemMeg> weak = meg;
    meg->Btn_AD->onClick.Add(engine::UiNode::TouchEvent::Listener(engine::DelegateKey::Explicit(this, 1),
                                                                  [this, weak](engine::UiEventContext& context) {
                                                                    // Keeps a tap on the button from travelling on to
                                                                    // the row, where it would also count as choosing the
                                                                    // skin.
                                                                    context.StopPropagation();
                                                                    if (auto clicked = weak.lock()) Btn_ADDown(clicked);
                                                                  }));
  }
  if (meg->Btn_Buy != nullptr) {
    meg->Btn_Buy->onClick.Clear();
    std::weak_ptr<ShowItemMeg> weak = meg;
    meg->Btn_Buy->onClick.Add(engine::UiNode::TouchEvent::Listener(engine::DelegateKey::Explicit(this, 2),
                                                                   [this, weak](engine::UiEventContext& context) {
                                                                     context.StopPropagation();
                                                                     if (auto clicked = weak.lock())
                                                                       Btn_BuyDown(clicked);
                                                                   }));
  }
  FillItemTexts(*meg, row);
  // The worn skin gets InUse and no new-skin mark. Other rows are either Owned or, while locked,
  // show their watch count and any cool-down.
  if (ports.GetUseSkin(slot) == row.Id) {
    selectItem = meg;
    meg->SetState(ShowItemMeg::InUse);
    if (meg->HintState != nullptr) meg->HintState->SetSelectedIndex(0);
  } else {
    if (meg->IsHaveAD) {
      meg->SetBtuMeg();
      meg->SetInCD(ports.GetSkinHaveTime(slot, row.Id));
      // SetInCD sets the state and the time text but not the countdown image, so UpdateCD follows
      // to draw the fill straight away.
      meg->UpdateCD();
    } else {
      meg->SetState(ShowItemMeg::Owned);
    }
    meg->SetNewSkin();
  }
  // Remembered so that ContentItem_Down can mark the default row when a skin is taken off. It
  // stays empty until that row has been drawn.
  if (ports.GetDefaultSkinID(slot) == row.Id) defaultItem = meg;
  showItems[&item] = meg;
  if (meg->HaveAD != nullptr) {
    const bool ready = ports.IsHaveAd(slot == MapSlot ? BuyMapAd : BuySkinAd);
    // The badge shows 1 for an owned skin or a ready advertisement, and 0 only for a locked skin
    // with none ready.
    meg->HaveAD->SetSelectedIndex(!meg->IsHaveAD || ready ? 1 : 0);
    if (meg->IsHaveAD && meg->Btn_AD != nullptr) meg->Btn_AD->SetTouchable(ready && !meg->InAD_CD);
  }
}

// Matching by id alone is enough because showItems holds one slot's rows at a time. Null means the
// skin has no drawn row now, for instance after scrolling away.
ShowItemMeg* UiSkinShopController::FindItem(int id) const {
  for (const auto& [node, meg] : showItems) {
    if (meg->ID == id && meg->Item != nullptr) return meg.get();
  }
  return nullptr;
}

// Refreshes badges and buttons of the drawn rows with one availability query, since the rows of a
// tab share one advertisement place.
void UiSkinShopController::CheckAdState() {
  ISkinShopPorts& ports = Ports();
  const bool ready = ports.IsHaveAd(MySelectType == MapSlot ? BuyMapAd : BuySkinAd);
  for (const auto& [node, meg] : showItems) {
    if (meg->Item == nullptr) continue;
    if (!meg->IsHaveAD) {
      if (meg->HaveAD != nullptr) meg->HaveAD->SetSelectedIndex(1);
      continue;
    }
    if (meg->HaveAD != nullptr) meg->HaveAD->SetSelectedIndex(ready ? 1 : 0);
    // A cool-down keeps the button shut even when an advertisement is ready.
    if (meg->Btn_AD != nullptr) meg->Btn_AD->SetTouchable(ready && !meg->InAD_CD);
  }
}

// Previews the outfit first, so even a tap that ends in a cool-down or the no-advertisement
// message still shows it. Then it checks lock, cool-down and availability before showing the
// advertisement.
void UiSkinShopController::Btn_ADDown(const std::shared_ptr<ShowItemMeg>& meg) {
  PlayButtonSound();
  ISkinShopPorts& ports = Ports();
  const std::string place = meg->MySkinType == MapSlot ? BuyMapAd : BuySkinAd;
  // The soldier wears what the advertisement is watched for, as a tap on the row shows it.
  if (meg->MySkinType != MapSlot) ports.PreviewSkin(meg->MySkinType, meg->ID);
  if (!meg->IsHaveAD || meg->InAD_CD) return;
  if (!ports.IsHaveAd(place)) {
    engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(NoAdToast));
    return;
  }
  if (ports.CheckNewPlayer()) engine::Service<UiServices>().Ports().TrackEvent(place + NewPlayerSuffix);
  const int slot = meg->MySkinType;
  const int id = meg->ID;
  // The advertisement may finish after the window is gone, so the callback takes a weak reference
  // plus copies of slot and id, not the window or the row record.
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  ports.ShowAd(place, [self, slot, id](bool success) {
    if (!success) return;
    // The count belongs to the player even when the shop has closed meanwhile.
    const bool owned = Ports().SetADCount(slot, id);
    auto shop = std::dynamic_pointer_cast<UiSkinShopController>(self.lock());
    // The row is updated only if its tab is still selected. FindItem goes by id, so a map and an
    // outfit with the same number could otherwise be confused.
    if (!shop || shop->MySelectType != slot) return;
    auto shown = std::make_shared<ShowItemMeg>();
    shown->MySkinType = slot;
    shown->ID = id;
    shown->IsHaveAD = !owned;
    shop->Btn_ADDownBack(true, shown);
  });
}

// Shared end of a watched advertisement and a purchase. The record passed in only carries the id
// and the new IsHaveAD; the drawn row is looked up again, as it may have been redrawn since. If it
// isn't drawn, nothing is changed here, and RenderContentItem reads the state from the ports when
// it next appears.
void UiSkinShopController::Btn_ADDownBack(bool success, const std::shared_ptr<ShowItemMeg>& meg) {
  if (!success) return;
  ShowItemMeg* item = FindItem(meg->ID);
  if (item == nullptr) return;
  // Set before SetInCD, which picks Owned or a locked state from it.
  item->IsHaveAD = meg->IsHaveAD;
  item->SetBtuMeg();
  if (!item->IsHaveAD) {
    item->SetNewSkin();
    item->SetInCD(-1);
    if (item->Btn_Buy != nullptr) item->Btn_Buy->SetVisible(false);
  } else {
    // More advertisements are still needed, so the row starts a full cool-down.
    item->SetInCD(Ports().IntervalAD());
  }
  UpdateContentSelect();
  CheckAdState();
}

void UiSkinShopController::Btn_BuyDown(const std::shared_ptr<ShowItemMeg>& meg) {
  PlayButtonSound();
  ISkinShopPorts& ports = Ports();
  if (!meg->IsHaveAD) return;
  // Having exactly the price is enough: 500 gold buys a skin for 500, while 499 shows the toast.
  if (ports.Gold() < ports.GetSkinPrice(meg->MySkinType, meg->ID)) {
    engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(NoGoldToast));
    return;
  }
  if (!ports.BuySkin(meg->MySkinType, meg->ID)) return;
  // Works on a copy so that the drawn record changes in one place, Btn_ADDownBack, just as after
  // an advertisement.
  auto bought = std::make_shared<ShowItemMeg>(*meg);
  bought->IsHaveAD = false;
  Btn_ADDownBack(true, bought);
  UpdateGoldText();
}

void UiSkinShopController::UpdateSkinADTime() {
  for (const auto& [node, meg] : showItems) {
    if (meg->Item != nullptr && meg->IsHaveAD) meg->UpdateCD();
  }
  CheckAdState();
}

void UiSkinShopController::UpdateItem() {
  for (const auto& [node, meg] : showItems) {
    // The worn row is left out because its mark was cleared when it was drawn or chosen.
    if (meg->Item != nullptr && !meg->IsHaveAD && meg != selectItem) meg->SetNewSkin();
  }
}

// A tap on a row previews an outfit and, if the skin is owned, puts it on or takes it off. A
// locked skin stops after the preview, and tapping the default skin while it is worn changes
// nothing, as there is nothing to fall back to.
void UiSkinShopController::ContentItem_Down(engine::UiNode& item) {
  PlayButtonSound();
  auto it = showItems.find(&item);
  if (it == showItems.end()) return;
  std::shared_ptr<ShowItemMeg> meg = it->second;
  ISkinShopPorts& ports = Ports();
  // The soldier wears what the player looks at, so a locked outfit shows what its advertisements unlock.
  if (meg->MySkinType != MapSlot) ports.PreviewSkin(meg->MySkinType, meg->ID);
  // Read before SetUseSkin, which may change the answer.
  const bool inUse = ports.GetUseSkin(meg->MySkinType) == meg->ID;
  if (meg->IsHaveAD) return;
  if (inUse && ports.GetDefaultSkinID(meg->MySkinType) == meg->ID) return;
  bool toDefault = false;
  // SetUseSkin reports through toDefault whether the tap ended in a return to the default skin,
  // and that decides which row is marked as worn.
  ports.SetUseSkin(meg->MySkinType, meg->ID, toDefault);
  if (meg->HintState != nullptr) meg->HintState->SetSelectedIndex(0);
  if (toDefault) {
    meg->SetState(ShowItemMeg::Owned);
    selectItem = defaultItem;
  } else {
    // The previous row is set to Owned before the new one becomes InUse. If both are the same
    // record, this order leaves it InUse.
    if (selectItem && selectItem->Item != nullptr) selectItem->SetState(ShowItemMeg::Owned);
    selectItem = meg;
  }
  // selectItem may be empty or detached when the default row isn't drawn; then no row is marked
  // now, and RenderContentItem marks it when it appears.
  if (selectItem && selectItem->Item != nullptr) selectItem->SetState(ShowItemMeg::InUse);
  UpdateContentSelect();
  if (!ports.IsGuideOver(GuideGetSkin)) ports.DoStepGuide(GuideGetSkin, {GuidePutOnStep});
}

void UiSkinShopController::UpdateContentSelect() {
  for (const auto& [index, slot] : tabSlots) {
    auto it = tabHints.find(index);
    if (it != tabHints.end() && it->second != nullptr) {
      it->second->SetSelectedIndex(Ports().HaveNewSkin(slot) ? 1 : 0);
    }
  }
}

void UiSkinShopController::UpdateGoldText() {
  if (Btn_Gold != nullptr) Btn_Gold->SetTitle(StringHelper::SetNumToKMB(std::to_string(Ports().Gold())));
}

// Handles two steps of the skin guide and ignores other guides and steps. Step 7 highlights the
// close button; step 6 opens the tab given by the ports and highlights the first skin there that
// counts as new. Without such a skin no mask is shown.
void UiSkinShopController::DoGuide(int guideType, int step) {
  if (guideType != GuideGetSkin) return;
  ISkinShopPorts& ports = Ports();
  if (step == 7) {
    ports.ShowMask(Btn_Close, MaskBox);
    return;
  }
  if (step != 6) return;
  const int slot = ports.GuideNewSkinSlot();
  SetContentSelect(slot);
  engine::UiList* list = VisibleList();
  if (list == nullptr) return;
  for (int index = 0; index < ports.GetSkimCount(slot); ++index) {
    if (!ports.IsNewSkin(slot, ports.GetSkinConfig(slot, index).Id)) continue;
    // Scrolls first so that the row is in view when ItemAt asks for its node.
    list->ScrollToView(index);
    ports.ShowMask(list->ItemAt(index), MaskBox);
    return;
  }
}

}  // namespace siege
