// The gold reward window in each of its offers and the flying-item window.
// Most cases run the window alone over recording ports; the last ones run the
// started game with the simulated advertising network, end to end.
#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiRoot.h"
#include "src/ads/SDKConfig.h"
#include "src/base/TimerService.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiFlyItemController.h"
#include "src/ui/UiGoldRewardController.h"
#include "src/ui/UiMainController.h"
#include "ui/UiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace siege::test {
namespace {

// Stands in for the player and battle side of the reward window. A case sets the plain fields
// before opening the window, and the counters and lists then keep what the window asked for, so a
// check reads them directly.
class FakeReward : public IGoldRewardPorts {
public:
  // The offers multiply this by one of the two factors below: 60 x 2 = 120 for the plain
  // advertisement, 60 x 5 = 300 for the super reward.
  int levelGold = 60;
  int goldValue = 2;
  int superValue = 5;
  int autoGold = 80;
  int today = 5;
  // Starts at zero and changes only through AddGold, so its value is exactly what the window
  // itself has paid.
  int gold = 0;
  bool adReady = true;
  // What the next shown advertisement reports; empty: it never ends (the wait timed out).
  std::vector<bool> outcomes{true};
  // Drives both CanGetReward and CurRate, so the task's state and its progress cannot disagree:
  // false gives 2 of 4, true gives 4 of 4.
  bool taskDone = false;
  int taskChanges = 0;
  int superTaken = 0;
  int flies = 0;
  int backMains = 0;
  bool victory = false;
  std::vector<std::pair<bool, int>> completed;
  std::vector<std::string> pauses;
  std::vector<std::string> shown;

  int GetCurLevelGoldReward() const override { return levelGold; }
  int GetADGoldValue(bool super) const override { return super ? superValue : goldValue; }
  int GetAutoGoldValue() const override { return autoGold; }
  int TodayGoldRewardCount() const override { return today; }
  void SetTodayGoldRewardCount(int value) override { today = value; }
  int TodayGoldRewardMaxCount() const override { return 5; }
  void AddGold(int amount) override { gold += amount; }
  bool CanGetReward() const override { return taskDone; }
  // Equal to the super reward's 60 x 5, so the amount alone does not tell those two offers apart;
  // the title and the buttons do.
  int GetCurTaskGoldRewardNumber() const override { return 300; }
  int GetCurAdTaskMaxRate() const override { return 4; }
  int CurRate() const override { return taskDone ? 4 : 2; }
  void ChangeAdTask() override { ++taskChanges; }
  // What is left is worked out from what was taken: 3 at first, 2 after one reward. There is no
  // lower limit, so a fourth reward would give -1.
  void GetResidueSuperReward(int& residue, int& max) const override {
    max = 3;
    residue = max - superTaken;
  }
  void AddSuperReward(int value) override { superTaken += value; }
  bool IsHaveAd(const std::string& /*place*/) const override { return adReady; }
  // The place is recorded before the outcome is looked at, so an advertisement that never ends
  // still shows up in the list. Otherwise the callback runs before this call returns, which lets a
  // case check the result straight after the click. Only the first outcome is read and it is not
  // removed, so it repeats for later advertisements.
  void ShowAd(const std::string& place, std::function<void(bool)> done) override {
    shown.push_back(place);
    if (outcomes.empty()) return;
    done(outcomes.front());
  }
  // Only counts the request. No coins fly here, so a later payment has to come from the window's
  // own timing.
  void TryFlyGold() override { ++flies; }
  void OnBackMain() override { ++backMains; }
  // Sign and code go into one string, so a hold and its release can be compared in order: "+X"
  // when the battle is held under X, "-X" when it is let go.
  void GamePause(bool isPause, const std::string& code) override { pauses.push_back((isPause ? "+" : "-") + code); }
  bool Victory() const override { return victory; }
  // Records the result without adding to the gold, which keeps what the window paid apart from
  // what it only reported to the level.
  void LevelComplete(bool won, int addGold) override { completed.push_back({won, addGold}); }
};

// Runs the window without a battle or a started game. Time moves only through Seconds, so delayed
// effects happen exactly when a case asks for them.
class RewardWindowsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ports = std::make_shared<FakeReward>();
    // The ports are set on the controller class, not on a window, so they must be in place before
    // the first Open. The fixture keeps its own pointer to read the records back.
    UiGoldRewardController::SetPorts(ports);
  }
  // Opens offer 0 to 3 and lets 0.4 s pass, so a case looks at and clicks a window that has had
  // time to appear. The wait is shorter than the one-second readiness check that a later case
  // depends on.
  UiGoldRewardController* Open(int state, bool victory = false) {
    ui().OpenGoldReward(state, victory, UiLayer::Low);
    Seconds(0.4f);
    return ui().GetWindow<UiGoldRewardController>(UiEnum::Panel_GoldReward);
  }
  // Frames of a fixed step so that the game timers advance with them.
  void Seconds(float seconds) {
    // Rounded up so that at least the requested time passes: with a 0.02 s frame, 0.05 s takes
    // three frames and not two and a half.
    const int frames = static_cast<int>(std::ceil(seconds / driver.frameTime));
    for (int i = 0; i < frames; ++i) {
      driver.RunFrames(1);
      // One timer update follows each frame, so game timers and window transitions move through
      // the same number of steps.
      engine::Service<TimerService>().Update();
    }
  }
  static bool IsOpen() { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward); }
  std::shared_ptr<FakeReward> ports;
};

