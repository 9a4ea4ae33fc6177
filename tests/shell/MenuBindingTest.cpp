/*
 * Drives the real main menu by clicks and checks what each press does to the battle, the player's
 * data and the touch lock. Boot sets up the simulated advertisement network, starts the game and
 * waits for the menu; each test then clicks or broadcasts, runs frames and reads windows, texts
 * and services. Two parameterized suites repeat one scenario for different outcomes: an
 * advertisement watched or failing on show, and the menu closed under either of two touch locks.
 */
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "src/ads/SDKConfig.h"
#include "src/ads/SDKHelper.h"
#include "src/base/CustomEventType.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/LevelServices.h"
#include "src/config/LevelInfoConfig.h"
#include "src/player/GoldServices.h"
#include "src/player/PlayerDataServices.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/ui/UiServices.h"

#include <string>

namespace siege::test {
namespace {

// The real game started headless as the executable starts it, its menu driven by clicks.
class MenuBindingTest : public GameTest {
protected:
  // The shipped build settings with the simulated network made instant (and failing as asked).
  void Boot(engine::AdNetworkFailureMode failure = engine::AdNetworkFailureMode::None) {
    // A copy is changed and handed to SDKConfig before the game starts, so the network is already
    // instant, and failing if asked, when the game first uses it.
    SDKConfigData settings = BuildSettings::Current().Sdk;
    settings.AdSimulation.Instant = true;
    settings.AdSimulation.FailureMode = failure;
    SDKConfig::Create(settings);
    AutoplayLauncher::StartGame();
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 5.0f));
  }

  static std::string GoldText() { return engine::UiAutomation::ReadText("Panel_Main/Btn_Gold"); }

  engine::UiAutomation driver;
};

TEST_F(MenuBindingTest, StartButtonOpensTheBattleOnTheSavedLevel) {
  Boot();
  // The level is read before the click, as the value the battle's level row must match.
  const int level = engine::Service<PlayerDataServices>().NowLevelId.Value();
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Battle", 30.0f)) << "the camera reaches the battle and opens its window";
  EXPECT_TRUE(driver.WaitUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 5.0f));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main));
  const auto& info = engine::Service<LevelServices>().CurInfoConfig;
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Id, level);
  // Only the number is searched for, so the wording around it in the label may change freely.
  EXPECT_NE(engine::UiAutomation::ReadText("Panel_Battle/Text_LevelIndex").find(std::to_string(info->LevelIndex)),
            std::string::npos);
  EXPECT_FALSE(engine::Service<BattleServices>().IsADStart()) << "a plain start has no advertisement boost";
}

// One outcome of the advertisement: how the network fails, and whether the player is expected to
// count as having watched it.
struct AdStartCase {
  const char* name;
  engine::AdNetworkFailureMode failure;
  bool watched;
};

class MenuAdStartTest : public MenuBindingTest, public ::testing::WithParamInterface<AdStartCase> {};

TEST_P(MenuAdStartTest, AdvertisementStartBoostsOnlyAWatchedAdvertisementAndLeavesTheMenuTouchable) {
  const AdStartCase& c = GetParam();
  Boot(c.failure);
  // The task's progress is remembered so the check below is relative: a watched advertisement must
  // give rate + 1, a failed one exactly rate.
  const int rate = engine::Service<PlayerDataServices>().ADTaskSaveData.Value().CurRate;
  // A show error only comes out on the show: until then the advertisement looks ready.
  ASSERT_TRUE(driver.WaitUntil([] { return engine::Service<SDKHelper>().IsHaveAd("StartGame"); }, 10.0f));
  // The badge is polled once a second.
  ASSERT_TRUE(driver.WaitUntil([] { return engine::UiAutomation::Find("Panel_Main/Btn_AdStart")->Touchable(); }));
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_AdStart"));
  // Ends the advertisement's countdown at once instead of waiting it out.
  engine::Service<engine::AdNetwork>().Overlay().FinishCountdown();
  // The result is not checked here because the mask is checked again below, after further frames
  // in which late effects of the advertisement can show.
  driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_LoadingMask); }, 5.0f);
  driver.RunFrames(90);

  EXPECT_EQ(engine::Service<BattleServices>().IsADStart(), c.watched);
  EXPECT_EQ(engine::Service<PlayerDataServices>().ADTaskSaveData.Value().CurRate, rate + (c.watched ? 1 : 0))
      << "one watched advertisement is one task step";
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_LoadingMask));
  EXPECT_FALSE(engine::Service<engine::AdNetwork>().Overlay().Visible());
  EXPECT_EQ(engine::Service<UiServices>().AdOverlay().Panel(), nullptr)
      << "the drawn advertisement goes with the overlay";
  if (c.watched) {
    EXPECT_TRUE(driver.WaitForWindow("Panel_Battle", 30.0f));
  } else {
    EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main))
        << "a failed advertisement starts nothing";
    // A failed show must leave no touch lock behind. The flag alone would not prove that, so an
    // ordinary start is pressed and followed into the battle as well.
    EXPECT_TRUE(engine::UiRoot::Instance().Touchable());
    EXPECT_TRUE(driver.Click("Panel_Main/Btn_Start")) << "the menu still takes a press";
    EXPECT_TRUE(driver.WaitForWindow("Panel_Battle", 30.0f));
  }
}

