// The skin shop and its bonus window in a started game: real services, real
// layouts, the simulated advertising network in its instant mode, and clicks
// through the UI tree the way a player makes them.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiRoot.h"
#include "src/ads/SDKConfig.h"
#include "src/ads/SDKHelper.h"
#include "src/analytics/TimeHelper.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/RoleAI.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/SkinShopPorts.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSkinShopController.h"
#include "ui/UiTestSupport.h"

#include <string>
#include <vector>

namespace siege::test {
namespace {

constexpr int RoyalGuard = 8;      // clothes, Infantry +2
constexpr int AutumnValley = 101;  // a map skin sold for 2000 gold

// The shop's real ports, except that an advertisement always looks ready.
class AlwaysReadyShop : public SkinShopPorts {
public:
  bool IsHaveAd(const std::string& /*place*/) const override { return true; }
};

// Boots the whole game and drives the shop by clicks. A test calls Boot, then OpenShop, which
// fills the shop pointer that Item and TabMark rely on. A failed ASSERT inside a helper marks the
// test as failed but returns from that helper only.
class SkinShopWindowsTest : public GameTest {
protected:
  void Boot(engine::AdNetworkFailureMode failure = engine::AdNetworkFailureMode::None) {
    // The build's settings are copied, changed and handed to SDKConfig before StartGame, so the
    // game starts with the simulated network already instant and failing in the chosen way.
    SDKConfigData settings = BuildSettings::Current().Sdk;
    settings.AdSimulation.Instant = true;
    settings.AdSimulation.FailureMode = failure;
    SDKConfig::Create(settings);
    AutoplayLauncher::StartGame();
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 5.0f));
  }
  void OpenShop() {
    // A click while the UI root takes no touches would not reach the menu button, so the helper
    // first waits for touch to come back.
    ASSERT_TRUE(driver.WaitUntil([] { return engine::UiRoot::Instance().Touchable(); }, 5.0f));
    ASSERT_TRUE(driver.Click("Panel_Main/Btn_Clothes"));
    ASSERT_TRUE(driver.WaitForWindow("Panel_SkinShop", 5.0f));
    shop = engine::Service<UiServices>().GetWindow<UiSkinShopController>(UiEnum::Panel_SkinShop);
    ASSERT_NE(shop, nullptr);
    // Lets the freshly opened window run a few frames before items are read or pressed.
    driver.RunFrames(5);
  }
  // The shown item of a skin in the visible list (scrolled into view).
  engine::UiComponent* Item(int slot, int id) {
    // Ids are turned into list positions through the ports, which works because the list shows
    // rows in config order. The visible list is used whatever the slot, so the tab of that slot
    // must already be selected. An id without a row gives null.
    ISkinShopPorts& ports = UiSkinShopController::Ports();
    engine::UiList* list = shop->VisibleList();
    for (int index = 0; index < ports.GetSkimCount(slot); ++index) {
      if (ports.GetSkinConfig(slot, index).Id != id) continue;
      list->ScrollToView(index);
      // One frame after scrolling, so the item is in place before it is returned and clicked.
      driver.RunFrames(1);
      return dynamic_cast<engine::UiComponent*>(list->ItemAt(index));
    }
    return nullptr;
  }
  // The selected page of the item's controller is compared directly with the ShowItemMeg state
  // constants, so pages and constants must keep the same order.
  static int State(engine::UiComponent* item) { return item->GetController("ItemState")->SelectedIndex(); }
  static bool NewMark(engine::UiComponent* item) { return item->GetController("HintState")->SelectedIndex() == 1; }
  // Tabs carry the same HintState controller as items, with 0 for dark and 1 for lit. Tab 0 is the
  // clothes and tab 1 the maps.
  int TabMark(int tab) const {
    auto* node = dynamic_cast<engine::UiComponent*>(shop->ContentSelect->ItemAt(tab));
    return node->GetController("HintState")->SelectedIndex();
  }
  // Tests compare this with a value read beforehand, so the starting progress of the task does not
  // matter.
  static int TaskRate() { return engine::Service<PlayerDataServices>().ADTaskSaveData.Value().CurRate; }
  // Watches the advertisement behind the item's button to its end.
  void WatchFor(engine::UiComponent* item) {
    // The button takes no touch during a cool-down, so a caller must run EndCoolDown between two
    // advertisements or this wait fails after 10 seconds.
    ASSERT_TRUE(driver.WaitUntil([item] { return item->GetChild("Btn_AD")->Touchable(); }, 10.0f));
    ASSERT_TRUE(driver.Click(*item->GetChild("Btn_AD")));
    // Skips the advertisement's own countdown instead of sitting through it.
    engine::Service<engine::AdNetwork>().Overlay().FinishCountdown();
    // The loading mask covers the shop while the advertisement is out; its closing tells that the
    // result has come back.
    ASSERT_TRUE(
        driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_LoadingMask); }, 5.0f));
    driver.RunFrames(10);
  }
  // Lets the cool-down of a skin run out and the shop notice it on its once-a-second update.
  void EndCoolDown(int id) {
    // SkinTime holds the moment the cool-down ends, in seconds, so a value one second in the past
    // means it is over.
    engine::Service<SkinServices>().SkinTime[id] = TimeHelper::ClientNowSeconds() - 1;
    // At 60 frames a second, 70 frames are about 1.17 seconds, enough to contain one of the shop's
    // once-a-second updates.
    driver.RunFrames(70);
  }

  engine::UiAutomation driver;
  // Null until OpenShop or a test fetches the controller.
  UiSkinShopController* shop = nullptr;
};

