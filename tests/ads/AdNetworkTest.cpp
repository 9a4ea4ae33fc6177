/*
 * Tests the simulated ad network by itself, without the game's waterfall. Each ad is created,
 * loaded and shown through its own object, while the network works off delays and reports back
 * when it is pumped, as happens in every frame. Tests therefore run a frame after closing an ad
 * before they read its events. Time comes in steps of 0.05 s, and checks sit a little before and
 * after each delay. A single overlay is shared by all ads, so only one ad can be showing at a
 * time.
 */
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdNetworkInterstitialAd.h"
#include "engine/services/AdNetworkRewardedAd.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Records what a rewarded ad reports, in order.
struct RewardedRecorder {
  // Subscribes with lambdas that hold this recorder's address, so it must stay in place for as
  // long as the ad can report. Events sent before it was made are missing from the list.
  explicit RewardedRecorder(const std::shared_ptr<AdNetworkRewardedAd>& ad) {
    ad->OnAdLoaded += Delegate<void()>([this] { events.push_back("loaded"); });
    ad->OnAdFailedToLoad +=
        Delegate<void(std::string)>([this](std::string e) { events.push_back("load failed: " + e); });
    ad->OnAdOpening += Delegate<void()>([this] { events.push_back("opening"); });
    ad->OnUserEarnedReward += Delegate<void()>([this] { events.push_back("reward"); });
    ad->OnAdFailedToShow +=
        Delegate<void(std::string)>([this](std::string e) { events.push_back("show failed: " + e); });
    ad->OnAdClosed += Delegate<void()>([this] { events.push_back("closed"); });
  }
  std::vector<std::string> events;
};

class AdNetworkTest : public siege::test::GameTest {
protected:
  static constexpr float FrameSeconds = 0.05f;

  void Start(const AdNetworkSettings& settings) {
    engine::Service<AdNetwork>().Configure(settings);
    engine::Service<AdNetwork>().Initialize([this] { initialized = true; });
  }
  // Adding 0.5 rounds to the nearest frame. The float 0.05 is slightly above its decimal value, so
  // 0.15 s divides to just under 3 and would be cut to 2 frames.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / FrameSeconds + 0.5), FrameSeconds); }

  // A 1 s load and a 5 s ad that stays up until the test closes it, so the test decides how long
  // it is watched.
  AdNetworkSettings Timed() {
    AdNetworkSettings settings;
    settings.LoadDelaySeconds = 1.0;
    settings.LengthSeconds = 5.0;
    settings.AutoClose = false;
    return settings;
  }

  // A started network with one loaded rewarded ad.
  std::shared_ptr<AdNetworkRewardedAd> LoadedRewarded(const AdNetworkSettings& settings) {
    Start(settings);
    // Passes the half second of start-up, since a load asked for earlier is refused.
    RunSeconds(0.6);
    auto ad = AdNetworkRewardedAd::Create("p");
    ad->Load({});
    // Passes the 1 s load delay. The loaded event has been sent by the time the ad is returned, so
    // a recorder attached afterwards does not see it.
    RunSeconds(1.1);
    return ad;
  }

  bool initialized = false;
};

TEST_F(AdNetworkTest, InitialisesAfterHalfASecondAndRefusesLoadsBefore) {
  Start(Timed());
  auto early = AdNetworkRewardedAd::Create("early");
  RewardedRecorder recorder(early);
  early->Load({});
  RunSeconds(0.4);
  EXPECT_FALSE(initialized);
  EXPECT_FALSE(engine::Service<AdNetwork>().IsInitialized());
  EXPECT_EQ(recorder.events, (std::vector<std::string>{std::string("load failed: ") + AdNetwork::NotInitializedError}));
  // Brings the total to 0.55 s, just past the half second. The refused load has already been
  // answered and is not tried again.
  RunSeconds(0.15);
  EXPECT_TRUE(initialized);
}

