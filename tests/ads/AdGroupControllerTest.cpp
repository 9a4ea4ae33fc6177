/*
 * Tests the advertising waterfall, which walks a place's groups in table order and picks the unit
 * to show. A test puts small tables in place, then either starts the whole ad stack through
 * StartAds or stops at LoadTables when no network is needed. Time moves frame by frame, and the
 * clock is set directly where a long span must pass. Results are read from the overlay, the
 * loaders' counters and the recorded tracking events. Tests that loop over cases call SetUp and
 * TearDown around each one, so every case begins with new recorders.
 */
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/PlatformController.h"
#include "tests/ads/AdTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace siege::test {
namespace {

class AdGroupControllerTest : public AdsTest {
protected:
  // Keeps the recorded order, so callers can compare whole lists. Labelled events are stored as
  // "name|label" and match by their name too.
  std::vector<std::string> EventsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& event : tracking->events) {
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // starts-with test.
      if (event.rfind(prefix, 0) == 0) found.push_back(event);
    }
    return found;
  }
};

// Groups in order (price 5, not ready), (price 20, ready), (price 5, ready): the show always waits,
// and a first group that is still loading holds back the ready ones behind it.
TEST_F(AdGroupControllerTest, WaitKeepsTheGroupOrderWhileAnEarlierGroupLoads) {
  // Times count from the ShowAd call. The overlay must still be hidden at hiddenUntil and up at
  // shownBy; a hiddenUntil of 0 leaves out the hidden check.
  struct Case {
    const char* name;
    int firstNetwork;
    double firstLoadDelay;
    double hiddenUntil;
    double shownBy;
    const char* shown;
  };
  // In the second case the first group needs 100 s, so the wait runs out at 15 s and the walk
  // takes the next ready group, "high". The checks at 14.8 and 15.2 s enclose that moment.
  const std::vector<Case> cases = {
      {"first group loads during the wait", 2, 1.0, 0.9, 1.3, "first"},
      {"first group still loading after 15 s", 2, 100.0, 14.8, 15.2, "high"},
      {"first group on another network never holds the walk", 3, 1.0, 0.0, 0.2, "high"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StartAds({{Scene(1, "StartGame", 1)},
              {Group(1, {1}, 5, 1), Group(2, {2}, 20, 1), Group(3, {3}, 5, 1)},
              {Unit(1, "first", AdType::Video, c.firstNetwork), Unit(2, "high"), Unit(3, "normal")}},
             TimedNetwork(1.0, false));
    // Leaves out group 1, so the other two are ready after 1.1 s while the first has not even
    // begun to load.
    for (const AdGroupUse& group : *Waterfall().GroupsOf("StartGame")) {
      if (group.Id() != 1) group.StartLoad();
    }
    RunSeconds(1.1);
    ASSERT_TRUE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));

    engine::AdNetworkSettings slow = TimedNetwork(c.firstLoadDelay, false);
    // Changed only after groups 2 and 3 have loaded, so the new delay applies to the load of the
    // first group that the show sets off.
    engine::Service<engine::AdNetwork>().Configure(slow);
    engine::Service<SDKHelper>().ShowAd("StartGame", nullptr);
    EXPECT_TRUE(Waterfall().IsInWait());
    if (c.hiddenUntil > 0) {
      RunSeconds(c.hiddenUntil);
      EXPECT_FALSE(Overlay().Visible());
      // Runs just the rest of the span: with 0.9 and 1.3 this is 0.4 s, or 8 frames.
      RunSeconds(c.shownBy - c.hiddenUntil);
    } else {
      RunSeconds(c.shownBy);
    }
    ASSERT_TRUE(Overlay().Visible());
    EXPECT_EQ(Overlay().PlacementId(), c.shown);
    EXPECT_FALSE(Waterfall().IsInWait());
    TearDown();
  }
}

TEST_F(AdGroupControllerTest, CheapFirstGroupThatIsReadyShowsAtOnce) {
  StartAds(
      {{Scene(1, "StartGame", 1)}, {Group(1, {1}, 5, 1), Group(2, {2}, 20, 1)}, {Unit(1, "cheap"), Unit(2, "high")}},
      TimedNetwork(1.0, false));
  // Preloads the cheap group, which is then ready before the show; that is what spares it the wait
  // seen in the test above.
  Waterfall().PreLoad();
  RunSeconds(1.1);
  int waits = 0;
  Waterfall().StartShow(
      "StartGame", [&] { ++waits; }, nullptr, nullptr);
  EXPECT_EQ(waits, 0);
  EXPECT_FALSE(Waterfall().IsInWait());
  ASSERT_TRUE(Overlay().Visible());
  EXPECT_EQ(Overlay().PlacementId(), "cheap");
}