// Opens the same window once per language and compares its texts with the table's answer for that
// language, so texts kept from the earlier open would show up in the second pass.
TEST_F(SkinShopWindowsTest, ReopenedShopDrawsItsTabsAndRowsInTheLanguageOfThatOpen) {
  Boot();
  constexpr int slot = UiSkinShopController::ClothesSlot;
  const int first = UiSkinShopController::Ports().GetSkinConfig(slot, 0).Id;
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified}) {
    // The language changes before the close and reopen, because the texts are expected to be those
    // of the new open.
    LanguageHelper::SetSystemLanguage(language);
    engine::Service<UiServices>().CloseWindow(UiEnum::Panel_SkinShop);
    driver.RunFrames(5);
    engine::Service<UiServices>().OpenWindow(UiEnum::Panel_SkinShop, UiLayer::Low, UiPackageEnum::Main);
    // Fetched again on each pass, since Item and the tab check below must look at the window just
    // opened.
    shop = engine::Service<UiServices>().GetWindow<UiSkinShopController>(UiEnum::Panel_SkinShop);
    ASSERT_NE(shop, nullptr);
    driver.RunFrames(5);
    engine::UiComponent* item = Item(slot, first);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetChild("Text_Name")->Text(),
              LanguageHelper::GetLanguage(UiSkinShopController::Ports().GetSkinConfig(slot, 0).NameID));
    EXPECT_EQ(shop->ContentSelect->ItemAt(0)->Text(), LanguageHelper::GetLanguage(100200)) << "the outfits tab";
  }
  // If switching the language had no effect, both passes would still match the table. This line
  // catches that by demanding a text other than the English one.
  EXPECT_NE(LanguageHelper::GetLanguage(100200), "Outfits") << "the last open was in Chinese";
}

