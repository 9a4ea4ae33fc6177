// The soldier power-up window and the upgrade offer in a started game: real
// services, shipped tables and layouts, the simulated ad network in the
// shipped (delayed) mode, clicks through the UI tree.
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/PropertyData.h"
#include "src/battle/RoleServices.h"
#include "src/config/ConfigService.h"
#include "src/config/LanguageHelper.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/config/StringHelper.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiUpgradesController.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace siege::test {
namespace {

// Plays the power-up window and its upgrade offer through a running game. A test sets gold, levels
// or the offer straight in the services, clicks buttons through the driver, and then compares the
// services with the texts on screen. Price and FightAt read the config tables, so most expected
// values move with the tables instead of being fixed here. The services are shared by the game and
// the test, which is why values needed for a before-and-after check are read just before the
// click. The guide test swaps the window's ports for a recorder, and must do so before the window
// opens.
constexpr int Kinds = UiPowerUpController::SoldierKinds;

class PowerUpWindowsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    // OpenFromMenu clicks a button of this window, so no test can begin before it is up.
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
    driver.RunFrames(5);
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed click
  // still runs on to GetWindow, and callers that care check the pointer themselves.
  UiPowerUpController* OpenFromMenu() {
    EXPECT_TRUE(driver.Click("Panel_Main/Btn_PowerUp"));
    EXPECT_TRUE(driver.WaitForWindow("Panel_PowerUp"));
    driver.RunFrames(2);
    return engine::Service<UiServices>().GetWindow<UiPowerUpController>(UiEnum::Panel_PowerUp);
  }

  // The level row's offer replaced by [chance, levels] (the shipped rows offer it 30 % of the time).
  static void SetOffer(int chance, int levels) {
    // A reference to the service's own pointer: the assignment at the end is what puts the changed
    // row into play. The row is copied first so that the loaded table stays as it was.
    auto& row = engine::Service<LevelServices>().CurInfoConfig;
    auto copy = std::make_shared<LevelInfoConfig>(*row);
    copy->Upgrades = ConfigList<int>(std::vector<int>{chance, levels});
    row = copy;
  }

  static int Price(int level) {
    // A level's row holds the cost of leaving that level: Price(1) is paid to go from 1 to 2.
    // Callers use 0 at the maximum level instead of asking.
    return engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level)->UpgradeCoins;
  }
  // Picks the key and value columns of one kind from the level's row, so at most one of the
  // branches fills the data. The result comes from the table alone, independent of what the window
  // computed.
  static int FightAt(RoleType kind, int level) {
    auto row = engine::Service<ConfigService>().Get<PlayerRolePropertyConfig>(level);
    PropertyData data;
    if (kind == RoleType::Infantry) data.SetData(BattleServices::GetProperty(row->InfantryKey, row->InfantryValue));
    if (kind == RoleType::Cavalry) data.SetData(BattleServices::GetProperty(row->CavalryKey, row->CavalryValue));
    if (kind == RoleType::Pikeman) data.SetData(BattleServices::GetProperty(row->PikemanKey, row->PikemanValue));
    return data.FightValue;
  }
  // The window shortens large numbers, so expected values go through the same formatting before
  // they are compared.
  static std::string Short(int64_t value) { return StringHelper::SetNumToKMB(std::to_string(value)); }
  // Toast texts on the screen now.
  static std::vector<std::string> Toasts() {
    // A toast has no window id to ask for; it is recognised as a direct child of the root that has
    // a child named Text_Toast. The list is empty when none is up, so comparing it with a
    // one-element list also proves that there is exactly one toast.
    std::vector<std::string> texts;
    engine::UiRoot& root = engine::UiRoot::Instance();
    for (int i = 0; i < root.NumChildren(); ++i) {
      auto* toast = dynamic_cast<engine::UiComponent*>(root.GetChildAt(i));
      if (toast == nullptr) continue;
      if (engine::UiNode* text = toast->GetChild("Text_Toast")) texts.push_back(text->Text());
    }
    return texts;
  }

  engine::UiAutomation driver;
};

