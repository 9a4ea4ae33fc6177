// The battle's result and pause windows in a started game: real services,
// real layouts, clicks through the UI tree. Only the advertisement facade is
// replaced where a test needs an advertisement to be ready or to fail.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/ReplayRecorder.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/BattleDialogPorts.h"
#include "src/shell/GameController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiVictorController.h"

#include <algorithm>
#include <string>

namespace siege::test {
namespace {

// Every advertisement is ready; showing one reports `succeeds` at once.
class ReadyAds : public BattleDialogPorts {
public:
  bool IsHaveAd(const std::string& /*place*/) const override { return true; }
  // The place is recorded before the callback, and the callback runs inside this call, so the
  // outcome has already reached the window when ShowAd returns. No frame has to pass for an
  // answer.
  void ShowAd(const std::string& place, std::function<void(bool)> done) override {
    shown.push_back(place);
    done(succeeds);
  }
  // False by default, so a test that changes nothing gets an advertisement that is shown but earns
  // no reward.
  bool succeeds = false;
  std::vector<std::string> shown;
};

// Takes the "watch again" click instead of opening a second window.
class WatchingPorts : public BattleDialogPorts {
public:
  // The recorder's last path is read at the moment of the click, so the stored entry names the
  // battle that had just been recorded then. The number of entries is the number of clicks that
  // arrived.
  void WatchReplay() override { watched.push_back(engine::Service<ReplayRecorder>().LastPath()); }
  std::vector<std::string> watched;
};

// Each test starts a real battle with EnterBattle, forces an outcome by handing over the towers or
// opens a window, then clicks by UI path and checks the services behind it.
class BattleDialogsTest : public GameTest {
protected:
  // Starts the game, settles the guides, loads the battle and returns once the scene is Battle and
  // no pause holds it. With pastFirstTutorial the first guide is also recorded as done and the
  // pause button is switched on, which the tests that click that button need.
  void EnterBattle(bool pastFirstTutorial = false) {
    AutoplayLauncher::StartGame();
    if (pastFirstTutorial) {
      GuideService& guides = engine::Service<GuideService>();
      guides.InGuide = false;
      guides.MyGuideType = GuideType::Null;
      guides.Record[GuideType::FirstGame] = true;
      engine::Service<BattleServices>().SetShowBtn_Pause(true);
    }
    // The first level's tutorial would hold the battle at its first help page.
    engine::Service<GuideService>().SkipAllGuides();
    // The guides must be settled before this call, because the level starts from the state they
    // are in.
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
    // Reaching the scene is not enough: the battle may still be paused then, and the tests need it
    // running before they change towers or look at pause codes.
    ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<BattleServices>().IsPause(); }, 5.0f));
  }
  // Hands every tower to `side`; the level flow decides the battle after the change.
  static void GiveAllTowersTo(GroupType side) {
    // Towers already on the side are left alone, so only real changes of owner are reported to
    // them. Group One is the player, so giving everything to One wins and giving it to Two loses.
    for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
      if (!tower->IsGroup(side)) tower->OnChangeGroupType(side);
    }
  }
  // Looks for one particular holder of the pause. IsPause alone would not tell which window asked
  // for it.
  static bool Has(const std::string& code) {
    const auto& codes = engine::Service<BattleServices>().PauseCode;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
  // Enough frames for a window to scale in and take touches.
  static constexpr int ShowFrames = 30;
  engine::UiAutomation driver;
};

