/*
 * Follows advertisement shows and sign-in through SDKHelper and checks what the rest of the game
 * notices: the callback, the touch mask, task steps, tracking events and toasts. The fixture
 * supplies ui, audio, playerData and tracking objects that record calls. Tests start the ads,
 * optionally preload so that an ad is ready, call ShowAd and run game time until the flow has
 * ended. Without a ready ad the show waits behind the mask, and the answer comes after a load or
 * when the wait gives up. Loops over cases call SetUp and TearDown themselves, so that each case
 * starts from fresh records.
 */
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "tests/ads/AdTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace siege::test {
namespace {

class SDKHelperTest : public AdsTest {
protected:
  // The position of each event in the tracked list, in the given order; -1 for one that is missing.
  std::vector<long> Positions(const std::vector<std::string>& names) const {
    std::vector<long> positions;
    for (const std::string& name : names) {
      // Finds the first occurrence only, so a repeated event is judged by its earliest position.
      auto it = std::find(tracking->events.begin(), tracking->events.end(), name);
      positions.push_back(it == tracking->events.end() ? -1 : std::distance(tracking->events.begin(), it));
    }
    return positions;
  }
};

TEST_F(SDKHelperTest, WatchedRewardedAdAnswersOnceCountsTheTaskTracksAndReloads) {
  StartAds(SimpleTables(), InstantNetwork());
  Waterfall().PreLoad();
  RunSeconds(0.1);
  ASSERT_TRUE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));

  std::vector<bool> results;
  engine::Service<SDKHelper>().ShowAd("StartGame", [&](bool success) { results.push_back(success); });
  EXPECT_TRUE(ui->maskOpen) << "the mask opens at once for a rewarded place";
  EXPECT_EQ(audio->calls, (std::vector<bool>{true}));
  EXPECT_TRUE(tracking->Has("AD_Click"));
  EXPECT_TRUE(tracking->Has("AD_Click_StartGame"));
  RunSeconds(1.0);

  EXPECT_EQ(results, (std::vector<bool>{true}));
  EXPECT_EQ(playerData->taskSteps, (std::vector<bool>{true}));
  EXPECT_FALSE(ui->maskOpen);
  std::vector<long> order =
      Positions({"AD_StartGame", "AD_Video_Show", "AD_Show", "AdsShowSuccessCountPlatform|Network2"});
  // The two conditions together also catch a missing event. With positions 3, 5, -1, 9 the order
  // is broken. If the first event is missing, the list may still be sorted, as in -1, 2, 4, 6, and
  // only the check on the front fails.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()) && order.front() >= 0) << "show events in order";
  // The first load came from PreLoad, the second from the show.
  EXPECT_EQ(Loader("rewarded_a")->LoadTimes, 2) << "the show reloads the place's groups";
  EXPECT_TRUE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
}

// Every way an advertisement can end hands touches back: the mask is closed, and each caller hears
// the outcome exactly once (only the latest caller when two shows overlap).
TEST_F(SDKHelperTest, NoAdvertisementFlowLeavesTheUiUntouchable) {
  engine::AdNetworkSettings noFill = TimedNetwork();
  noFill.FillRate = 0.0;
  engine::AdNetworkSettings loadError = TimedNetwork();
  loadError.FailureMode = engine::AdNetworkFailureMode::LoadError;
  engine::AdNetworkSettings showError = TimedNetwork();
  showError.FailureMode = engine::AdNetworkFailureMode::ShowError;
  // One row of the table. With preload false, ShowAd finds nothing ready and has to wait.
  // duringShow may be null and otherwise acts on the overlay in mid-show. expected holds one inner
  // list per call, so its length must equal calls, and an empty inner list means that caller is
  // never answered.
  struct Flow {
    const char* name;
    engine::AdNetworkSettings network;
    std::string scene;
    bool preload;
    int calls;
    std::function<void()> duringShow;
    std::vector<std::vector<bool>> expected;
  };
  const std::vector<Flow> flows = {
      {"watched", TimedNetwork(), "StartGame", true, 1, nullptr, {{true}}},
      {"closed early", TimedNetwork(1.0, false), "StartGame", true, 1, [this] { Overlay().Close(); }, {{false}}},
      {"watched but never closed by itself",
       TimedNetwork(1.0, false),
       "DoubleVictory",
       true,
       1,
       [this] {
         Overlay().FinishCountdown();
         Overlay().Close();
       },
       {{true}}},
      {"no fill until the wait gives up", noFill, "StartGame", false, 1, nullptr, {{false}}},
      {"load errors until the wait gives up", loadError, "StartGame", false, 1, nullptr, {{false}}},
      {"show error", showError, "StartGame", true, 1, nullptr, {{false}}},
      {"place missing from the tables", TimedNetwork(), "NoSuchPlace", true, 1, nullptr, {{false}}},
      {"interstitial", TimedNetwork(), "Screen", true, 1, nullptr, {{true}}},
      {"two shows while waiting", TimedNetwork(), "StartGame", false, 2, nullptr, {{}, {true}}},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    SetUp();
    AdTables tables = SimpleTables();
    // One flow shows DoubleVictory, so the place is added to the tables of each pass.
    tables.Scenes.push_back(Scene(3, "DoubleVictory", 1));
    StartAds(tables, flow.network);
    if (flow.preload) {
      Waterfall().PreLoad();
      RunSeconds(1.1);
    }
    std::vector<std::vector<bool>> results(flow.calls);
    for (int i = 0; i < flow.calls; ++i) {
      // The index is captured by value, because each callback must keep its own slot after the
      // loop has moved on.
      engine::Service<SDKHelper>().ShowAd(flow.scene, [&results, i](bool success) { results[i].push_back(success); });
    }
    // Long enough for a preloaded ad to be on screen, yet short of the reward, so that closing it
    // in duringShow counts as closed early.
    RunSeconds(1.5);
    if (flow.duringShow) flow.duringShow();
    // Has to cover the slowest ending, whether the ad plays to its end or a wait without any ad
    // gives up.
    RunSeconds(20.0);

    EXPECT_EQ(results, flow.expected);
    EXPECT_TRUE(ui->Touchable());
    EXPECT_FALSE(Overlay().Visible());
    EXPECT_FALSE(Waterfall().IsInWait());
    EXPECT_TRUE(Waterfall().Runner()->Actions.empty()) << "a finished wait leaves no tick behind";
    // The last inner list belongs to the caller that was answered. For two overlapping shows it is
    // {true}, so one task step is expected, not two. A failed rewarded show still records a step,
    // with false.
    std::vector<bool> steps = flow.scene == SDKHelper::InterstitialScene ? std::vector<bool>{} : flow.expected.back();
    EXPECT_EQ(playerData->taskSteps, steps) << "one task step per answered rewarded show, none for interstitials";
    TearDown();
  }
}