TEST_F(AdNetworkTest, LoadOutcomeFollowsDelayFailureModeAndFillRate) {
  // FailureMode and fillRate are set together: a forced error wins over a fill rate of 1, and
  // ShowError leaves loading untouched.
  struct Case {
    const char* name;
    AdNetworkFailureMode mode;
    double fillRate;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"fills", AdNetworkFailureMode::None, 1.0, "loaded"},
      {"fill rate zero", AdNetworkFailureMode::None, 0.0, "load failed: No fill"},
      {"forced error", AdNetworkFailureMode::LoadError, 1.0, "load failed: Internal error"},
      {"forced no fill", AdNetworkFailureMode::NoFill, 1.0, "load failed: No fill"},
      {"show errors still load", AdNetworkFailureMode::ShowError, 1.0, "loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AdNetworkSettings settings = Timed();
    settings.FailureMode = c.mode;
    settings.FillRate = c.fillRate;
    Start(settings);
    RunSeconds(0.6);
    auto ad = AdNetworkRewardedAd::Create("p");
    RewardedRecorder recorder(ad);
    ad->Load({});
    RunSeconds(0.9);
    EXPECT_TRUE(recorder.events.empty()) << "answered before the load delay";
    EXPECT_TRUE(ad->IsLoading());
    // Takes the wait from 0.9 s to 1.1 s, across the 1 s delay.
    RunSeconds(0.2);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{c.expected}));
    // The std::string makes this compare the text; two plain char pointers would be compared by
    // address.
    EXPECT_EQ(ad->IsLoaded(), std::string(c.expected) == "loaded");
    TearDown();
  }
}

TEST_F(AdNetworkTest, PartialFillRateDrawsFromTheSeededGenerator) {
  // Runs a whole session with its own SetUp and TearDown and returns which of 40 ads filled, in
  // order. Seeding before the loads makes the draws repeatable.
  auto fills = [&](uint64_t seed) {
    SetUp();
    Random::Seed(seed);
    AdNetworkSettings settings = Timed();
    settings.FillRate = 0.5;
    Start(settings);
    RunSeconds(0.6);
    std::vector<bool> outcome;
    std::vector<std::shared_ptr<AdNetworkRewardedAd>> ads;
    for (int i = 0; i < 40; ++i) {
      ads.push_back(AdNetworkRewardedAd::Create("p" + std::to_string(i)));
      ads.back()->Load({});
    }
    RunSeconds(1.1);
    for (const auto& ad : ads) outcome.push_back(ad->IsLoaded());
    TearDown();
    return outcome;
  };
  std::vector<bool> first = fills(7);
  EXPECT_EQ(fills(7), first);
  // With a fixed seed the count is the same in every run. Neither none nor all 40 may fill, which
  // shows that the rate is drawn per ad and not once for the session.
  long filled = std::count(first.begin(), first.end(), true);
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 40);
}

TEST_F(AdNetworkTest, RewardOnlyWhenTheCountdownEndsBeforeClose) {
  struct Case {
    const char* name;
    double watchSeconds;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"closed at once", 0.1, {"loaded", "opening", "closed"}},
      {"closed one second early", 4.0, {"loaded", "opening", "closed"}},
      {"watched to the end", 5.1, {"loaded", "opening", "reward", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto ad = LoadedRewarded(Timed());
    RewardedRecorder recorder(ad);
    // The ad was loaded before the recorder existed, so its first event is put in by hand to match
    // the expected lists.
    recorder.events.push_back("loaded");
    ad->Show();
    AdNetworkOverlay& overlay = engine::Service<AdNetwork>().Overlay();
    ASSERT_TRUE(overlay.Visible());
    EXPECT_EQ(overlay.SecondsLeft(), 5);
    // True before a second has been watched, so it tells the kind of ad and not that a reward was
    // earned.
    EXPECT_TRUE(overlay.Rewarded());
    // The ad lasts 5 s: closing after 4.0 s gives no reward, while 5.1 s is past the end and gives
    // one.
    RunSeconds(c.watchSeconds);
    EXPECT_TRUE(overlay.Visible()) << "without auto close only the close button ends the ad";
    overlay.Close();
    EXPECT_FALSE(overlay.Visible());
    // The overlay goes down inside Close, but the ad's events arrive only when the next frame
    // pumps the network.
    RunFrames(1, FrameSeconds);
    EXPECT_EQ(recorder.events, c.expected);
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is used up";
    TearDown();
  }
}

// What the UI toolkit's drawing of the overlay is told: the open, each new whole second, the close.
class RecordingView : public AdNetworkOverlayView {
public:
  void OverlayOpened(AdNetworkOverlay& overlay) override { shown.push_back(overlay.SecondsLeft()); }
  void OverlayChanged(AdNetworkOverlay& overlay) override { shown.push_back(overlay.SecondsLeft()); }
  void OverlayClosed(AdNetworkOverlay& /*overlay*/) override { closed = true; }
  std::vector<int> shown;
  bool closed = false;
};

TEST_F(AdNetworkTest, OverlayViewFollowsTheCountdownAndAutoCloseEndsTheAd) {
  AdNetworkSettings settings = Timed();
  settings.AutoClose = true;
  auto ad = LoadedRewarded(settings);
  RewardedRecorder recorder(ad);
  RecordingView view;
  // Set before Show, so the view is also told of the opening.
  engine::Service<AdNetwork>().Overlay().SetView(&view);
  ad->Show();
  RunSeconds(5.1);
  // The opening gives 5 and each later second one change, so a 5 s ad yields six values down to 0.
  EXPECT_EQ(view.shown, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_TRUE(view.closed);
  RunFrames(1, FrameSeconds);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"opening", "reward", "closed"}));
}