TEST_F(BattleDialogsTest, WonBattleShowsTheResultAndContinuePaysAndReturnsToTheMenuOnTheNextLevel) {
  EnterBattle();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Level, gold, reward and next level are all read before the victory, since continuing changes
  // the player's data. The next level has to differ from this one, or the later check could not
  // tell an advance from standing still.
  const int level = data.NowLevelId.Value();
  const int gold = data.Gold.Value();
  const int coins = engine::Service<LevelServices>().CurInfoConfig->Coins;
  const int next = engine::Service<LevelServices>().GetNextLevelId();
  ASSERT_NE(next, level);
  GiveAllTowersTo(GroupType::One);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Victor"));
  driver.RunFrames(ShowFrames);
  EXPECT_TRUE(Has(UiVictorController::PauseCode)) << "the battle waits while the result shows";
  auto* window = engine::Service<UiServices>().GetWindow<UiVictorController>(UiEnum::Panel_Victor);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->victor->SelectedIndex(), 0) << "the victory page";
  ASSERT_TRUE(driver.WaitUntil([&] { return window->startRaffle; })) << "the arrow starts after the page shows";
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_Victor/Com_Item/Text_Number"), "X " + std::to_string(coins));

  // The back button is not there from the first frame of the result, so the click waits until it
  // is shown.
  ASSERT_TRUE(driver.WaitUntil([&] { return engine::UiAutomation::IsShown("Panel_Victor/Btn_Back"); }));
  ASSERT_TRUE(driver.Click("Panel_Victor/Btn_Back"));
  // Checked right after the click and again in the menu. With 100 gold and a reward of 50 both
  // checks expect 150; a second payment during the scene change would make the later one 200.
  EXPECT_EQ(data.Gold.Value(), gold + coins);
  EXPECT_EQ(data.NowLevelId.Value(), next);
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Main); }, 30));
  EXPECT_TRUE(driver.WaitForWindow("Panel_Main", 10.0f));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle));
  EXPECT_EQ(data.Gold.Value(), gold + coins) << "paid once";
}

TEST_F(BattleDialogsTest, LostBattleShowsTheDefeatAndRestartRebuildsTheLevel) {
  EnterBattle();
  const int level = engine::Service<PlayerDataServices>().NowLevelId.Value();
  GiveAllTowersTo(GroupType::Two);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Victor"));
  driver.RunFrames(ShowFrames);
  auto* window = engine::Service<UiServices>().GetWindow<UiVictorController>(UiEnum::Panel_Victor);
  EXPECT_EQ(window->victor->SelectedIndex(), 1) << "the defeat page";
  const auto tips = engine::Service<ConfigService>().Get<LevelInfoConfig>(level)->LostTips.Vector();
  ASSERT_FALSE(tips.empty());
  // The tip value is the index into this list, so 0 expects the first picture and 2 the last. Only
  // the first entry of LostTips is compared, and it must stay within 0 to 2.
  const char* icons[] = {"ui://Main/bubing1", "ui://Main/qibing1", "ui://Main/qiangbing1"};
  EXPECT_EQ(window->Loader_Role->Url(), icons[tips.front()]) << "the tip follows the level's LostTips";

  ASSERT_TRUE(driver.Click("Panel_Victor/Btn_ReStart"));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor); }));
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
  // The rebuilt level has as many towers as its start data lists, so neither leftovers of the lost
  // battle nor missing towers pass.
  EXPECT_EQ(engine::Service<BuildServices>().AllBuild().size(),
            engine::Service<LevelServices>().CurLevelConfig().BuildStartDatas.size());
  // Every tower went to group Two above, so a tower of group One can only come from the rebuild.
  EXPECT_FALSE(engine::Service<BuildServices>().FindGroupBuildAi(GroupType::One).empty())
      << "the player has towers again";
  EXPECT_FALSE(engine::Service<LevelServices>().Decided);
  EXPECT_EQ(engine::Service<PlayerDataServices>().NowLevelId.Value(), level) << "a loss does not advance";
}