// Follows one skin through its whole life: locked at 0/3, cooling down at 1/3, locked again at
// zero, owned after the third advertisement, and finally worn.
TEST_F(SkinShopWindowsTest, ThreeWatchedAdvertisementsUnlockAClothesSkinWithCoolDownsBetween) {
  Boot();
  OpenShop();
  constexpr int slot = UiSkinShopController::ClothesSlot;
  const int needed = engine::Service<GameConfigService>().GetSkinADCount(SkinType::Clothes);
  // The button texts and the three WatchFor calls below are written for exactly three
  // advertisements, so another configured number stops the test here.
  ASSERT_EQ(needed, 3);
  engine::UiComponent* item = Item(slot, RoyalGuard);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(State(item), ShowItemMeg::Locked);
  EXPECT_EQ(item->GetChild("Btn_AD")->Text(), "(0/3)");
  EXPECT_EQ(item->GetChild("Text_Addition")->Text(), LanguageHelper::GetLanguage(100014) + " Lv+2");
  // Read before the first advertisement; the later checks expect one more after the first and
  // three more after the third.
  const int rate = TaskRate();

  WatchFor(item);
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetADCount(SkinType::Clothes, RoyalGuard), 1);
  EXPECT_EQ(State(item), ShowItemMeg::CoolDown);
  EXPECT_EQ(item->GetChild("Btn_AD")->Text(), "(1/3)");
  EXPECT_FALSE(item->GetChild("Btn_AD")->Touchable()) << "no second advertisement during the cool-down";
  const std::string time =
      dynamic_cast<engine::UiComponent*>(item->GetChild("Com_Time"))->GetChild("Text_Time")->Text();
  // The cool-down starts at 30 seconds and a second may tick over in the frames that follow, so
  // both readings are accepted.
  EXPECT_TRUE(time == "00:00:30" || time == "00:00:29") << time;
  EXPECT_EQ(TaskRate(), rate + 1) << "each watched advertisement is one task step";

  // The cool-down runs on the clock: half of it left empties half of the countdown.
  engine::Service<SkinServices>().SkinTime[RoyalGuard] =
      TimeHelper::ClientNowSeconds() + engine::Service<SkinServices>().IntervalAD() / 2;
  // Long enough for a once-a-second update to redraw the countdown from the changed end time.
  driver.RunFrames(70);
  auto* fill = dynamic_cast<engine::UiImage*>(
      dynamic_cast<engine::UiComponent*>(item->GetChild("Com_Time"))->GetChild("Image_CountDown"));
  // 15 of 30 seconds left is 0.5. If a second passes during the frames it is 14/30, about 0.467,
  // which the tolerance of 0.05 still allows.
  EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.05f) << "the countdown empties toward zero";

  EndCoolDown(RoyalGuard);
  EXPECT_EQ(State(item), ShowItemMeg::Locked) << "ready again at zero";
  WatchFor(item);
  EndCoolDown(RoyalGuard);
  // After two of three advertisements the skin is not yet owned, so the tab must still be dark.
  // This gives the lit mark below something to differ from.
  EXPECT_EQ(TabMark(0), 0);
  WatchFor(item);
  // GetHaveAD turns false once no advertisement is left to watch, which is how the services say
  // the skin is unlocked.
  EXPECT_FALSE(engine::Service<SkinServices>().GetHaveAD(SkinType::Clothes, RoyalGuard));
  EXPECT_EQ(State(item), ShowItemMeg::Owned);
  EXPECT_TRUE(NewMark(item));
  EXPECT_EQ(TabMark(0), 1) << "the clothes tab lights its new mark";
  EXPECT_EQ(TaskRate(), rate + 3);
  EXPECT_EQ(engine::Service<SkinServices>().GetSkinAddition(RoleType::Infantry), 2);

  // The press lands on the item itself, not on its advertisement button; that puts an owned skin
  // on.
  ASSERT_TRUE(driver.Click(*item));
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes), RoyalGuard);
  EXPECT_EQ(State(item), ShowItemMeg::InUse);
  EXPECT_FALSE(NewMark(item));
  EXPECT_EQ(TabMark(0), 0) << "the tab mark goes out once the skin is put on";
}

// One way of losing an advertisement. The name becomes the test name, the failure mode is passed
// to Boot, and waitSeconds limits how long the loading mask may stay up.
struct LostAdCase {
  const char* name;
  engine::AdNetworkFailureMode failure;
  float waitSeconds;
  // The least game time the advertisement is waited for before the shop is given back.
  float heldSeconds;
};

class SkinShopLostAdTest : public SkinShopWindowsTest, public ::testing::WithParamInterface<LostAdCase> {};

