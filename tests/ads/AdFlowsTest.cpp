// Every rewarded-advertisement flow of the windows, end to end in a started
// game: shipped tables and build settings, the simulated network with its
// delays, real windows and touches. Each outcome (watched, closed early, the
// wait timing out, nothing filled) must grant exactly what the window
// promised, count the advertisement task only when watched, and leave the
// UI taking touches.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "src/ads/AdBase.h"
#include "src/ads/NetworkAdController.h"
#include "src/ads/SDKHelper.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelServices.h"
#include "src/config/LevelInfoConfig.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/BattleDialogPorts.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiUpgradesController.h"
#include "src/ui/UiVictorController.h"

#include <string>
#include <vector>

namespace siege::test {
namespace {

enum class Outcome { Watched, ClosedEarly, TimedOut, NoFill };

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Watched: return "watched";
    case Outcome::ClosedEarly: return "closed early";
    case Outcome::TimedOut: return "wait timed out";
    case Outcome::NoFill: return "no fill";
  }
  return "";
}

// The rewarded placements of the shipped unit table.
const std::vector<std::string> RewardedPlacements = {"rewarded_high", "rewarded_main", "rewarded_backup"};

class AdFlowsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
    // A returning player: no tutorial hides buttons or holds the battle.
    GuideService& guides = engine::Service<GuideService>();
    guides.InGuide = false;
    guides.MyGuideType = GuideType::Null;
    for (GuideType type : {GuideType::FirstGame, GuideType::TwoGame, GuideType::Intensify, GuideType::UnitMeg,
                           GuideType::GetSkin, GuideType::Evaluate}) {
      guides.Record[type] = true;
    }
    engine::Service<BattleServices>().SetShowBtn_Pause(true);
    dialogs = std::make_shared<WatchedDialogPorts>();
    UiVictorController::SetPorts(dialogs);
  }

  // The real dialog ports, noting the revival boost as it is switched (the restart clears it again).
  class WatchedDialogPorts : public BattleDialogPorts {
  public:
    void SetInGamePlayAD(bool value) override {
      revived.push_back(value);
      BattleDialogPorts::SetInGamePlayAD(value);
    }
    std::vector<bool> revived;
  };
  std::shared_ptr<WatchedDialogPorts> dialogs;

  // Gold given behind the menu's back, shown at once so that no count-up holds the touches.
  static void GiveGold(int gold) {
    engine::Service<PlayerDataServices>().Gold.SetValue(gold);
    if (auto* menu = engine::Service<UiServices>().GetWindow<UiMainController>(UiEnum::Panel_Main)) menu->SetGoldNub();
  }

  static engine::AdNetworkOverlay& Overlay() { return engine::Service<engine::AdNetwork>().Overlay(); }
  static int TaskRate() { return engine::Service<PlayerDataServices>().ADTaskSaveData.Value().CurRate; }

  bool WaitReady(const std::string& place) {
    return driver.WaitUntil([&place] { return engine::Service<SDKHelper>().IsHaveAd(place); }, 8.0f);
  }

  // From now on the network fills nothing.
  static void StopFilling() {
    engine::AdNetworkSettings settings = engine::Service<engine::AdNetwork>().Settings();
    settings.FillRate = 0.0;
    engine::Service<engine::AdNetwork>().Configure(settings);
  }

  // Before the press: the network will fill no more loads (the ready ads stay ready for the badge).
  static void Prepare(Outcome outcome) {
    if (outcome == Outcome::TimedOut) StopFilling();
  }

  // The ads that were ready when the button was pressed expire during the wait.
  static void ExpireReadyAds() {
    NetworkAdController& network = engine::Service<NetworkAdController>();
    for (const std::string& placement : RewardedPlacements) {
      if (AdBase* loader = network.FindLoader(NetworkAdController::RewardedType, placement)) loader->IsReady = false;
    }
    if (AdBase* loader = network.FindLoader(NetworkAdController::InterstitialType, "interstitial_main")) {
      loader->IsReady = false;
    }
  }

  // After the press: plays the advertisement to the outcome and lets the windows' short locks run out.
  void Play(Outcome outcome) {
    switch (outcome) {
      case Outcome::Watched:
        ASSERT_TRUE(driver.WaitUntil([] { return Overlay().Visible(); }, 16.0f));
        ASSERT_TRUE(driver.WaitUntil([] { return !Overlay().Visible(); }, 7.0f));
        break;
      case Outcome::ClosedEarly:
        ASSERT_TRUE(driver.WaitUntil([] { return Overlay().Visible(); }, 16.0f));
        driver.RunFrames(60);
        // The viewer's own tap, made while the calling window holds the UI's touches.
        ASSERT_TRUE(ClickReaches(
            dynamic_cast<engine::UiButton*>(engine::UiAutomation::Find("Panel_Advertisement/Com_Card/Btn_CloseAd"))));
        ASSERT_FALSE(Overlay().Visible());
        break;
      case Outcome::TimedOut:
        ExpireReadyAds();
        driver.RunFrames(16 * 60);
        EXPECT_FALSE(Overlay().Visible());
        break;
      case Outcome::NoFill: driver.RunFrames(16 * 60); break;
    }
    driver.RunFrames(80);
  }

  // Whether a real tap on the button reaches its click handlers.
  bool ClickReaches(engine::UiButton* button) {
    if (button == nullptr) return false;
    // The advertisement's close button goes with its overlay when the tap lands.
    const std::shared_ptr<engine::UiNode> keep = button->shared_from_this();
    int clicks = 0;
    engine::UiNode::TouchEvent::Listener counter([&clicks](engine::UiEventContext&) { ++clicks; });
    button->onClick.Add(counter);
    driver.Click(*button);
    button->onClick.Remove(counter);
    return clicks == 1;
  }

  static bool UiTakesTouches() {
    return engine::UiRoot::Instance().Touchable() &&
           !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_LoadingMask);
  }

  // As a player starts: the menu's start button, which also closes the menu.
  void EnterBattle() {
    ASSERT_TRUE(driver.Click("Panel_Main/Com_Start/Btn_Start"));
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
    ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<BattleServices>().IsPause(); }, 5.0f));
  }
  static void GiveAllTowersTo(GroupType side) {
    for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
      if (!tower->IsGroup(side)) tower->OnChangeGroupType(side);
    }
  }
  UiVictorController* WaitForResult() {
    EXPECT_TRUE(driver.WaitForWindow("Panel_Victor"));
    driver.RunFrames(40);
    return engine::Service<UiServices>().GetWindow<UiVictorController>(UiEnum::Panel_Victor);
  }

  engine::UiAutomation driver;
};