TEST_F(RewardWindowsTest, EachOfferShowsItsTitleGoldAndButtons) {
  struct Case {
    int state;
    int title;
    std::string gold;
    bool adButton;
    bool okButton;
  };
  // Gold as the fake supplies it: 60 x 2 for offer 0, 60 x 5 for offer 1, the automatic gold of 80
  // for offer 2 and the task's 300 for offer 3. The first two are claimed through the
  // advertisement button, the others through OK.
  const std::vector<Case> cases = {{0, 100004, "120", true, false},
                                   {1, 110033, "300", true, false},
                                   {2, 100101, "80", false, true},
                                   {3, 100114, "300", false, true}};
  for (const Case& c : cases) {
    UiGoldRewardController* window = Open(c.state);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_Title"), LanguageHelper::GetLanguage(c.title)) << c.state;
    EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_RewardNum"), c.gold) << c.state;
    EXPECT_EQ(driver.IsShown("Panel_GoldReward/Btn_AdGetReward"), c.adButton) << c.state;
    EXPECT_EQ(driver.IsShown("Panel_GoldReward/Btn_OK"), c.okButton) << c.state;
    EXPECT_EQ(driver.IsShown("Panel_GoldReward/Com_Rate"), c.state == 1) << c.state;
    if (c.state == 1) {
      // The rate label carries the super factor itself, not the multiplied gold.
      EXPECT_EQ(driver.ReadText("Panel_GoldReward/Com_Rate/TextNember"), "5");
    }
    ui().CloseWindow(UiEnum::Panel_GoldReward);
    // The closing needs time to finish. The check after it makes sure the next offer starts from a
    // closed window and not from the leftovers of this one.
    Seconds(0.5f);
    ASSERT_FALSE(IsOpen());
  }
}