// Runs the same steps as WatchFor by hand, since the wait for the mask needs a limit of its own,
// then checks that nothing was granted and that the shop still answers.
TEST_P(SkinShopLostAdTest, AnAdvertisementThatFailsOrTimesOutGrantsNothingAndLeavesTheShopUsable) {
  const LostAdCase& c = GetParam();
  Boot(c.failure);
  // A show error only comes out on the show; a network that never fills needs a ready-looking button.
  UiSkinShopController::SetPorts(std::make_shared<AlwaysReadyShop>());
  // The ports are replaced after Boot and before the shop opens, so the window is built with an
  // advertisement that looks ready.
  OpenShop();
  engine::UiComponent* item = Item(UiSkinShopController::ClothesSlot, RoyalGuard);
  ASSERT_NE(item, nullptr);
  const int rate = TaskRate();
  ASSERT_TRUE(driver.WaitUntil([item] { return item->GetChild("Btn_AD")->Touchable(); }, 10.0f));
  ASSERT_TRUE(driver.Click(*item->GetChild("Btn_AD")));
  engine::Service<engine::AdNetwork>().Overlay().FinishCountdown();
  // The show error has to let go within 5 seconds, while the network that never fills gets 20
  // because the request must first time out.
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_LoadingMask); },
                               c.waitSeconds));
  driver.RunFrames(10);

  // Count, item state and task progress are checked separately, as a partial grant could change
  // just one of them.
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetADCount(SkinType::Clothes, RoyalGuard), 0);
  EXPECT_EQ(State(item), ShowItemMeg::Locked);
  EXPECT_EQ(TaskRate(), rate) << "no task step without a watched advertisement";
  EXPECT_TRUE(engine::UiRoot::Instance().Touchable());
  EXPECT_TRUE(item->GetChild("Btn_AD")->Touchable()) << "the player may try again";
  // A real press that opens another window shows that neither the mask nor a disabled root still
  // swallows touches.
  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Help")) << "the shop still takes a press";
  EXPECT_TRUE(driver.WaitForWindow("Panel_SkinAdd"));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SkinShopLostAdTest,
                         ::testing::Values(LostAdCase{"ShowError", engine::AdNetworkFailureMode::ShowError, 5.0f, 0.0f},
                                           LostAdCase{"WaitTimesOut", engine::AdNetworkFailureMode::NoFill, 20.0f,
                                                      14.5f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SkinShopWindowsTest, TheSoldierWearsTheOutfitAnAdvertisementIsWatchedForUntilTheShopCloses) {
  Boot();
  // Reads the clothes model from the soldier's own parts, not from the saved choice, so it sees a
  // try-on that is never stored. An empty string means that no clothes part was found.
  auto worn = [] {
    engine::Object* role = engine::Service<SkinServices>().RoleOBJ();
    for (const RoleSkinPart& part : role->GetComponent<RoleAI>()->MySkin) {
      if (part.Type == SkinType::Clothes) return part.ModelID;
    }
    return std::string();
  };
  // Taken before the shop opens, as the outfit the soldier has to return to.
  const std::string inUse = worn();
  OpenShop();
  engine::UiComponent* item = Item(UiSkinShopController::ClothesSlot, RoyalGuard);
  ASSERT_NE(item, nullptr);
  // One advertisement of three: the skin stays locked, yet the soldier already wears it while the
  // shop is open.
  WatchFor(item);
  EXPECT_EQ(worn(), "Clothes_RoyalGuard") << "what the advertisement is for";
  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Close"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 5.0f));
  EXPECT_EQ(worn(), inUse) << "still locked: back in the outfit in use";
}

// Presses the buy button twice, first with too little gold and then with enough, and checks the
// balance after each press.
TEST_F(SkinShopWindowsTest, MapSkinsSellForGoldOnlyWhenThePlayerHasEnough) {
  Boot();
  OpenShop();
  ASSERT_TRUE(driver.Click(*shop->ContentSelect->ItemAt(1)));
  // The tab press must move the selection to the map slot, because Item below reads whichever list
  // is visible.
  EXPECT_EQ(shop->MySelectType, UiSkinShopController::MapSlot);
  EXPECT_FALSE(driver.IsShown("Panel_SkinShop/Btn_Help")) << "the map tab has no bonus help";
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  const int price = engine::Service<SkinServices>().GetMapExpend(AutumnValley);
  // The refusal below only makes sense if the player starts with less gold than the price.
  ASSERT_GT(price, data.Gold.Value());
  engine::UiComponent* item = Item(UiSkinShopController::MapSlot, AutumnValley);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetChild("Text_Addition")->Text(), "") << "map skins strengthen no soldier kind";
  // The button shows the shortened form of the price, so the expected text goes through the same
  // helper.
  EXPECT_EQ(item->GetChild("Btn_Buy")->Text(), StringHelper::SetNumToKMB(std::to_string(price)));

  // Serves as the expected balance for the rest of the test: unchanged by the refusal, and the
  // same again after adding the price and paying it.
  const int gold = data.Gold.Value();
  ASSERT_TRUE(driver.Click(*item->GetChild("Btn_Buy")));
  EXPECT_EQ(driver.ReadText("Com_TextTip/Text_Toast"), LanguageHelper::GetLanguage(100204));
  EXPECT_EQ(data.Gold.Value(), gold);
  EXPECT_EQ(State(item), ShowItemMeg::Locked);

  // Adds exactly the price, so the purchase brings the balance back to the starting amount: gold +
  // price - price.
  data.AddGold(price);
  ASSERT_TRUE(driver.Click(*item->GetChild("Btn_Buy")));
  EXPECT_EQ(data.Gold.Value(), gold);
  EXPECT_FALSE(engine::Service<SkinServices>().GetHaveAD(SkinType::Map, AutumnValley));
  EXPECT_EQ(State(item), ShowItemMeg::Owned);
  EXPECT_EQ(data.GetUseSkin(SkinType::Map), 100) << "buying does not put it on";
  // Gives the shop's gold counter time to catch up with the balance before its text is read.
  driver.RunFrames(70);
  EXPECT_EQ(driver.ReadText("Panel_SkinShop/Btn_Gold"), std::to_string(gold));

  ASSERT_TRUE(driver.Click(*item));
  EXPECT_EQ(data.GetUseSkin(SkinType::Map), AutumnValley);
  EXPECT_EQ(data.Gold.Value(), gold) << "paid once";
}