TEST_F(PowerUpWindowsTest, ShowsOnePanelPerKindInRoleOrderWithLevelFightValuePriceAndGold) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Four levels on top of the first make 5, so cavalry differs from the other kinds and a panel
  // showing the wrong kind's row would be noticed.
  data.AddRoleLevel(RoleType::Cavalry, 4);
  UiPowerUpController* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->Soldiers.size(), static_cast<size_t>(Kinds));
  const char* icons[] = {"ui://Main/bubingtu", "ui://Main/qibingtu", "ui://Main/maobingtu"};
  for (int i = 0; i < Kinds; ++i) {
    SCOPED_TRACE(i);
    const SoldierCom& panel = *window->Soldiers[static_cast<size_t>(i)];
    const auto kind = static_cast<RoleType>(i);
    const int level = data.GetRoleLevel(kind);
    EXPECT_EQ(panel.Kind(), i);
    EXPECT_EQ(panel.Loader_Icon->Url(), icons[i]);
    EXPECT_EQ(panel.Text_Name->Text(), RoleServices::GetSoldierTypeName(kind));
    EXPECT_EQ(panel.Text_LevelValue->Text(), std::to_string(data.GetRoleCombineLevel(kind)));
    EXPECT_EQ(panel.Text_FightValue->Text(), Short(FightAt(kind, level)));
    EXPECT_EQ(panel.Text_LevelUp->Text(), "+ 1");
    // The gain is the difference between two neighbouring rows: values of 112 and 124 would show
    // as '+ 12'.
    EXPECT_EQ(panel.Text_FightUp->Text(), "+ " + std::to_string(FightAt(kind, level + 1) - FightAt(kind, level)));
    EXPECT_EQ(panel.Btn_PowerUp->Title(), Short(Price(level)));
    // The button carries two texts: its title is the price, and the child Text_Title holds the
    // translated caption.
    EXPECT_EQ(panel.Btn_PowerUp->GetChild("Text_Title")->Text(), LanguageHelper::GetLanguage(100001));
    EXPECT_FALSE(panel.Text_SkinAddition->Visible()) << "no skin bonus for a new player";
  }
  // A literal on purpose: the loop compares the window with the service, and this pins the value
  // itself to 1 + 4.
  EXPECT_EQ(window->Soldiers[1]->Text_LevelValue->Text(), "5");
  EXPECT_EQ(window->Btn_Gold->Title(), Short(data.Gold.Value()));

  ASSERT_TRUE(driver.Click(*window->Btn_Close));
  // The window is given frames to close; the second opening must not start while the first is
  // still up.
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_PowerUp); }));
  window = OpenFromMenu();
  // Under the top shade, beside the gold counter: nothing but the background takes the tap there.
  driver.Press({450.0f, 160.0f});
  // Press and release go to a bare point because the tap is meant for no particular node.
  driver.Release({450.0f, 160.0f});
  EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_PowerUp); }))
      << "a tap on the background closes the window too";
}