TEST_F(AdNetworkTest, AnswersArriveOnlyWhenTheNetworkIsPumped) {
  auto ad = LoadedRewarded(Timed());
  RewardedRecorder recorder(ad);
  ad->Show();
  AdNetworkOverlay& overlay = engine::Service<AdNetwork>().Overlay();
  // Ends the countdown without any time passing, which earns the reward. No frame runs in between,
  // so the events are held until Pump is called by hand.
  overlay.FinishCountdown();
  overlay.Close();
  EXPECT_TRUE(recorder.events.empty());
  engine::Service<AdNetwork>().Pump(Time::realtimeSinceStartup);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"opening", "reward", "closed"}));
}

TEST_F(AdNetworkTest, ShowFailsWhenNotLoadedBusyOrForced) {
  AdNetworkSettings forced = Timed();
  forced.FailureMode = AdNetworkFailureMode::ShowError;
  struct Case {
    const char* name;
    AdNetworkSettings settings;
    bool load;
    bool busy;
    std::string error;
  };
  // Each case meets a single obstacle: the ad was never loaded, the overlay is taken by the other
  // ad, or the network is told to fail the show.
  const std::vector<Case> cases = {
      {"not loaded", Timed(), false, false, AdNetwork::NotLoadedError},
      {"another ad showing", Timed(), true, true, AdNetwork::BusyError},
      {"forced", forced, true, false, AdNetwork::ShowError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Start(c.settings);
    RunSeconds(0.6);
    auto other = AdNetworkInterstitialAd::Create("other");
    auto ad = AdNetworkRewardedAd::Create("p");
    if (c.busy) other->Load({});
    if (c.load) ad->Load({});
    RunSeconds(1.1);
    // Must come before the tested ad's Show, so that the overlay is already taken when that ad
    // asks for it.
    if (c.busy) other->Show();
    RewardedRecorder recorder(ad);
    ad->Show();
    RunFrames(1, FrameSeconds);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"show failed: " + c.error}));
    EXPECT_EQ(engine::Service<AdNetwork>().Overlay().Visible(), c.busy) << "only the other ad's overlay may be up";
    TearDown();
  }
}

TEST_F(AdNetworkTest, InstantModeCompletesAWholeAdWithinOneFrame) {
  AdNetworkSettings instant;
  instant.Instant = true;
  // Even with auto close off, instant mode runs the ad through to its reward and its close.
  instant.AutoClose = false;
  Start(instant);
  RunFrames(1, FrameSeconds);
  ASSERT_TRUE(initialized);
  auto ad = AdNetworkRewardedAd::Create("p");
  RewardedRecorder recorder(ad);
  ad->Load({});
  RunFrames(1, FrameSeconds);
  ad->Show();
  RunFrames(1, FrameSeconds);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
  EXPECT_FALSE(engine::Service<AdNetwork>().Overlay().Visible());
}

TEST_F(AdNetworkTest, DestroyedAdReportsNothingAndTakesItsOverlayDown) {
  Start(Timed());
  RunSeconds(0.6);
  auto pending = AdNetworkInterstitialAd::Create("pending");
  int events = 0;
  pending->OnAdLoaded += Delegate<void()>([&] { ++events; });
  pending->Load({});
  // Destroyed while its load is still pending. Running past the 1 s delay then shows that the load
  // was dropped and not merely late.
  pending->Destroy();
  RunSeconds(1.1);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(engine::Service<AdNetwork>().PendingLoadCount(), 0u);

  auto shown = AdNetworkInterstitialAd::Create("shown");
  shown->Load({});
  RunSeconds(1.1);
  // Subscribed after loading, so only a close could raise the counter, which the first part left
  // at 0.
  shown->OnAdClosed += Delegate<void()>([&] { ++events; });
  shown->Show();
  ASSERT_TRUE(engine::Service<AdNetwork>().Overlay().Visible());
  shown->Destroy();
  RunFrames(1, FrameSeconds);
  EXPECT_FALSE(engine::Service<AdNetwork>().Overlay().Visible());
  EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace engine