// The steps after a finished advertisement come in two parts. The count, its label and the coins
// change within the click, because the fake ends the advertisement at once; the gold follows on a
// timer.
TEST_F(RewardWindowsTest, WatchingForAdvertisementGoldLowersTodaysCountAndPaysHalfASecondLater) {
  Open(0);
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_DesBg"), LanguageHelper::GetLanguage(100005) + "5/5");
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_AdGetReward"));
  EXPECT_EQ(ports->shown, std::vector<std::string>{"BuyCoin"});
  // No time has passed since the click, so these checks cover only what the window does inside the
  // advertisement's callback.
  EXPECT_EQ(ports->today, 4);
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_DesBg"), LanguageHelper::GetLanguage(100005) + "4/5");
  EXPECT_EQ(ports->flies, 1);
  EXPECT_EQ(ports->gold, 0) << "the gold comes with the flying coins";
  // Just past the half-second delay, so the payment is due but there is little room for it to come
  // late.
  Seconds(0.6f);
  EXPECT_EQ(ports->gold, 120) << "level reward 60 x GoldValue 2";
  EXPECT_TRUE(IsOpen()) << "the offer stays for the next advertisement";
}

TEST_F(RewardWindowsTest, AFailedOrUnfinishedAdvertisementGrantsNothingAndTheWindowStaysUsable) {
  // The first pass reports a failed advertisement. The second has no outcome at all, so the
  // callback never runs and the window has to become usable again without it.
  for (const std::vector<bool>& outcome : {std::vector<bool>{false}, std::vector<bool>{}}) {
    ports->outcomes = outcome;
    Open(0);
    ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_AdGetReward"));
    // Twice the payout delay, so gold granted by mistake would have arrived by now.
    Seconds(1.0f);
    EXPECT_EQ(ports->gold, 0);
    EXPECT_EQ(ports->today, 5);
    EXPECT_EQ(ports->flies, 0);
    // Both levels matter: a locked root would block the whole interface, a locked button only this
    // offer.
    EXPECT_TRUE(engine::UiRoot::Instance().Touchable());
    EXPECT_TRUE(driver.Find("Panel_GoldReward/Btn_AdGetReward")->Touchable());
    ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_Close"));
    Seconds(0.5f);
    EXPECT_FALSE(IsOpen());
  }
}

TEST_F(RewardWindowsTest, WithoutAnAdvertisementOrWithTodaysGoldUsedUpTheButtonExplainsWhy) {
  struct Case {
    bool ready;
    int today;
    int toast;
  };
  // Each case removes one condition and keeps the other: no advertisement with 5 rewards left,
  // then an advertisement ready with 0 left. The two answers must differ.
  for (const Case& c : {Case{false, 5, 100055}, Case{true, 0, 100205}}) {
    ports->adReady = c.ready;
    ports->today = c.today;
    UiGoldRewardController* window = Open(0);
    EXPECT_FALSE(window->Btn_AdGetReward->Touchable());
    EXPECT_EQ(window->ADMask->SelectedIndex(), 0) << "no badge";
    // The button takes no touch in this state, so the handler is called directly to reach the
    // explanation.
    window->OnClickBtn_AdGetReward();
    EXPECT_EQ(driver.ReadText("Com_TextTip/Text_Toast"), LanguageHelper::GetLanguage(c.toast));
    EXPECT_TRUE(ports->shown.empty());
    EXPECT_EQ(ports->today, c.today) << "never below zero";
    ui().CloseWindow(UiEnum::Panel_GoldReward);
    // Gives the toast time to leave, since the next case reads its own text from the same path.
    Seconds(2.0f);
  }
}

TEST_F(RewardWindowsTest, BadgeFollowsTheAdvertisementReadinessEverySecond) {
  ports->adReady = false;
  UiGoldRewardController* window = Open(0);
  EXPECT_EQ(window->ADMask->SelectedIndex(), 0);
  // Nothing tells the window about this change; it has to notice by asking again.
  ports->adReady = true;
  // One full check interval and a small margin. The badge and the button must both follow the same
  // answer.
  Seconds(1.1f);
  EXPECT_EQ(window->ADMask->SelectedIndex(), 1);
  EXPECT_TRUE(window->Btn_AdGetReward->Touchable());
}