TEST_F(AdGroupControllerTest, AdOlderThanAnHourIsDiscardedAtTheNextCheckAndReloaded) {
  StartAds(SimpleTables(), TimedNetwork());
  Waterfall().PreLoad();
  RunSeconds(1.1);
  ASSERT_TRUE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
  // The same loader is kept through the test, so its LoadTimes going from 1 to 2 proves a second
  // load and not a new object.
  AdBase* loader = Loader("rewarded_a");
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->LoadTimes, 1);

  // The clock is put one second before and then one second after the end time, which tests both
  // sides of the limit without running an hour of frames.
  engine::Time::realtimeSinceStartup = loader->LimitEndTime() - 1.0;
  EXPECT_TRUE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
  // Capturing starts after the first check, so the message must come from the check past the
  // limit.
  engine::LogCapture log;
  engine::Time::realtimeSinceStartup = loader->LimitEndTime() + 1.0;
  EXPECT_FALSE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
  EXPECT_TRUE(log.Contains("IsOutTime"));

  // The check above has dropped the old ad. Had it still counted as ready, this preload would have
  // left the unit alone, as a ready unit is not loaded again.
  Waterfall().PreLoad();
  EXPECT_EQ(loader->LoadTimes, 2);
  RunSeconds(1.1);
  EXPECT_TRUE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
}

TEST_F(AdGroupControllerTest, ClosedVideosCountTowardsTheirMilestones) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    int closedVideos;
    bool newPlayer;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"two videos reach nothing", std::nullopt, 2, false, {}},
      {"the third video, successful or not", std::nullopt, 3, false, {"Video_Look_3"}},
      {"a new player's first video", std::nullopt, 1, true, {"Video_Look_1_NewPlayer"}},
      {"a new player's third video",
       std::nullopt,
       3,
       true,
       {"Video_Look_1_NewPlayer", "Video_Look_3", "Video_Look_3_NewPlayer"}},
      {"the count goes on from the stored one", "5", 1, false, {"Video_Look_6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Stored before the waterfall is first asked for its count, so that the count goes on from it:
    // "5" and one closed video give Video_Look_6.
    if (c.stored) playerData->secrets[AdGroupController::VideoTimesKey] = *c.stored;
    playerData->newPlayer = c.newPlayer;
    LoadTables(SimpleTables());
    int start = Waterfall().VideoTimes();
    for (int i = 0; i < c.closedVideos; ++i) {
      // Success alternates, starting with true, so three videos include one failure and still
      // reach the milestone of 3.
      Waterfall().OnUnitClosed("1", i % 2 == 0);
      // Interstitials are not videos and do not count.
      Waterfall().OnUnitClosed("2", true);
    }
    EXPECT_EQ(EventsStartingWith("Video_Look"), c.expected);
    EXPECT_EQ(Waterfall().VideoTimes(), start + c.closedVideos);
    EXPECT_EQ(playerData->secrets[AdGroupController::VideoTimesKey], std::to_string(start + c.closedVideos));
    TearDown();
  }
}

TEST_F(AdGroupControllerTest, VideoClicksCountTowardsTheirMilestones) {
  LoadTables(SimpleTables());
  for (int i = 0; i < 5; ++i) {
    Waterfall().OnAdClick("1", static_cast<int>(AdType::Video));
    Waterfall().OnAdClick("2", static_cast<int>(AdType::Screen));
  }
  EXPECT_EQ(tracking->Count("Video_Click"), 5);
  // The trailing underscore in the prefix keeps the five plain Video_Click events out of the list.
  // Clicks 2 and 4 reach no milestone.
  EXPECT_EQ(EventsStartingWith("Video_Click_"),
            (std::vector<std::string>{"Video_Click_1", "Video_Click_3", "Video_Click_5"}));
  EXPECT_EQ(playerData->secrets[AdGroupController::VideoClickTimesKey], "5");
}