TEST_F(PowerUpWindowsTest, BuyingALevelSpendsGoldOnlyWhenAllowedAndEveryPriceRechecks) {
  struct Case {
    const char* name;
    int extraLevels;  // levels the infantry already has above 1; -1 = up to the maximum
    // Added to the price to get the player's gold: with a price of 120, -1 leaves the player 119
    // and 0 leaves exactly enough.
    int goldOverPrice;
    bool bought;
    bool toast;
  };
  // The maximum-level case has gold to spare, yet neither buys nor toasts: the level limit has to
  // be told apart from a lack of gold.
  const std::vector<Case> cases = {
      {"enough gold", 0, 0, true, false},
      {"one coin short", 0, -1, false, true},
      {"enough gold further up", 10, 5, true, false},
      {"at the maximum level", -1, 1000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts a new game per case, so no level or gold carries over. For the first case this comes
    // on top of the SetUp GoogleTest has already run, so SetUp has to stand being called again.
    SetUp();
    // Fetched inside the loop, after SetUp, so that the reference belongs to the game of this
    // case.
    PlayerDataServices& data = engine::Service<PlayerDataServices>();
    const int max = engine::Service<PlayerAIServices>().SoldierMaxLevel;
    // The infantry starts at level 1, so max - 1 more levels reach the maximum: 29 if it is 30.
    data.AddRoleLevel(RoleType::Infantry, c.extraLevels < 0 ? max - 1 : c.extraLevels);
    const int level = data.GetRoleLevel(RoleType::Infantry);
    const int price = level >= max ? 0 : Price(level);
    data.Gold.SetValue(price + c.goldOverPrice);
    const int gold = data.Gold.Value();
    UiPowerUpController* window = OpenFromMenu();
    SoldierCom& infantry = *window->Soldiers[0];
    EXPECT_EQ(infantry.Btn_PowerUp->Title(), Short(price));
    // Index 1 marks a level that can be bought. At the maximum the price is 0 and any gold would
    // cover it, so the level must be tested as well.
    EXPECT_EQ(infantry.HintType->SelectedIndex(), c.goldOverPrice >= 0 && level < max ? 1 : 0);
    // Opened before the click, so that a message logged by the click handler is caught.
    engine::LogCapture log;

    ASSERT_TRUE(driver.Click(*infantry.Btn_PowerUp));
    EXPECT_EQ(data.GetRoleLevel(RoleType::Infantry), c.bought ? level + 1 : level);
    EXPECT_EQ(data.Gold.Value(), c.bought ? gold - price : gold);
    EXPECT_EQ(infantry.Text_LevelValue->Text(), std::to_string(data.GetRoleCombineLevel(RoleType::Infantry)));
    EXPECT_EQ(window->Btn_Gold->Title(), Short(data.Gold.Value())) << "the gold counter follows the spend";
    // The spend can push the other kinds out of reach too: in the first case the gold falls to 0,
    // and each panel has to follow although only the infantry was clicked.
    for (const auto& panel : window->Soldiers) {
      const auto kind = static_cast<RoleType>(panel->Kind());
      const int shown = data.GetRoleLevel(kind) >= max ? 0 : Price(data.GetRoleLevel(kind));
      EXPECT_EQ(panel->Btn_PowerUp->Title(), Short(shown));
      EXPECT_EQ(panel->HintType->SelectedIndex(), data.GetRoleLevel(kind) < max && data.Gold.Value() >= shown ? 1 : 0)
          << "every panel re-checks its price after the spend";
    }
    EXPECT_EQ(Toasts(),
              c.toast ? std::vector<std::string>{LanguageHelper::GetLanguage(100027)} : std::vector<std::string>{});
    // A click at the maximum level is answered by this log message, which says the highest level
    // is reached, and not by a toast.
    EXPECT_EQ(log.Contains("已经达到了最高等级"), c.extraLevels < 0);
    if (c.extraLevels < 0) {
      EXPECT_EQ(infantry.CtrlState->SelectedIndex(), SoldierCom::StateMax);
      EXPECT_EQ(infantry.Text_LevelUp->Text(), "");
      EXPECT_EQ(infantry.Text_FightUp->Text(), "");
    }
    if (c.toast) {
      // Being short of gold starts a sequence: the toast appears, touches are locked at the root,
      // and the gold offer opens as the lock ends. The frames below let it run to its end, since a
      // click made during the lock would not get through.
      EXPECT_FALSE(engine::UiRoot::Instance().Touchable()) << "no touches until the gold offer comes";
      driver.RunFrames(40);
      EXPECT_TRUE(engine::UiRoot::Instance().Touchable());
      ASSERT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward))
          << "the gold offer follows the toast";
      ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_Close"));
      ASSERT_TRUE(
          driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward); }));
    }
    ASSERT_TRUE(driver.Click(*window->Btn_Close));
    EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_PowerUp); }))
        << "the window stays usable";
    // Ends this case's game before the next SetUp. An assertion that fails inside the loop returns
    // before this line and leaves the clean-up to the TearDown that GoogleTest calls.
    TearDown();
  }
}