TEST_F(BattleDialogsTest, BothResultPagesOfferTheBattleJustPlayedAgain) {
  for (GroupType winner : {GroupType::One, GroupType::Two}) {
    SCOPED_TRACE(winner == GroupType::One ? "victory" : "defeat");
    EnterBattle();
    auto ports = std::make_shared<WatchingPorts>();
    // The test keeps its own shared pointer to the ports, so it can read what they recorded after
    // the window has used them.
    UiVictorController::SetPorts(ports);
    GiveAllTowersTo(winner);
    ASSERT_TRUE(driver.WaitForWindow("Panel_Victor"));
    driver.RunFrames(ShowFrames);
    ASSERT_TRUE(driver.Click("Panel_Victor/Btn_Replay"));
    ASSERT_EQ(ports->watched.size(), 1u);
    const BattleReplay replay = BattleReplay::Load(ports->watched[0]);
    EXPECT_EQ(replay.Result.Result, winner == GroupType::One ? "win" : "loss");
    EXPECT_EQ(replay.Level, engine::Service<LevelServices>().CurInfoConfig->Id);
    EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor)) << "the result waits for the player";
    // Ends this game and starts another by hand, so the defeat pass begins with fresh services and
    // an empty data folder. Calling both keeps the pair balanced: the framework's own TearDown
    // then ends the last SetUp.
    TearDown();
    SetUp();
  }
}

TEST_F(BattleDialogsTest, FailedRevivalAdvertisementGrantsNothingAndLeavesTheWindowUsable) {
  EnterBattle();
  auto ads = std::make_shared<ReadyAds>();
  UiVictorController::SetPorts(ads);
  const int gold = engine::Service<PlayerDataServices>().Gold.Value();
  GiveAllTowersTo(GroupType::Two);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Victor"));
  driver.RunFrames(ShowFrames);

  ASSERT_TRUE(driver.Click("Panel_Victor/Btn_Resurgence"));
  // Comparing the whole list checks the place and also that one click asked for one advertisement.
  EXPECT_EQ(ads->shown, std::vector<std::string>{"Resurgence"});
  EXPECT_FALSE(engine::Service<BattleServices>().InGamePlayAD()) << "no revival boost after a failed advertisement";
  EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), gold);
  EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor));
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause());

  // Touches may be held for a while after the advertisement, and a click made before the root
  // takes them again would not reach the button.
  ASSERT_TRUE(driver.WaitUntil([] { return engine::UiRoot::Instance().Touchable(); }, 3.0f));
  ASSERT_TRUE(driver.Click("Panel_Victor/Btn_ReStart")) << "the window takes touches again";
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Victor); }));
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
}

TEST_F(BattleDialogsTest, PauseWindowHoldsTheBattleUntilResumed) {
  // A new player's first battle runs the first tutorial, which hides the pause button.
  EnterBattle(true);
  ASSERT_TRUE(driver.WaitUntil([] { return engine::UiAutomation::IsShown("Panel_Battle/Btn_Pause"); }));
  ASSERT_TRUE(driver.Click("Panel_Battle/Btn_Pause"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Pause"));
  driver.RunFrames(ShowFrames);
  EXPECT_TRUE(Has("UiPauseController"));
  driver.RunFrames(30);
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause()) << "still paused while the window stays";

  ASSERT_TRUE(driver.Click("Panel_Pause/Btn_Close"));
  // The pause is checked before waiting for the window to go: resuming releases the window's code
  // with the click, while the window itself may need more frames to close.
  EXPECT_FALSE(Has("UiPauseController"));
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Pause); }));
}

TEST_F(BattleDialogsTest, PauseWindowLeavesForTheMenuWithoutAdvancing) {
  EnterBattle();
  const int level = engine::Service<PlayerDataServices>().NowLevelId.Value();
  // Opened through the service and not by the button, because EnterBattle without its argument
  // does not switch the pause button on.
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Pause, UiLayer::Low, UiPackageEnum::Battle, false,
                                           WindowAnimationType::Scale);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Pause"));
  driver.RunFrames(ShowFrames);
  ASSERT_TRUE(driver.Click("Panel_Pause/Btn_Back"));
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Main); }, 30));
  EXPECT_TRUE(driver.WaitForWindow("Panel_Main", 10.0f));
  EXPECT_EQ(engine::Service<PlayerDataServices>().NowLevelId.Value(), level);
  // Leaving by the menu has to release the pause as well, although the window was never resumed.
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
}

}  // namespace
}  // namespace siege::test