const std::vector<Outcome> WindowOutcomes = {Outcome::Watched, Outcome::ClosedEarly, Outcome::TimedOut};

TEST_F(AdFlowsTest, StartWithAdvertisementBoostsAndStartsOnlyWhenWatched) {
  for (Outcome outcome : WindowOutcomes) {
    SCOPED_TRACE(Name(outcome));
    SetUp();
    auto* menu = engine::Service<UiServices>().GetWindow<UiMainController>(UiEnum::Panel_Main);
    driver.RunFrames(70);
    EXPECT_EQ(menu->ADMask->SelectedIndex(), 0) << "nothing is loaded before the first preload";
    EXPECT_FALSE(menu->Btn_AdStart->Touchable());
    ASSERT_TRUE(WaitReady("StartGame"));
    driver.RunFrames(70);
    EXPECT_EQ(menu->ADMask->SelectedIndex(), 1) << "the badge follows readiness";
    ASSERT_TRUE(menu->Btn_AdStart->Touchable());
    const int rate = TaskRate();

    Prepare(outcome);
    ASSERT_TRUE(ClickReaches(menu->Btn_AdStart));
    Play(outcome);
    const bool watched = outcome == Outcome::Watched;
    EXPECT_EQ(TaskRate(), rate + (watched ? 1 : 0));
    EXPECT_TRUE(UiTakesTouches());
    if (watched) {
      EXPECT_TRUE(engine::Service<BattleServices>().IsADStart()) << "the production boost is on";
      ASSERT_TRUE(
          BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
      ASSERT_TRUE(driver.WaitUntil([] { return engine::UiAutomation::IsShown("Panel_Battle/Btn_Pause"); }, 5.0f));
      EXPECT_TRUE(ClickReaches(dynamic_cast<engine::UiButton*>(engine::UiAutomation::Find("Panel_Battle/Btn_Pause"))));
    } else {
      EXPECT_FALSE(engine::Service<BattleServices>().IsADStart());
      EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main))
          << "no start without the advertisement";
      EXPECT_TRUE(ClickReaches(menu->Btn_PowerUp));
      EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_PowerUp));
    }
    TearDown();
  }
}