TEST_F(PowerUpWindowsTest, OfferFollowsOnlyAPaidLevelOfTheOfferedKindAndTheAdvertisementGrantsTheAdvertisedLevels) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // A chance of 100 takes the dice out of the test, so whether the offer appears depends only on
  // the kind and on the paid level.
  SetOffer(100, 3);
  data.Gold.SetValue(10000);
  // Type 0 is infantry, the kind on offer at the start; the checks further down rely on it.
  ASSERT_EQ(data.CurUpGradesType.Value(), 0);
  UiPowerUpController* window = OpenFromMenu();
  ASSERT_TRUE(driver.Click(*window->Soldiers[1]->Btn_PowerUp));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades)) << "cavalry is not the offered kind";

  // The advertisement network loads with a delay. Waiting here lets the offer open with an
  // advertisement ready, which the ADMask check below expects.
  ASSERT_TRUE(driver.WaitUntil([] { return UiPowerUpController::Ports().IsHaveAd("Upgrades"); }, 8.0f));
  ASSERT_TRUE(driver.Click(*window->Soldiers[0]->Btn_PowerUp));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Upgrades"));
  driver.RunFrames(30);
  auto* offer = engine::Service<UiServices>().GetWindow<UiUpgradesController>(UiEnum::Panel_Upgrades);
  EXPECT_TRUE(offer->IsModal());
  EXPECT_EQ(offer->type->SelectedIndex(), 0);
  EXPECT_EQ(offer->Text_UpgradesLv->Text(), "Lv+3");
  EXPECT_EQ(offer->Text_Des->Text(), fmt::format(fmt::runtime(LanguageHelper::GetLanguage(100092)), 3));
  EXPECT_EQ(offer->ADMask->SelectedIndex(), 1);
  EXPECT_EQ(data.GetRoleLevel(RoleType::Infantry), 2) << "the paid level";
  // Read before the advertisement is watched, so the later check sees the gain of one whatever the
  // rate was.
  const int taskRate = data.ADTaskSaveData.Value().CurRate;

  ASSERT_TRUE(driver.Click(*offer->Btn_AdGetReward));
  // Two waits, since the advertisement first has to appear and then to end; waiting only for a
  // hidden overlay would succeed at once, before it was shown.
  ASSERT_TRUE(driver.WaitUntil([] { return engine::Service<engine::AdNetwork>().Overlay().Visible(); }, 16.0f));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<engine::AdNetwork>().Overlay().Visible(); }, 7.0f));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades); }));
  // The paid level counts towards the advertised three: 1 + 1 paid = 2, then the reward adds two
  // more to reach 4, not 5.
  EXPECT_EQ(data.GetRoleLevel(RoleType::Infantry), 4) << "with the paid level the kind gained the advertised 3";
  EXPECT_EQ(window->Soldiers[0]->Text_LevelValue->Text(), "4") << "the power-up window refreshed";
  // The count stands at 5 while an offer is untaken, as the next test shows; taking one uses up
  // one.
  EXPECT_EQ(data.UpgradesCount.Value().at(RoleType::Infantry), 4);
  EXPECT_EQ(data.CurUpGradesType.Value(), 1);
  EXPECT_EQ(data.ADTaskSaveData.Value().CurRate, taskRate + 1) << "the watched advertisement counts for the task";

  driver.RunFrames(30);
  // The infantry buys another level and gets no offer, although the chance is still 100; the
  // cavalry purchase below then gets it at once.
  ASSERT_TRUE(driver.Click(*window->Soldiers[0]->Btn_PowerUp));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades)) << "the offer moved on to cavalry";
  ASSERT_TRUE(driver.Click(*window->Soldiers[1]->Btn_PowerUp));
  EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades));
}

TEST_F(PowerUpWindowsTest, OfferWithoutAReadyAdvertisementCannotBeTakenAndClosesFreely) {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  SetOffer(100, 3);
  data.Gold.SetValue(10000);
  UiPowerUpController* window = OpenFromMenu();
  // Must come before any long wait: a few seconds later an advertisement would be loaded and the
  // case under test gone.
  ASSERT_FALSE(UiPowerUpController::Ports().IsHaveAd("Upgrades")) << "nothing is preloaded in the first seconds";
  ASSERT_TRUE(driver.Click(*window->Soldiers[0]->Btn_PowerUp));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Upgrades"));
  driver.RunFrames(30);
  auto* offer = engine::Service<UiServices>().GetWindow<UiUpgradesController>(UiEnum::Panel_Upgrades);
  EXPECT_EQ(offer->ADMask->SelectedIndex(), 0);
  EXPECT_FALSE(offer->Btn_AdGetReward->Touchable());
  // Called directly because the button refuses touches; this shows that the handler also checks
  // readiness itself and answers with a toast, granting nothing.
  offer->OnClickBtn_AdGetReward();
  EXPECT_EQ(Toasts(), std::vector<std::string>{LanguageHelper::GetLanguage(100055)});
  EXPECT_EQ(data.GetRoleLevel(RoleType::Infantry), 2);
  ASSERT_TRUE(driver.WaitUntil([] { return UiPowerUpController::Ports().IsHaveAd("Upgrades"); }, 8.0f));
  // The badge is refreshed once a second, so it may lag behind the readiness just seen; at 60
  // frames a second, 65 frames are a little more than one refresh.
  driver.RunFrames(65);
  EXPECT_EQ(offer->ADMask->SelectedIndex(), 1) << "the badge follows readiness once a second";
  EXPECT_TRUE(offer->Btn_AdGetReward->Touchable());
  ASSERT_TRUE(driver.Click(*offer->Btn_Close));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades); }));
  EXPECT_EQ(data.GetRoleLevel(RoleType::Infantry), 2);
  EXPECT_EQ(data.UpgradesCount.Value().at(RoleType::Infantry), 5) << "an offer left untaken costs nothing";
  // Closing the offer also leaves the turn where it was: infantry stays the offered kind.
  EXPECT_EQ(data.CurUpGradesType.Value(), 0);
}