TEST_F(SkinShopWindowsTest, ClickingTheSkinInUseTakesItOffButTheDefaultStaysOn) {
  Boot();
  // Three counted advertisements unlock the skin directly, without playing them. This happens
  // before the shop opens, so the item is owned from its first draw.
  for (int i = 0; i < 3; ++i) engine::Service<SkinServices>().SetADCount(SkinType::Clothes, RoyalGuard);
  OpenShop();
  constexpr int slot = UiSkinShopController::ClothesSlot;
  const int defaultId = engine::Service<SkinServices>().GetDefaultSkinID(SkinType::Clothes);
  engine::UiComponent* guard = Item(slot, RoyalGuard);
  ASSERT_TRUE(driver.Click(*guard));
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes), RoyalGuard);

  // The second press on the same item works as a toggle: the worn skin comes off and the default
  // takes its place.
  ASSERT_TRUE(driver.Click(*guard));
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes), defaultId);
  EXPECT_EQ(State(guard), ShowItemMeg::Owned);
  engine::UiComponent* standard = Item(slot, defaultId);
  EXPECT_EQ(State(standard), ShowItemMeg::InUse);

  // The default has nothing to fall back to, so pressing it while worn must change neither the
  // saved choice nor the item state.
  ASSERT_TRUE(driver.Click(*standard));
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes), defaultId);
  EXPECT_EQ(State(standard), ShowItemMeg::InUse);
}