// The reported fault: a time-out of the double-reward wait left the whole UI without touches.
TEST_F(AdFlowsTest, DoubleVictoryPaysTheExtraOnlyWhenWatchedAndAlwaysHandsTheUiBack) {
  for (Outcome outcome : WindowOutcomes) {
    SCOPED_TRACE(Name(outcome));
    SetUp();
    EnterBattle();
    PlayerDataServices& data = engine::Service<PlayerDataServices>();
    const int gold = data.Gold.Value();
    const int coins = engine::Service<LevelServices>().CurInfoConfig->Coins;
    ASSERT_TRUE(WaitReady("DoubleVictory"));
    GiveAllTowersTo(GroupType::One);
    UiVictorController* window = WaitForResult();
    ASSERT_TRUE(driver.WaitUntil([&] { return window->startRaffle; }, 3.0f));
    EXPECT_EQ(window->ADMask->SelectedIndex(), 1);
    ASSERT_TRUE(window->Btn_GetAdReward->Touchable());
    const int rate = TaskRate();

    Prepare(outcome);
    ASSERT_TRUE(ClickReaches(window->Btn_GetAdReward));
    const int multiple = window->GetRewardMultiple();
    Play(outcome);
    const bool watched = outcome == Outcome::Watched;
    EXPECT_EQ(data.Gold.Value(), gold + coins + (watched ? coins * (multiple - 1) : 0))
        << "the level's coins, and the multiplied extra only when watched";
    EXPECT_EQ(TaskRate(), rate + (watched ? 1 : 0));
    EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor)) << "the window closes in every case";
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Main); }, 30));
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 10.0f));
    // The menu counts the won gold up for a second without touches, then hands them back.
    driver.RunFrames(150);
    EXPECT_TRUE(UiTakesTouches());
    auto* menu = engine::Service<UiServices>().GetWindow<UiMainController>(UiEnum::Panel_Main);
    EXPECT_TRUE(ClickReaches(menu->Btn_PowerUp)) << "the menu after the result takes touches";
    TearDown();
  }
}

TEST_F(AdFlowsTest, RevivalRestartsBoostedOnlyWhenWatchedAndTheDefeatStaysUsableOtherwise) {
  for (Outcome outcome : WindowOutcomes) {
    SCOPED_TRACE(Name(outcome));
    SetUp();
    EnterBattle();
    const int level = engine::Service<PlayerDataServices>().NowLevelId.Value();
    ASSERT_TRUE(WaitReady("Resurgence"));
    GiveAllTowersTo(GroupType::Two);
    UiVictorController* window = WaitForResult();
    EXPECT_EQ(window->ADMask->SelectedIndex(), 1);
    ASSERT_TRUE(window->Btn_Resurgence->Touchable());
    const int rate = TaskRate();

    Prepare(outcome);
    ASSERT_TRUE(ClickReaches(window->Btn_Resurgence));
    Play(outcome);
    const bool watched = outcome == Outcome::Watched;
    EXPECT_EQ(TaskRate(), rate + (watched ? 1 : 0));
    EXPECT_EQ(engine::Service<PlayerDataServices>().NowLevelId.Value(), level);
    EXPECT_TRUE(UiTakesTouches());
    EXPECT_EQ(dialogs->revived, watched ? std::vector<bool>{true} : std::vector<bool>{});
    if (watched) {
      EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor));
      EXPECT_FALSE(engine::Service<BuildServices>().FindGroupBuildAi(GroupType::One).empty()) << "the level restarted";
      EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
    } else {
      EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor)) << "the defeat stays";
      EXPECT_TRUE(ClickReaches(window->Btn_ReStart));
      EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor); }));
    }
    TearDown();
  }
}