// Everything up to the return to the menu happens inside the click, with no time run in between.
// The half second near the end is only for the window to close.
TEST_F(RewardWindowsTest, SuperRewardAfterALossPaysAtOnceAndReportsTheFailedLevelWithThatGold) {
  Open(1, false);
  // Three of three, from a maximum of 3 with nothing taken yet.
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_DesBg"), LanguageHelper::GetLanguage(100005) + "3/3");
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_AdGetReward"));
  EXPECT_EQ(ports->shown, std::vector<std::string>{"VictorTenfoldGold"});
  EXPECT_EQ(ports->gold, 300) << "level reward 60 x SuperGoldValue 5";
  EXPECT_EQ(ports->superTaken, 1);
  ASSERT_EQ(ports->completed.size(), 1u);
  // The 300 was already paid through AddGold. The fake's LevelComplete adds nothing, so the equal
  // amounts are one payment and its report, not two payments.
  EXPECT_EQ(ports->completed[0], std::make_pair(false, 300));
  EXPECT_EQ(ports->backMains, 1);
  EXPECT_TRUE(ports->pauses.empty()) << "no battle is held after a loss";
  Seconds(0.5f);
  EXPECT_FALSE(IsOpen());
}

TEST_F(RewardWindowsTest, SuperRewardAfterAWinHoldsTheBattleAndClosingPaysTheLevelOnly) {
  // The win is given twice, through the ports and as the argument of Open, so both sources agree
  // whichever one the window reads.
  ports->victory = true;
  Open(1, true);
  // Compared as a whole list: opening holds the battle exactly once. The release further down must
  // carry the same code, or the hold would stay in place.
  EXPECT_EQ(ports->pauses, std::vector<std::string>{"+UiGoldRewardController"});
  EXPECT_TRUE(driver.IsShown("Panel_GoldReward/Banner"));
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_Close"));
  EXPECT_EQ(ports->pauses.back(), "-UiGoldRewardController");
  ASSERT_EQ(ports->completed.size(), 1u);
  EXPECT_EQ(ports->completed[0], std::make_pair(true, 0)) << "no advertisement watched: the level's own gold";
  EXPECT_EQ(ports->gold, 0) << "the level flow pays it";
}

TEST_F(RewardWindowsTest, DailyGoldIsPaidWhenClaimedAndRunsTheMenuTasks) {
  // The same button answers an unfinished task greyed; the daily gold opened after it is ready to take.
  Open(3);
  ui().CloseWindow(UiEnum::Panel_GoldReward);
  Seconds(0.5f);
  UiGoldRewardController* window = Open(2);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->OkHint, nullptr);
  // The hint has to change from the greyed look left by the unfinished task. Opening the daily
  // gold alone would not show that the look is set anew on each opening.
  EXPECT_EQ(window->OkHint->SelectedIndex(), 1) << "the claim shows as ready";
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Btn_OK"), LanguageHelper::GetLanguage(100071));
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_OK"));
  // Checked with no time run after the click, unlike the plain advertisement gold, which waits for
  // the coins.
  EXPECT_EQ(ports->gold, 80);
  EXPECT_EQ(ports->backMains, 1);
}

TEST_F(RewardWindowsTest, TaskRewardIsTakenOnlyWhenTheTaskIsDone) {
  // The expected texts are looked up in the language set here, so a button text fixed in another
  // language would not match.
  LanguageHelper::SetSystemLanguage(SystemLanguage::ChineseSimplified);
  Open(3);
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Btn_OK"), LanguageHelper::GetLanguage(100061))
      << "an unfinished task's button is acknowledged in the player's language";
  // The 2 is the unfinished progress from CurRate, which stands at 2 of 4.
  EXPECT_NE(driver.ReadText("Panel_GoldReward/Text_DesBg").find("2"), std::string::npos);
  // On an unfinished task the button only closes the window: no gold, and the task is not
  // replaced.
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_OK"));
  EXPECT_EQ(ports->gold, 0);
  EXPECT_EQ(ports->taskChanges, 0);
  Seconds(0.5f);
  EXPECT_FALSE(IsOpen());

  ports->taskDone = true;
  Open(3);
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Btn_OK"), LanguageHelper::GetLanguage(100071));
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_OK"));
  EXPECT_EQ(ports->gold, 300);
  EXPECT_EQ(ports->taskChanges, 1);
  // The total over both openings, so the unfinished attempt launched no coins.
  EXPECT_EQ(ports->flies, 1);
}