TEST_F(AdGroupControllerTest, UnreadableStoredCounterStartsFromZeroWithAWarning) {
  // Begins with digits on purpose: the whole text has to be a number, so the count is 0 and not
  // 12.
  playerData->secrets[AdGroupController::VideoTimesKey] = "12abc";
  LoadTables(SimpleTables());
  engine::LogCapture log;
  EXPECT_EQ(Waterfall().VideoTimes(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "VideoTimes"));
}

TEST_F(AdGroupControllerTest, PreloadStartsAfterFiveSecondsRepeatsEveryThirtyAndSkipsDearGroups) {
  engine::AdNetworkSettings failing = TimedNetwork();
  // Failed loads keep the cheap unit from ever being ready, so every preload round has to ask for
  // it again and can be counted.
  failing.FailureMode = engine::AdNetworkFailureMode::LoadError;
  StartAds(
      {{Scene(1, "StartGame", 1)}, {Group(1, {1}, 5, 1), Group(2, {2}, 20, 1)}, {Unit(1, "cheap"), Unit(2, "high")}},
      failing);
  // StartAds has run 0.55 s since the waterfall and its runner were made.
  struct Step {
    double until;
    int cheapLoads;
  };
  double now = 0.55;
  // Each pair of times encloses a round: none by 4.9 s, the first by 5.1 s, the second between
  // 34.9 and 35.1 s, the third by 65.1 s.
  for (const Step& step : std::vector<Step>{{4.9, 0}, {5.1, 1}, {34.9, 1}, {35.1, 2}, {65.1, 3}}) {
    RunSeconds(step.until - now);
    now = step.until;
    EXPECT_EQ(tracking->Count("VideoAdsRequire|1"), step.cheapLoads) << "at " << step.until << " s";
  }
  EXPECT_EQ(tracking->Count("VideoAdsRequire|2"), 0);
  // The third load was asked for at about 65 s and needs its 1 s delay before its error is
  // reported.
  RunSeconds(1.0);
  EXPECT_EQ(tracking->Count("ADLoadError|cheap"), 3);
}

TEST_F(AdGroupControllerTest, NoFillPausesLoadsForTheUnitsWait) {
  for (int noFillWait : {30, 0}) {
    SCOPED_TRACE(noFillWait);
    SetUp();
    engine::AdNetworkSettings failing = TimedNetwork();
    failing.FailureMode = engine::AdNetworkFailureMode::LoadError;
    StartAds({{Scene(1, "StartGame", 1)}, {Group(1, {1}, 5, 1)}, {Unit(1, "p", AdType::Video, 2, noFillWait)}},
             failing);
    Waterfall().PreLoad();
    // Lets the first load end in a plain load error, so the loader is idle with LoadTimes at 1
    // before the no-fill answer comes.
    RunSeconds(1.1);
    AdBase* loader = Loader("p");
    ASSERT_NE(loader, nullptr);
    ASSERT_FALSE(loader->IsInLoad);
    // The simulated network is set to another error, so the no-fill answer is handed to the
    // waterfall directly.
    Waterfall().OnPlacementLoadError("p", true, engine::AdNetwork::NoFillError);

    engine::LogCapture log;
    Waterfall().PreLoad();
    // A wait of 30 s holds the second load back and logs it; a wait of 0 lets it start at once,
    // which makes 2.
    EXPECT_EQ(loader->LoadTimes, noFillWait == 0 ? 2 : 1);
    EXPECT_EQ(log.Contains("IsInNoFill"), noFillWait != 0);
    if (noFillWait != 0) {
      RunFrames(1, FrameSeconds);
      // Moves just past the end of the pause, after which the same call must load again.
      engine::Time::realtimeSinceStartup = loader->NoFillEndTime() + 0.01;
      Waterfall().PreLoad();
      EXPECT_EQ(loader->LoadTimes, 2);
    }
    TearDown();
  }
}

TEST_F(AdGroupControllerTest, WasteGroupReloadsItsOtherUnitsWhileOneIsReady) {
  for (GroupLoadType loadType : {GroupLoadType::Normal, GroupLoadType::Waste}) {
    SCOPED_TRACE(static_cast<int>(loadType));
    SetUp();
    StartAds({{Scene(1, "StartGame", 1)}, {Group(1, {1, 2}, 5, 1, loadType)}, {Unit(1, "a"), Unit(2, "b")}},
             TimedNetwork());
    // Loads unit "a" alone, so the group has one ready unit and one that was never asked for when
    // the preload comes.
    engine::Service<PlatformController>().LoadAd(2, "1", 1, "a", 1);
    RunSeconds(1.1);
    ASSERT_TRUE(Loader("a")->IsReady);
    Waterfall().PreLoad();
    AdBase* second = Loader("b");
    // In a normal group one ready unit is enough and "b" may have no loader at all, hence the null
    // check before IsInLoad.
    EXPECT_EQ(second != nullptr && second->IsInLoad, loadType == GroupLoadType::Waste);
    EXPECT_EQ(Loader("a")->LoadTimes, 1) << "a ready unit is never loaded again";
    TearDown();
  }
}

