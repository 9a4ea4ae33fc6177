// Shared pieces of the advertising tests: recorders for the player data, the
// window manager, audio and tracking the ad code calls, table builders, and a
// fixture that installs them and drives the simulated network frame by frame.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/services/AdNetwork.h"
#include "src/ads/AdGameObject.h"
#include "src/ads/AdGroupController.h"
#include "src/ads/AdHooks.h"
#include "src/ads/NetworkAdController.h"
#include "src/ads/PlatformController.h"
#include "src/ads/SDKConfig.h"
#include "src/ads/SDKHelper.h"
#include "src/config/ConfigCategories.h"
#include "src/config/ConfigService.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace siege::test {

// Stands in for the player's saved data. Tests fill secrets and newPlayer beforehand and read back
// what the ad code stored.
class RecordingPlayerData : public IAdPlayerData {
public:
  // A key that was never set gives the caller's own default, which is how a test stands for a
  // player with nothing saved.
  std::string GetSecretString(const std::string& key, const std::string& defaultData) override {
    auto it = secrets.find(key);
    return it == secrets.end() ? defaultData : it->second;
  }
  void SetSecretString(const std::string& key, const std::string& data) override { secrets[key] = data; }
  bool CheckNewPlayer() override { return newPlayer; }
  // Appends every report, so a test can also notice one sent twice.
  void ADTaskComplete(bool complete) override { taskSteps.push_back(complete); }

  std::map<std::string, std::string> secrets;
  bool newPlayer = false;
  std::vector<bool> taskSteps;
};

// The loading mask blocks every touch while it is open, like the window it stands for.
class RecordingUi : public IAdUiServices {
public:
  void OpenLoadMask() override {
    maskOpen = true;
    // Counts each call, even when the mask is already open, whereas maskOpen holds the latest
    // state and a single close clears it.
    ++maskOpens;
  }
  void CloseLoadMask() override { maskOpen = false; }
  void ShowToast(const std::string& str, bool /*isWin*/) override { toasts.push_back(str); }
  bool Touchable() const { return !maskOpen; }

  bool maskOpen = false;
  int maskOpens = 0;
  std::vector<std::string> toasts;
};

class RecordingAudio : public IAdAudio {
public:
  // Keeps the order of the calls, so a mute and the unmute after it can be checked as a pair.
  void MuteAllAudioSource(bool mute) override { calls.push_back(mute); }
  std::vector<bool> calls;
};

class RecordingTracking : public IAdTracking {
public:
  void Event(const std::string& eventName) override { events.push_back(eventName); }
  void Event(const std::string& eventName, const std::string& eventLabel) override {
    // Joins name and label so that one list holds both kinds in order: the event "VideoAdsRequire"
    // with label "1" becomes "VideoAdsRequire|1".
    events.push_back(eventName + "|" + eventLabel);
  }
  // Matches the whole text. "Video_Click" does not count "Video_Click_1", and a labelled event is
  // found only with its label.
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  bool Has(const std::string& name) const { return Count(name) > 0; }
  std::vector<std::string> events;
};

// A scene is served by the groups with the same GroupType, so the number given here must match
// that of the groups meant for it.
inline std::shared_ptr<AdScene> Scene(int id, const std::string& name, int groupType) {
  auto row = std::make_shared<AdScene>();
  row->Id = id;
  row->Name = name;
  row->GroupType = groupType;
  return row;
}

// The order of the unit ids is kept. Price decides more than value: in these tests a group at 5 is
// preloaded and one at 20 is not.
inline std::shared_ptr<AdGroup> Group(int id, std::vector<int> units, int price, int groupType,
                                      GroupLoadType loadType = GroupLoadType::Normal,
                                      AdUsePlatform platform = AdUsePlatform::ANDROID) {
  auto row = std::make_shared<AdGroup>();
  row->Id = id;
  row->Units = ConfigList<int>(std::move(units));
  row->Price = price;
  row->GroupType = groupType;
  row->LoadType = loadType;
  row->AdUsePlatform = platform;
  return row;
}

// The placement also serves as the name, and tests recognise the shown ad by it, so it should be
// unique within a table. Units on platform 2, the default, are the ones that load; tests pass 3
// for a unit that must not.
inline std::shared_ptr<AdUnit> Unit(int id, const std::string& placement, AdType type = AdType::Video, int platform = 2,
                                    int noFillWait = 30, AdPrice price = AdPrice::Middle) {
  auto row = std::make_shared<AdUnit>();
  row->Id = id;
  row->Name = placement;
  row->PlacementId = placement;
  row->Platform = static_cast<siege::AdPlatform>(platform);
  row->Type = type;
  row->Price = price;
  row->LoadCount = 1;
  row->NoFillWait = noFillWait;
  return row;
}

// Tests fill this with nested braces, so the order of scenes, groups and units is part of its use.
struct AdTables {
  std::vector<std::shared_ptr<AdScene>> Scenes;
  std::vector<std::shared_ptr<AdGroup>> Groups;
  std::vector<std::shared_ptr<AdUnit>> Units;
};