// Drives the flying icons one step at a time and counts them in two ways: InAir sees only launched
// icons, while the controller's FlyingCount also includes those still waiting to leave.
class FlyItemTest : public UiTest {
protected:
  // Opened without an animation, so the steps counted by the cases belong to the icons alone. The
  // cast gives null if another kind of window answers.
  UiFlyItemController* OpenFly() {
    return dynamic_cast<UiFlyItemController*>(
        ui().OpenWindow(UiEnum::Panel_FlyItem, UiLayer::High, UiPackageEnum::Public, false, WindowAnimationType::None));
  }
  // Timers run before the frame, the reverse of Seconds above. The exact launch counts below rely
  // on this order.
  void Step() {
    engine::Service<TimerService>().Update();
    driver.RunFrames(1);
  }
  // Icons launched and not yet landed.
  static int InAir(const UiFlyItemController& fly) {
    int count = 0;
    for (const auto& item : fly.curList) count += item->State == 1 ? 1 : 0;
    return count;
  }
};

TEST_F(FlyItemTest, SevenIconsLeaveOneFixedStepApartAndTheArrivalIsReportedOnce) {
  UiFlyItemController* fly = OpenFly();
  ASSERT_NE(fly, nullptr);
  int arrivals = 0;
  fly->Fly({375, 974}, {100, 100}, "ui://Public/jinbi", {-70, 70}, 7, [&] { ++arrivals; });
  EXPECT_EQ(fly->curList.size(), 7u) << "four more icons are made beside the three placed ones";
  Step();
  EXPECT_EQ(InAir(*fly), 0) << "the countdown ticks after its first interval";
  // The seventh check also needs the first icon, launched six steps earlier, to be still on its
  // way, because landed icons drop out of the count.
  for (int launched = 1; launched <= 7; ++launched) {
    Step();
    EXPECT_EQ(InAir(*fly), launched) << "one icon per 0.02 s step";
  }
  // The limit of 120 steps turns a flight that never ends into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 120 && ui().IsWindowOpen(UiEnum::Panel_FlyItem); ++i) Step();
  EXPECT_EQ(arrivals, 1) << "seven Hide transitions end, the arrival runs once";
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_FlyItem));
  // The controller is still readable after its window closed, and the three placed icons and four
  // added ones are all back in the idle list.
  EXPECT_EQ(fly->flyItems.size(), 7u) << "every icon is idle again";

  fly = OpenFly();
  // Three icons fit into the seven idle ones. The same counter is used on purpose, so one more
  // arrival makes 2.
  fly->Fly({375, 974}, {100, 100}, "ui://Public/jinbi", {-70, 70}, 3, [&] { ++arrivals; });
  for (int i = 0; i < 120 && ui().IsWindowOpen(UiEnum::Panel_FlyItem); ++i) Step();
  EXPECT_EQ(arrivals, 2) << "a second flight reuses the window";
}