TEST_F(SkinShopWindowsTest, BonusWindowCountsOwnedClothesAndTheLevelsPerKind) {
  Boot();
  // Unlocks one infantry skin worth +2, the source of both the count of 1 and the infantry bonus
  // checked below.
  for (int i = 0; i < 3; ++i) engine::Service<SkinServices>().SetADCount(SkinType::Clothes, RoyalGuard);
  OpenShop();
  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Help"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_SkinAdd"));
  int now = 0;
  int max = 0;
  engine::Service<SkinServices>().GetRoleSkinNumber(now, max);
  EXPECT_EQ(driver.ReadText("Panel_SkinAdd/Text_Unlocked"),
            LanguageHelper::GetLanguage(100097) + " " + std::to_string(now) + "/" + std::to_string(max));
  // The window text is compared with the service's own numbers, so this pins the count itself;
  // otherwise a wrong count would agree with itself.
  EXPECT_EQ(now, 1);
  EXPECT_EQ(driver.ReadText("Panel_SkinAdd/Infantry/Text_Number"), "(+2)");
  // No cavalry skin is unlocked, so a bonus leaking from one soldier kind to another would show
  // here.
  EXPECT_EQ(driver.ReadText("Panel_SkinAdd/Cavalry/Text_Number"), "(+0)");
  EXPECT_EQ(driver.ReadText("Panel_SkinAdd/Pikeman/Text_Name"), LanguageHelper::GetLanguage(100015));
  ASSERT_TRUE(driver.Click("Panel_SkinAdd/Btn_OK"));
  // The close is waited for, since the window need not be gone in the frame of the click.
  EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_SkinAdd); }));
}

TEST_F(SkinShopWindowsTest, CloseGoesBackToTheMenuAndTheGoldButtonOffersAdvertisementGold) {
  Boot();
  OpenShop();
  EXPECT_EQ(driver.ReadText("Panel_SkinShop/Btn_Gold"),
            std::to_string(engine::Service<PlayerDataServices>().Gold.Value()));
  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Gold"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_GoldReward"));
  // Lets the reward window run for some frames before its close button is pressed.
  driver.RunFrames(30);
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_Close"));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward); }));

  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Close"));
  EXPECT_TRUE(driver.WaitForWindow("Panel_Main"));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_SkinShop));
  // The controller is read after its window has closed, so closing must reset the selection but
  // keep the object alive.
  EXPECT_EQ(shop->MySelectType, UiSkinShopController::NoSlot);
}

// The shop alone over recording ports: guides, the camera and the item states.
class GuidedShop : public ISkinShopPorts {
public:
  // The positions matter to the tests: index 1 is the locked skin 8 and index 2 is the new skin 9,
  // as GetHaveAD and IsNewSkin decide.
  std::vector<ShopSkinRow> rows = {{0, 120000, "icon_clothes_infantry", 0, 0},
                                   {8, 120008, "icon_clothes_royalguard", 0, 2},
                                   {9, 120009, "icon_clothes_ranger", 1, 2}};
  // A test may flip this and adReady while the shop is open; the next call to the port gives the
  // new answer.
  bool cameraAccepts = true;
  bool adReady = false;
  // Targets in the order they were masked, kept as plain pointers that the fixture does not own;
  // they are only compared with nodes of the open shop.
  std::vector<engine::UiNode*> masks;
  std::vector<int> steps;
  int GetSkimCount(int /*slot*/) const override { return static_cast<int>(rows.size()); }
  ShopSkinRow GetSkinConfig(int /*slot*/, int index) const override { return rows[static_cast<size_t>(index)]; }
  bool GetHaveAD(int /*slot*/, int id) const override { return id == 8; }
  bool IsNewSkin(int /*slot*/, int id) const override { return id == 9; }
  bool HaveNewSkin(int slot) const override { return slot == UiSkinShopController::ClothesSlot; }
  bool SetCamera(int /*cameraType*/) override { return cameraAccepts; }
  bool IsHaveAd(const std::string& /*place*/) const override { return adReady; }
  // No guide is ever finished, so the shop has reason to report its steps.
  bool IsGuideOver(int /*guideType*/) const override { return false; }
  bool DoStepGuide(int /*guideType*/, const std::vector<int>& codes) override {
    // Codes of all calls are joined into one flat list, so the last element is the newest step.
    steps.insert(steps.end(), codes.begin(), codes.end());
    return true;
  }
  void ShowMask(engine::UiNode* target, int /*maskType*/) override { masks.push_back(target); }
};