// One rewarded place "StartGame" (type 1) served by a normal group of one unit, and the interstitial
// place "Screen" (type 2).
inline AdTables SimpleTables() {
  return {{Scene(1, "StartGame", 1), Scene(2, "Screen", 2)},
          {Group(1, {1}, 5, 1), Group(2, {2}, 5, 2)},
          {Unit(1, "rewarded_a"), Unit(2, "interstitial_a", AdType::Screen)}};
}

inline engine::AdNetworkSettings InstantNetwork() {
  engine::AdNetworkSettings settings;
  settings.Instant = true;
  return settings;
}

// Only the load delay and the closing vary between tests. The fixed 0.5 s start-up is what makes
// StartAds take 0.55 s, a figure the preload test counts from.
inline engine::AdNetworkSettings TimedNetwork(double loadDelay = 1.0, bool autoClose = true) {
  engine::AdNetworkSettings settings;
  settings.InitDelaySeconds = 0.5;
  settings.LoadDelaySeconds = loadDelay;
  settings.LengthSeconds = 5.0;
  settings.AutoClose = autoClose;
  return settings;
}

class AdsTest : public GameTest {
protected:
  static constexpr float FrameSeconds = 0.05f;

  // Tests that loop over cases call this again, so each case gets empty recorders. The hooks and
  // the fixture share them, which lets a test read what the ad code wrote.
  void SetUp() override {
    GameTest::SetUp();
    playerData = std::make_shared<RecordingPlayerData>();
    ui = std::make_shared<RecordingUi>();
    audio = std::make_shared<RecordingAudio>();
    tracking = std::make_shared<RecordingTracking>();
    AdHooks& hooks = engine::Service<AdHooks>();
    hooks.SetPlayerData(playerData);
    hooks.SetUi(ui);
    hooks.SetAudio(audio);
    hooks.SetTracking(tracking);
  }

  // Puts the tables in place without starting any ads; tests that need an uninitialised waterfall
  // call this alone. StartAds calls it itself.
  void LoadTables(const AdTables& tables) {
    auto scenes = std::make_shared<AdSceneCategory>();
    scenes->Data = tables.Scenes;
    auto groups = std::make_shared<AdGroupCategory>();
    groups->Data = tables.Groups;
    auto units = std::make_shared<AdUnitCategory>();
    units->Data = tables.Units;
    auto texts = std::make_shared<LanguageConfigCategory>();
    auto signInFailed = std::make_shared<LanguageConfig>();
    signInFailed->Id = SDKHelper::SignInFailedTextId;
    // The same words go into each language, so the text does not depend on which one is chosen.
    signInFailed->English = signInFailed->ChineseSimplified = signInFailed->ChineseTraditional = "sign-in failed";
    signInFailed->Korean = signInFailed->German = signInFailed->Japanese = "sign-in failed";
    texts->Data = {signInFailed};
    engine::Service<ConfigService>().PreLoad({scenes, groups, units, texts});
  }

  // Tables, network and waterfall, through the facade as the start-up does; waits for the SDK.
  void StartAds(const AdTables& tables, const engine::AdNetworkSettings& network) {
    // Tables and SDKConfig come before Init, so the facade starts with both in place.
    LoadTables(tables);
    SDKConfigData data;
    data.AdSimulation = network;
    data.SignInSimulation.DelaySeconds = 0.5;
    SDKConfig::Create(data);
    engine::Service<SDKHelper>().Init();
    // Waits one frame beyond the start-up delay: 0.5 + 0.05 s is 11 frames. An instant network
    // needs just one.
    RunSeconds(network.Instant ? FrameSeconds : network.InitDelaySeconds + FrameSeconds);
    ASSERT_TRUE(engine::Service<NetworkAdController>().isInit);
  }

  // Rounds to the nearest frame, because differences of times are inexact: 5.1 - 4.9 comes out
  // just under 0.2, and cutting it off would give 3 frames where 4 are meant.
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / FrameSeconds)), FrameSeconds); }

  AdGroupController& Waterfall() { return engine::Service<AdGroupController>(); }
  engine::AdNetworkOverlay& Overlay() { return engine::Service<engine::AdNetwork>().Overlay(); }
  // Looks among rewarded loaders unless told otherwise, so an interstitial needs its own type. The
  // result can be null and is checked before use where a loader may not exist.
  AdBase* Loader(const std::string& placement, int type = NetworkAdController::RewardedType) {
    return engine::Service<NetworkAdController>().FindLoader(type, placement);
  }

  // SetUp replaces these four objects, so a pointer taken before it does not lead to the recorders
  // that the hooks use.
  std::shared_ptr<RecordingPlayerData> playerData = std::make_shared<RecordingPlayerData>();
  std::shared_ptr<RecordingUi> ui = std::make_shared<RecordingUi>();
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  std::shared_ptr<RecordingTracking> tracking = std::make_shared<RecordingTracking>();
};

}  // namespace siege::test