TEST_F(AdFlowsTest, UpgradeOfferGrantsTheLevelsOnlyWhenWatchedAndStaysClosable) {
  for (Outcome outcome : WindowOutcomes) {
    SCOPED_TRACE(Name(outcome));
    SetUp();
    PlayerDataServices& data = engine::Service<PlayerDataServices>();
    auto& row = engine::Service<LevelServices>().CurInfoConfig;
    auto always = std::make_shared<LevelInfoConfig>(*row);
    always->Upgrades = ConfigList<int>(std::vector<int>{100, 3});
    row = always;
    GiveGold(10000);
    ASSERT_TRUE(WaitReady("Upgrades"));
    ASSERT_TRUE(driver.Click("Panel_Main/Btn_PowerUp"));
    ASSERT_TRUE(driver.WaitForWindow("Panel_PowerUp"));
    auto* powerUp = engine::Service<UiServices>().GetWindow<UiPowerUpController>(UiEnum::Panel_PowerUp);
    ASSERT_TRUE(ClickReaches(powerUp->Soldiers[0]->Btn_PowerUp));
    ASSERT_TRUE(driver.WaitForWindow("Panel_Upgrades"));
    driver.RunFrames(30);
    auto* offer = engine::Service<UiServices>().GetWindow<UiUpgradesController>(UiEnum::Panel_Upgrades);
    EXPECT_EQ(offer->ADMask->SelectedIndex(), 1);
    const int rate = TaskRate();

    Prepare(outcome);
    ASSERT_TRUE(ClickReaches(offer->Btn_AdGetReward));
    Play(outcome);
    const bool watched = outcome == Outcome::Watched;
    EXPECT_EQ(data.GetRoleLevel(RoleType::Infantry), watched ? 4 : 2);
    EXPECT_EQ(data.UpgradesCount.Value().at(RoleType::Infantry), watched ? 4 : 5);
    EXPECT_EQ(data.CurUpGradesType.Value(), watched ? 1 : 0);
    EXPECT_EQ(TaskRate(), rate + (watched ? 1 : 0));
    EXPECT_TRUE(UiTakesTouches());
    EXPECT_EQ(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades), !watched);
    if (!watched) {
      EXPECT_TRUE(ClickReaches(offer->Btn_Close));
      EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Upgrades); }));
    }
    driver.RunFrames(30);
    EXPECT_TRUE(ClickReaches(powerUp->Btn_Close)) << "the power-up window under the offer takes touches";
    TearDown();
  }
}

// Every place the windows use, each way its advertisement can end: the caller hears once, the
// mask and the modal layer are gone, and a plain button of the open window takes a tap. The
// places whose windows live elsewhere are asked through the facade as their windows do: touches
// off while the advertisement runs, back on when it answers.
class AdFlowsOutcomeTest : public AdFlowsTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(AdFlowsOutcomeTest, NoPlaceLeavesTheUiUntouchable) {
  const Outcome outcome = GetParam();
  const std::vector<std::string> places = {"StartGame", "DoubleVictory", "Resurgence",        "Upgrades", "BuySkin",
                                           "BuyMap",    "BuyCoin",       "VictorTenfoldGold", "Screen"};
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    SetUp();
    if (outcome == Outcome::NoFill) StopFilling();
    const bool interstitial = place == SDKHelper::InterstitialScene;
    if (outcome != Outcome::NoFill) {
      ASSERT_TRUE(WaitReady(place));
    }
    const int rate = TaskRate();
    std::vector<bool> results;

    Prepare(outcome);
    // An interstitial that is ready shows at once, so it has to be gone before the call to time out.
    if (outcome == Outcome::TimedOut) ExpireReadyAds();
    engine::UiRoot::Instance().SetTouchable(false);
    engine::Service<SDKHelper>().ShowAd(place, [&results](bool success) {
      results.push_back(success);
      engine::UiRoot::Instance().SetTouchable(true);
    });
    // An interstitial closed by the viewer counts as shown.
    const bool success = outcome == Outcome::Watched || (outcome == Outcome::ClosedEarly && interstitial);
    Play(outcome);

    EXPECT_EQ(results, std::vector<bool>{success});
    EXPECT_EQ(TaskRate(), rate + (success && !interstitial ? 1 : 0));
    EXPECT_TRUE(UiTakesTouches());
    auto* menu = engine::Service<UiServices>().GetWindow<UiMainController>(UiEnum::Panel_Main);
    EXPECT_TRUE(ClickReaches(menu->Btn_PowerUp));
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdFlowsOutcomeTest,
                         ::testing::Values(Outcome::Watched, Outcome::ClosedEarly, Outcome::TimedOut, Outcome::NoFill),
                         [](const ::testing::TestParamInfo<Outcome>& testCase) {
                           switch (testCase.param) {
                             case Outcome::Watched: return std::string("Watched");
                             case Outcome::ClosedEarly: return std::string("ClosedEarly");
                             case Outcome::TimedOut: return std::string("TimedOut");
                             case Outcome::NoFill: return std::string("NoFill");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace siege::test