TEST_F(PowerUpWindowsTest, DefeatSendsThePlayerToThePowerUpWindowOnceTheMenuIsBack) {
  // A returning player: for a new one the menu's first task after the battle is the next tutorial.
  GuideService& guides = engine::Service<GuideService>();
  guides.InGuide = false;
  guides.MyGuideType = GuideType::Null;
  for (GuideType type : {GuideType::FirstGame, GuideType::TwoGame, GuideType::Intensify, GuideType::UnitMeg,
                         GuideType::GetSkin, GuideType::Evaluate}) {
    // With each of these guides on record as done, no tutorial takes the menu's first slot after
    // the battle.
    guides.Record[type] = true;
  }
  ASSERT_TRUE(driver.Click("Panel_Main/Com_Start/Btn_Start"));
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
  // The towers are handed over only once the battle is running, not while it is still paused at
  // the start.
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<BattleServices>().IsPause(); }, 5.0f));
  // Loses the battle without playing it: each tower not yet in group Two is moved there, which
  // leaves the player's side with none.
  for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
    if (!tower->IsGroup(GroupType::Two)) tower->OnChangeGroupType(GroupType::Two);
  }
  // The result window has this name after a defeat as well.
  ASSERT_TRUE(driver.WaitForWindow("Panel_Victor"));
  driver.RunFrames(40);
  ASSERT_TRUE(driver.Click("Panel_Victor/Btn_PowerUp"));
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Main); }, 30));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 10.0f));
  EXPECT_TRUE(driver.WaitForWindow("Panel_PowerUp", 2.0f)) << "the back-to-menu task opens it after the defeat";
  driver.RunFrames(120);
  auto* window = engine::Service<UiServices>().GetWindow<UiPowerUpController>(UiEnum::Panel_PowerUp);
  ASSERT_NE(window, nullptr);
  // Read after the battle and the return to the menu, so gold gained on the way does not upset the
  // price check.
  const int gold = engine::Service<PlayerDataServices>().Gold.Value();
  ASSERT_TRUE(driver.Click(*window->Soldiers[2]->Btn_PowerUp));
  // The pikemen were never raised in this test, so the purchase takes them from level 1 to 2 at
  // Price(1).
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetRoleLevel(RoleType::Pikeman), 2) << "the window takes touches";
  EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), gold - Price(1));
}

// The Intensify guide's hooks, with ports that accept every step report.
class GuidePorts : public IPowerUpPorts {
public:
  // No guide counts as finished, so the window has a reason to report its steps.
  bool IsGuideOver(int /*guideType*/) const override { return false; }
  bool DoStepGuide(int guideType, const std::vector<int>& stepCodes) override {
    // Only the first step code is kept, so the list must not be empty. Returning true tells the
    // window that the report was taken.
    reports.push_back({guideType, stepCodes.front()});
    return true;
  }
  void ShowMask(engine::UiNode* target, int maskType) override { masks.push_back({target, maskType}); }
  std::vector<std::pair<int, int>> reports;
  // Bare pointers to nodes of the open window, recorded for comparing identity; the test compares
  // them before it closes the window.
  std::vector<std::pair<engine::UiNode*, int>> masks;
};

TEST_F(PowerUpWindowsTest, IntensifyGuideIsToldOfTheFirstShowAndCloseAndPointsAtItsButtons) {
  auto ports = std::make_shared<GuidePorts>();
  // Set before the window opens, since its first show is already one of the reports to be
  // recorded.
  UiPowerUpController::SetPorts(ports);
  UiPowerUpController* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  driver.RunFrames(2);
  // Four calls, but only two masks are expected, in this order: the first panel's buy button, then
  // the close button. The remaining calls must leave nothing behind.
  window->DoGuide(UiPowerUpController::GuideIntensify, 1);
  window->DoGuide(UiPowerUpController::GuideIntensify, 3);
  window->DoGuide(UiPowerUpController::GuideIntensify, 4);
  window->DoGuide(1, 1);
  const std::vector<std::pair<engine::UiNode*, int>> masks = {
      {window->Soldiers[0]->Btn_PowerUp, UiPowerUpController::MaskBox},
      {window->Btn_Close, UiPowerUpController::MaskBox}};
  EXPECT_EQ(ports->masks, masks);
  ASSERT_TRUE(driver.Click(*window->Btn_Close));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_PowerUp); }));
  // A second show and close with the same ports must add nothing, so the list still ends with the
  // two reports of the first round, steps 2 and 5.
  OpenFromMenu();
  ASSERT_TRUE(driver.Click(*window->Btn_Close));
  const std::vector<std::pair<int, int>> reports = {{UiPowerUpController::GuideIntensify, 2},
                                                    {UiPowerUpController::GuideIntensify, 5}};
  EXPECT_EQ(ports->reports, reports) << "each report unhooks itself once the guide takes it";
}

}  // namespace
}  // namespace siege::test