TEST_F(FlyItemTest, AFlightStartedDuringAnotherJoinsItAndTheArrivalWaitsForEveryIcon) {
  UiFlyItemController* fly = OpenFly();
  int first = 0;
  int second = 0;
  fly->Fly({375, 974}, {100, 100}, "ui://Public/jinbi", {-70, 70}, 3, [&] { ++first; });
  // The first step launches nothing and the next two launch one icon each, so two are in the air
  // and one is waiting. FlyingCount reports all three.
  for (int i = 0; i < 3; ++i) Step();
  ASSERT_EQ(fly->FlyingCount(), 3);
  // Opening a window that is already open must return the same controller; a second one would not
  // know about the icons in flight.
  ASSERT_EQ(ui().OpenWindow(UiEnum::Panel_FlyItem, UiLayer::High, UiPackageEnum::Public), fly);
  fly->Fly({375, 974}, {100, 100}, "ui://Public/jinbi", {-70, 70}, 4, [&] { ++second; });
  EXPECT_EQ(fly->FlyingCount(), 7) << "the waiting icons count as flying";
  int steps = 0;
  for (; steps < 200 && ui().IsWindowOpen(UiEnum::Panel_FlyItem); ++steps) {
    Step();
    // Tested after each step, so neither callback may run early, not even when the first three
    // icons have landed while the later four are still flying.
    if (fly->FlyingCount() > 0) {
      EXPECT_EQ(first + second, 0) << "nothing arrives while an icon is in the air";
    }
  }
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_FlyItem));
  EXPECT_EQ(first + second, 1) << "one arrival, the latest caller's";
  // With a sum of 1 this settles which callback ran: the later flight's replaced the earlier one.
  EXPECT_EQ(second, 1);
}

// The player services' way to the menu's flying gold, as the window manager answers it.
class MenuFlyWindows : public NullPlayerWindows {
public:
  bool IsMainMenuOpen() override { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main); }
  void ShowFlyItem() override {
    UiMainController* menu = nullptr;
    // The menu is asked for the flight only if the window manager finds it. Otherwise nothing
    // flies and the null pointer is not used.
    if (engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Main, menu)) menu->ShowFlyItem();
  }
};

// The started game: the advertisement gold from the menu, watched on the simulated network.
class RewardGameTest : public GameTest {
protected:
  void TearDown() override {
    // The replacement goes before the base class takes the game down, so the player services no
    // longer hold a window helper that asks the game's services.
    PlayerBindings::SetWindows(nullptr);
    GameTest::TearDown();
  }
  engine::UiAutomation driver;
};

TEST_F(RewardGameTest, AdvertisementGoldFromTheMenuFliesToTheCounterAndCountsATaskStep) {
  SDKConfigData settings = BuildSettings::Current().Sdk;
  // Changed on a copy of the current settings and handed over before the game starts, so the start
  // already meets the simulated network in this mode.
  settings.AdSimulation.Instant = true;
  SDKConfig::Create(settings);
  AutoplayLauncher::StartGame();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 5.0f));
  // Set after the start, so this helper is the one in force when the gold is paid.
  PlayerBindings::SetWindows(std::make_shared<MenuFlyWindows>());
  ASSERT_TRUE(driver.WaitUntil([] { return engine::UiRoot::Instance().Touchable(); }, 5.0f));
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // The started game brings its own values, so the checks at the end compare differences from
  // these and not fixed numbers.
  const int gold = data.Gold.Value();
  const int today = data.TodayGoldRewardCount.Value();
  const int rate = data.ADTaskSaveData.Value().CurRate;
  const int offer = engine::Service<LevelServices>().GetCurLevelGoldReward() *
                    engine::Service<GameConfigService>().GetADGoldValue(false);
  // An offer of zero would let the gold checks pass without any payment.
  ASSERT_GT(offer, 0);

  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Gold"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_GoldReward"));
  // The button opens for touches only when an advertisement is ready, which may take a while on
  // the simulated network.
  ASSERT_TRUE(driver.WaitUntil(
      [] { return engine::UiAutomation::Find("Panel_GoldReward/Btn_AdGetReward")->Touchable(); }, 10.0f));
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_RewardNum"), std::to_string(offer));
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_AdGetReward"));
  // Ends the advertisement's countdown by hand instead of waiting for it.
  engine::Service<engine::AdNetwork>().Overlay().FinishCountdown();
  ASSERT_TRUE(
      driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_LoadingMask); }, 5.0f));
  ASSERT_TRUE(driver.WaitForWindow("Panel_FlyItem", 2.0f)) << "the coins fly to the menu's counter";
  ASSERT_TRUE(
      driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_FlyItem); }, 5.0f));
  // Leaves time after the landing for the menu's counter to reach its final number before its text
  // is read.
  driver.RunFrames(90);

  EXPECT_EQ(data.Gold.Value(), gold + offer);
  EXPECT_EQ(data.TodayGoldRewardCount.Value(), today - 1);
  EXPECT_EQ(data.ADTaskSaveData.Value().CurRate, rate + 1);
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_Gold"), std::to_string(gold + offer)) << "the menu shows the new gold";
  EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward));
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_Close"));
  EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward); }));
}