TEST_F(AdGroupControllerTest, PriceLimitCountsOnlyUnitsPricedAtOrBelowIt) {
  StartAds({{Scene(1, "StartGame", 1)},
            {Group(1, {1, 2}, 5, 1)},
            {Unit(1, "top", AdType::Video, 2, 30, AdPrice::Top), Unit(2, "low", AdType::Video, 2, 30, AdPrice::Low)}},
           TimedNetwork());
  // Only the Low unit is loaded. A limit of Middle then finds nothing ready, a limit of Low finds
  // it, and so does asking without a limit.
  engine::Service<PlatformController>().LoadAd(2, "2", 1, "low", 1);
  RunSeconds(1.1);
  EXPECT_FALSE(Waterfall().IsAnyAdReady(static_cast<int>(AdPrice::Middle), "StartGame"));
  EXPECT_TRUE(Waterfall().IsAnyAdReady(static_cast<int>(AdPrice::Low), "StartGame"));
  EXPECT_TRUE(Waterfall().IsAnyAdReady("StartGame"));
}

TEST_F(AdGroupControllerTest, UnitsOfOtherNetworksAreTrackedButNeverLoadNorReady) {
  StartAds({{Scene(1, "StartGame", 1)}, {Group(1, {1}, 5, 1)}, {Unit(1, "elsewhere", AdType::Video, 3)}},
           TimedNetwork());
  bool ended = false;
  // Starts as true, so a false at the end must have been written by the callback.
  bool success = true;
  engine::Service<SDKHelper>().ShowAd("StartGame", [&](bool value) {
    ended = true;
    success = value;
  });
  EXPECT_EQ(tracking->Count("VideoAdsRequire|1"), 1);
  EXPECT_EQ(tracking->Count("AdRequire"), 1);
  // The request is tracked, yet no loader is made for a unit on network 3. The show therefore
  // waits in vain and ends without success between 14.9 and 15.1 s.
  EXPECT_EQ(engine::Service<NetworkAdController>().LoaderCount(), 0u);
  RunSeconds(14.9);
  EXPECT_FALSE(engine::Service<SDKHelper>().IsHaveAd("StartGame"));
  EXPECT_FALSE(ended);
  EXPECT_TRUE(ui->maskOpen);
  RunSeconds(0.2);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(success);
  // Sent when the 15 s wait runs out, whatever the number in its name says.
  EXPECT_EQ(tracking->Count("AdWaitOutTime60s"), 1);
  EXPECT_FALSE(ui->maskOpen);
  EXPECT_FALSE(Waterfall().IsInWait());
}

TEST_F(AdGroupControllerTest, NothingIsReadyBeforeInit) {
  // Loads the tables but never starts the ads, so the waterfall stays uninitialised.
  LoadTables(SimpleTables());
  EXPECT_FALSE(Waterfall().IsAnyAdReady("StartGame"));
  bool result = true;
  int calls = 0;
  Waterfall().StartShow(
      "StartGame", nullptr,
      [&](bool success) {
        result = success;
        ++calls;
      },
      nullptr);
  // No frame has run, so the refusal must come from within StartShow itself, and exactly once.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
}

TEST_F(AdGroupControllerTest, UnitIdLookupMatchesTheDecimalId) {
  LoadTables({{}, {}, {Unit(7, "seven"), Unit(70, "seventy")}});
  std::shared_ptr<AdUnit> unit;
  ASSERT_TRUE(Waterfall().TryGetAdUnitData("70", unit));
  EXPECT_EQ(unit->PlacementId, "seventy");
  // Ids are compared as text, so a leading zero finds nothing. The failed lookup also clears the
  // pointer that still held unit 70.
  EXPECT_FALSE(Waterfall().TryGetAdUnitData("07", unit));
  EXPECT_EQ(unit, nullptr);
}

}  // namespace
}  // namespace siege::test