// The last argument names each run after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Outcomes, MenuAdStartTest,
                         ::testing::Values(AdStartCase{"Watched", engine::AdNetworkFailureMode::None, true},
                                           AdStartCase{"ShowError", engine::AdNetworkFailureMode::ShowError, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(MenuBindingTest, GoldTextFollowsThePlayersGold) {
  Boot();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Below a thousand the short form is the plain number.
  ASSERT_LT(data.Gold.Value() + 120, 1000);
  EXPECT_EQ(GoldText(), std::to_string(data.Gold.Value()));
  data.AddGold(120);
  // The broadcast tells the menu that the gold has changed. The text then counts up over several
  // frames, so it is compared only after enough of them have run.
  EventServices::Broadcast(CustomEventType::RefreshGold);
  driver.RunFrames(90);
  EXPECT_EQ(GoldText(), std::to_string(data.Gold.Value()));
}

// The menu holds the touches while won gold counts up or waits to fly; a menu that closes
// meanwhile must still hand them back, or nothing on screen takes a press again.
struct LockedMenuCase {
  const char* name;
  // A plain function pointer, so a case can only use a lambda without captures; it reaches the
  // game through the global services.
  void (*lock)();
};

class MenuClosedWhileLockedTest : public MenuBindingTest, public ::testing::WithParamInterface<LockedMenuCase> {};

// Each case takes the touch lock in its own way, and the menu is then closed before the lock would
// end by itself. The lock belongs to the whole screen and not to the window, so it has to be
// released on closing.
TEST_P(MenuClosedWhileLockedTest, ClosingTheMenuGivesTheTouchesBack) {
  Boot();
  // Lets the opening of the menu settle, so that the lock seen later comes from the gold and not
  // from the start.
  driver.RunFrames(120);
  ASSERT_TRUE(engine::UiRoot::Instance().Touchable());
  // Gold is added before the lock is triggered, so there is a difference between the shown and the
  // real amount to count up or fly in.
  engine::Service<PlayerDataServices>().AddGold(120);
  GetParam().lock();
  driver.RunFrames(1);
  // Without this check the test could pass on a menu that never locked anything.
  ASSERT_FALSE(engine::UiRoot::Instance().Touchable()) << "the menu holds the touches while the gold comes in";
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Main);
  driver.RunFrames(150);
  // Checked while the menu is still closed, so reopening it cannot be what released the touches.
  EXPECT_TRUE(engine::UiRoot::Instance().Touchable());

  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main, false,
                                           WindowAnimationType::None);
  driver.RunFrames(150);
  // The interrupted count must not leave an old amount behind: the reopened menu has to end on the
  // full gold, including the 120 added above.
  EXPECT_EQ(GoldText(), std::to_string(engine::Service<PlayerDataServices>().Gold.Value()))
      << "the count ends where the gold is";
  EXPECT_TRUE(driver.Click("Panel_Main/Btn_Start")) << "the reopened menu takes a press";
}

// The two ways into the lock: the refresh event starts the count on the gold text, and TryFlyGold
// leaves a flight of gold waiting.
INSTANTIATE_TEST_SUITE_P(
    Locks, MenuClosedWhileLockedTest,
    ::testing::Values(LockedMenuCase{"GoldCounting", [] { EventServices::Broadcast(CustomEventType::RefreshGold); }},
                      LockedMenuCase{"FlightWaiting", [] { engine::Service<GoldServices>().TryFlyGold(); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace siege::test