// Opens the shop without starting a game, so the answers come from GuidedShop alone.
class SkinShopAloneTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // Set before the window opens, because the shop reports its first guide step while it is being
    // shown.
    ports = std::make_shared<GuidedShop>();
    UiSkinShopController::SetPorts(ports);
    shop =
        dynamic_cast<UiSkinShopController*>(ui().OpenWindow(UiEnum::Panel_SkinShop, UiLayer::Low, UiPackageEnum::Main));
    driver.RunFrames(2);
  }
  // Shared with the controller, so tests can change its answers and read what it recorded.
  std::shared_ptr<GuidedShop> ports;
  UiSkinShopController* shop = nullptr;
};

TEST_F(SkinShopAloneTest, TheGetSkinGuideMasksTheNewSkinThenTheCloseButtonAndHearsItsSteps) {
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(ports->steps, std::vector<int>{UiSkinShopController::GuideShownStep}) << "reported once shown";
  // Step 6 points at the skin with the new mark, which is id 9 at index 2.
  EventServices::Broadcast<GuideType, int>(CustomEventType::DoGuide, GuideType::GetSkin, 6);
  ASSERT_EQ(ports->masks.size(), 1u);
  EXPECT_EQ(ports->masks[0], shop->VisibleList()->ItemAt(2)) << "the first skin with the new mark";
  EventServices::Broadcast<GuideType, int>(CustomEventType::DoGuide, GuideType::GetSkin, 7);
  // The same step number from another guide must add no mask, so the count stays at two and not
  // three.
  EventServices::Broadcast<GuideType, int>(CustomEventType::DoGuide, GuideType::Intensify, 6);
  ASSERT_EQ(ports->masks.size(), 2u) << "other guides point at nothing here";
  EXPECT_EQ(ports->masks[1], shop->Btn_Close);

  // Pressing the masked skin is what the guide waits for, and it must be the last step reported.
  ASSERT_TRUE(driver.Click(*shop->VisibleList()->ItemAt(2)));
  EXPECT_EQ(ports->steps.back(), UiSkinShopController::GuidePutOnStep);
}

// Closing the shop first asks the camera to move back. A refusal must leave both the window and
// its selected tab alone, and a later press must work normally.
TEST_F(SkinShopAloneTest, TheShopStaysWhileTheCameraRefusesToMoveBack) {
  ports->cameraAccepts = false;
  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Close"));
  driver.RunFrames(2);
  EXPECT_TRUE(ui().IsWindowOpen(UiEnum::Panel_SkinShop));
  EXPECT_EQ(shop->MySelectType, UiSkinShopController::ClothesSlot);
  ports->cameraAccepts = true;
  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Close"));
  driver.RunFrames(2);
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_SkinShop));
  EXPECT_TRUE(ui().IsWindowOpen(UiEnum::Panel_Main));
}

TEST_F(SkinShopAloneTest, TheAdvertisementBadgeFollowsReadinessAndAPressWithoutOneExplains) {
  auto* locked = dynamic_cast<engine::UiComponent*>(shop->VisibleList()->ItemAt(1));
  ASSERT_NE(locked, nullptr);
  auto* button = locked->GetChild<engine::UiButton>("Btn_AD");
  auto* badge = dynamic_cast<engine::UiComponent*>(button->GetChild("Btn_AaMask"))->GetController("HaveAD");
  EXPECT_EQ(badge->SelectedIndex(), 0);
  EXPECT_FALSE(button->Touchable());
  // Works on a copy of the item's data, so clearing the cool-down flag does not alter the shop's
  // own record.
  auto meg = std::make_shared<ShowItemMeg>(*shop->FindItem(8));
  meg->InAD_CD = false;
  // The button takes no touch without an advertisement, so its handler is called directly to reach
  // the explaining toast.
  shop->Btn_ADDown(meg);
  EXPECT_EQ(driver.ReadText("Com_TextTip/Text_Toast"), LanguageHelper::GetLanguage(UiSkinShopController::NoAdToast));

  ports->adReady = true;
  // Here the test itself drives the timer service, one update per frame, and 60 rounds cover the
  // shop's once-a-second check.
  for (int i = 0; i < 60; ++i) {
    engine::Service<TimerService>().Update();
    driver.RunFrames(1);
  }
  EXPECT_EQ(badge->SelectedIndex(), 1) << "checked once a second";
  EXPECT_TRUE(button->Touchable());
}

}  // namespace
}  // namespace siege::test