TEST_F(SDKHelperTest, InterstitialPlaceOpensTheMaskOnlyToWait) {
  StartAds(SimpleTables(), TimedNetwork());
  Waterfall().PreLoad();
  RunSeconds(1.1);
  engine::Service<SDKHelper>().ShowAd("Screen", nullptr);
  EXPECT_EQ(ui->maskOpens, 0);
  // Builds the fixture anew within the test, so the second half starts with no ad loaded and with
  // the mask counter at zero.
  SetUp();
  StartAds(SimpleTables(), TimedNetwork());
  engine::Service<SDKHelper>().ShowAd("Screen", nullptr);
  EXPECT_EQ(ui->maskOpens, 1) << "nothing was ready, so the show waits behind the mask";
}

TEST_F(SDKHelperTest, SwitchedOffAdNetworkHasNothingReadyAndFailsShowsAtOnce) {
  LoadTables(SimpleTables());
  // The switch sits in the config record and not in the network settings StartAds takes, so the
  // start-up steps are written out here.
  SDKConfigData data;
  data.AdNetwork.Enabled = false;
  data.AdSimulation = InstantNetwork();
  SDKConfig::Create(data);
  engine::Service<SDKHelper>().Init();
  RunSeconds(6.0);
  EXPECT_FALSE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
  std::vector<bool> results;
  engine::Service<SDKHelper>().ShowAd("StartGame", [&](bool success) { results.push_back(success); });
  // No game time runs between the call and this check, so the failure has to be delivered inside
  // ShowAd itself.
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_TRUE(ui->Touchable());
  // Holds if the service was never made or was made but not initialised. HasService comes first so
  // that Service is not asked for one that is absent.
  EXPECT_FALSE(engine::HasService<engine::AdNetwork>() && engine::Service<engine::AdNetwork>().IsInitialized());
}

TEST_F(SDKHelperTest, SignInRunsSuccessOnlyWhenSignedInAndAlwaysClosesTheMask) {
  struct Case {
    const char* name;
    engine::SocialSignInFailureMode mode;
    std::string email;
    bool succeeds;
  };
  const std::vector<Case> cases = {
      {"signed in with an address", engine::SocialSignInFailureMode::None, "player@example.org", true},
      {"signed in without an address", engine::SocialSignInFailureMode::None, "", true},
      {"failed", engine::SocialSignInFailureMode::Fail, "player@example.org", false},
      {"cancelled", engine::SocialSignInFailureMode::Cancel, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LoadTables(SimpleTables());
    SDKConfigData data;
    data.AdNetwork.Enabled = false;
    data.SignInSimulation.FailureMode = c.mode;
    data.SignInSimulation.Email = c.email;
    SDKConfig::Create(data);
    engine::Service<SDKHelper>().Init();
    engine::LogCapture log;
    int successes = 0;
    engine::Service<SDKHelper>().FbLogin([&] { ++successes; });
    EXPECT_TRUE(ui->maskOpen);
    // The mask has to be open still after 0.4 seconds and closed after 1.6 in total, so the
    // sign-in delay must lie between the two.
    RunSeconds(0.4);
    EXPECT_TRUE(ui->maskOpen) << "the answer takes the configured delay";
    RunSeconds(1.2);
    EXPECT_FALSE(ui->maskOpen);
    EXPECT_EQ(successes, c.succeeds ? 1 : 0);
    // Cancelling counts as failing: both show the same single toast, while a success shows none.
    EXPECT_EQ(ui->toasts, c.succeeds
                              ? std::vector<std::string>{}
                              : std::vector<std::string>{LanguageHelper::GetLanguage(SDKHelper::SignInFailedTextId)});
    // The address is logged only after a successful sign-in that supplied one. When the address is
    // empty the search text is just the prefix, so the check then proves that no such line was
    // written at all.
    EXPECT_EQ(log.Contains("email  " + c.email), c.succeeds && !c.email.empty());
    TearDown();
  }
}

}  // namespace
}  // namespace siege::test