TEST_F(RewardGameTest, SuperRewardAfterAWinHoldsTheBattleAndTheWatchedOfferPaysItsGoldOnTheWayBack) {
  SDKConfigData settings = BuildSettings::Current().Sdk;
  settings.AdSimulation.Instant = true;
  SDKConfig::Create(settings);
  AutoplayLauncher::StartGame();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 5.0f));
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // The design that always offers the super reward after a win.
  data.NowLevelId.SetValue(LevelServices::AlwaysSuperReward);
  // A tutorial of this level would hold the battle at its first help page.
  engine::Service<GuideService>().SkipAllGuides();
  // The level and the skipped guides are set before this call, so the battle is loaded with both
  // in place.
  engine::RequireService<GameController>().LoadBattle();
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
  ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<BattleServices>().IsPause(); }, 5.0f));
  const int gold = data.Gold.Value();
  // Taken before the win: the level then changes, and the same call afterwards could speak of
  // another level's gold.
  const int offer = engine::Service<LevelServices>().GetCurLevelGoldReward() *
                    engine::Service<GameConfigService>().GetADGoldValue(true);
  const int rate = data.ADTaskSaveData.Value().CurRate;
  // Handing each remaining tower to the player's side decides the battle at once. Towers already
  // there are left alone, so they see no change of side.
  for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
    if (!tower->IsGroup(GroupType::One)) tower->OnChangeGroupType(GroupType::One);
  }
  ASSERT_TRUE(driver.WaitForWindow("Panel_GoldReward"));
  // A reference to the live list, which may hold other codes too, so the window's own code is
  // searched for and not expected to stand alone.
  const auto& codes = engine::Service<BattleServices>().PauseCode;
  EXPECT_NE(std::find(codes.begin(), codes.end(), UiGoldRewardController::PauseCode), codes.end());
  EXPECT_EQ(driver.ReadText("Panel_GoldReward/Text_RewardNum"), std::to_string(offer));
  ASSERT_TRUE(driver.WaitUntil(
      [] { return engine::UiAutomation::Find("Panel_GoldReward/Btn_AdGetReward")->Touchable(); }, 10.0f));
  ASSERT_TRUE(driver.Click("Panel_GoldReward/Btn_AdGetReward"));
  engine::Service<engine::AdNetwork>().Overlay().FinishCountdown();
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Main); }, 30));
  EXPECT_TRUE(driver.WaitForWindow("Panel_Main", 10.0f));

  // A payment of both rewards would end above this sum, and a lost report would end below it.
  EXPECT_EQ(data.Gold.Value(), gold + offer) << "the super reward replaces the level's own gold";
  EXPECT_NE(data.NowLevelId.Value(), LevelServices::AlwaysSuperReward) << "the won level moves the player on";
  EXPECT_EQ(data.GetSuperReward(), 1);
  EXPECT_EQ(data.ADTaskSaveData.Value().CurRate, rate + 1);
  // The hold must also be released on the advertisement path, not only by the close button.
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_GoldReward));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle));
}

}  // namespace
}  // namespace siege::test
