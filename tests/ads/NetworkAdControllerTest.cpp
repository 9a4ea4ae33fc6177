/*
 * Runs the network ad controller against a simulated ad network, from start-up through shows to
 * the handing out of ended shows. A typical test loads ad tables, starts the ads, preloads through
 * the waterfall, runs game time and shows a place through SDKHelper. The show callback appends to
 * a vector, so a missing or doubled answer fails as well as a wrong one. Each RunSeconds has to
 * outlast the delay it covers, or the next check sees the earlier state.
 */
#include "tests/ads/AdTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace siege::test {
namespace {

class NetworkAdControllerTest : public AdsTest {};

// Before initialisation the controller answers "in load" and "not ready", so a caller keeps
// waiting instead of giving up. LoadAds and ShowAds must leave no loader behind in that state.
TEST_F(NetworkAdControllerTest, QueriesBeforeInitialisationReportLoadingAndMakeNoLoader) {
  LoadTables(SimpleTables());
  engine::Service<engine::AdNetwork>().Configure(TimedNetwork());
  Waterfall().Init();
  NetworkAdController& network = engine::Service<NetworkAdController>();
  ASSERT_FALSE(network.isInit);
  EXPECT_TRUE(network.IsInLoad(NetworkAdController::RewardedType, "rewarded_a"));
  EXPECT_FALSE(network.IsAdReady(NetworkAdController::RewardedType, "rewarded_a"));
  network.LoadAds(NetworkAdController::RewardedType, "1", "rewarded_a", 1);
  network.ShowAds(NetworkAdController::RewardedType, "1", "rewarded_a");
  EXPECT_EQ(network.LoaderCount(), 0u);
  EXPECT_FALSE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));

  RunSeconds(0.55);
  ASSERT_TRUE(network.isInit);
  // This query has a side effect: it creates the loader for the rewarded group. The new loader has
  // not begun a load, so the answer turns from true to false.
  EXPECT_FALSE(network.IsInLoad(NetworkAdController::RewardedType, "rewarded_a"));
  EXPECT_EQ(network.LoaderCount(), 1u) << "a query after initialisation makes the loader";
  const int nativeType = static_cast<int>(AdType::Native);
  EXPECT_TRUE(network.IsInLoad(nativeType, "native"));
  EXPECT_EQ(network.LoaderCount(), 1u) << "other ad types get no loader";
}

// The viewer closes the overlay before or after the countdown ran out.
TEST_F(NetworkAdControllerTest, RewardedAdClosedBeforeTheRewardFailsAndAfterItSucceeds) {
  for (bool watchedToTheEnd : {false, true}) {
    SCOPED_TRACE(watchedToTheEnd ? "closed after the reward" : "closed before the reward");
    // The test runner has already called SetUp once before the body, and calls TearDown once more
    // after it. The fixture therefore has to bear both being run twice in a row.
    SetUp();
    StartAds(SimpleTables(), TimedNetwork(1.0, false));
    Waterfall().PreLoad();
    RunSeconds(1.1);
    std::vector<bool> results;
    engine::Service<SDKHelper>().ShowAd("StartGame", [&](bool success) { results.push_back(success); });
    ASSERT_TRUE(Overlay().Visible());
    // The reward falls between the two durations: closing after 2.0 seconds is too early, after
    // 5.1 seconds it has been earned.
    RunSeconds(watchedToTheEnd ? 5.1 : 2.0);
    Overlay().Close();
    EXPECT_TRUE(results.empty()) << "the result reaches the game on the runner's tick";
    RunSeconds(0.2);
    EXPECT_EQ(results, (std::vector<bool>{watchedToTheEnd}));
    EXPECT_EQ(playerData->taskSteps, (std::vector<bool>{watchedToTheEnd}));
    EXPECT_EQ(Waterfall().VideoTimes(), 1) << "a closed video counts either way";
    EXPECT_EQ(Loader("rewarded_a")->IsInShow, false);
    TearDown();
  }
}

TEST_F(NetworkAdControllerTest, ShowOutcomeOfEachAdKind) {
  engine::AdNetworkSettings showError = InstantNetwork();
  showError.FailureMode = engine::AdNetworkFailureMode::ShowError;
  struct Case {
    const char* name;
    const char* scene;
    engine::AdNetworkSettings network;
    bool expected;
  };
  const std::vector<Case> cases = {
      {"closed interstitial counts as shown", "Screen", InstantNetwork(), true},
      {"rewarded show failure is an unsuccessful close", "StartGame", showError, false},
      {"interstitial show failure is an unsuccessful close", "Screen", showError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartAds(SimpleTables(), c.network);
    Waterfall().PreLoad();
    RunSeconds(0.1);
    // With the ShowError mode the load still succeeds, so an ad is ready here and the failure
    // comes only from the show itself.
    ASSERT_TRUE(engine::Service<SDKHelper>().IsHaveAd(c.scene));
    std::vector<bool> results;
    engine::Service<SDKHelper>().ShowAd(c.scene, [&](bool success) { results.push_back(success); });
    RunSeconds(0.3);
    EXPECT_EQ(results, (std::vector<bool>{c.expected}));
    EXPECT_FALSE(ui->maskOpen);
    TearDown();
  }
}

TEST_F(NetworkAdControllerTest, EndedShowsAreReportedRewardedFirstAndOnlyOnce) {
  StartAds(SimpleTables(), InstantNetwork());
  NetworkAdController& network = engine::Service<NetworkAdController>();
  network.LoadAds(NetworkAdController::InterstitialType, "2", "interstitial_a", 1);
  network.LoadAds(NetworkAdController::RewardedType, "1", "rewarded_a", 1);
  // The flags are set by hand, so no show has to run. The interstitial loader is made and flagged
  // first, which proves that the rewarded-first order does not come from creation order.
  Loader("interstitial_a", NetworkAdController::InterstitialType)->currentShowingAd = true;
  Loader("rewarded_a")->currentShowingAd = true;
  AdBase* ended = nullptr;
  ASSERT_TRUE(network.GetCurrentShowingAd(ended));
  EXPECT_EQ(ended, Loader("rewarded_a"));
  ASSERT_TRUE(network.GetCurrentShowingAd(ended));
  EXPECT_EQ(ended, Loader("interstitial_a", NetworkAdController::InterstitialType));
  // Each successful call uses up one ended show. With both taken, the third call returns false and
  // also resets the pointer, which still held the interstitial loader.
  EXPECT_FALSE(network.GetCurrentShowingAd(ended));
  EXPECT_EQ(ended, nullptr);
}

}  // namespace
}  // namespace siege::test
