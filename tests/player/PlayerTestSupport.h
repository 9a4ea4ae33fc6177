// PlayerTest: a fresh game with the shipped tables, a hand-set clock, fixed
// tuning and recording fakes for the rest of the game and the windows.
// Restart() saves, throws every service away and loads the save again, as a
// new run of the game would.
#pragma once

#include "engine/core/AppPaths.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/ServiceSet.h"
#include "src/base/BackMainServices.h"
#include "src/config/ConfigAssets.h"
#include "src/config/ConfigService.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/GoldServices.h"
#include "src/player/GuideService.h"
#include "src/player/ManualPlayerClock.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/PlayerLifecycle.h"
#include "src/player/SkinServices.h"
#include "tests/player/DefaultPlayerHost.h"
#include "tests/player/StaticProgressionTuning.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestContext.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace siege::test {

// Returns answers from public fields that a test sets directly, and notes calls instead of acting
// on them. CurLevelInfoId gives LevelId and not the stored NowLevelId, so a test can choose the
// level without touching the save.
class RecordingHost : public DefaultPlayerHost {
public:
  // Name and label are joined without a separator, so expected entries must be written the same
  // way.
  void TrackEvent(const std::string& name, const std::string& label) override { Events.push_back(name + label); }
  void SetPlayerProperty(RoleType kind, int level) override { Properties[kind] = level; }
  // Zero means no override, and the limit is then worked out from the soldier table.
  int SoldierMaxLevel() override { return MaxLevel > 0 ? MaxLevel : DefaultPlayerHost::SoldierMaxLevel(); }
  int CurLevelInfoId() override { return LevelId; }
  std::vector<int> CurLevelUpgrades() override { return Upgrades; }
  bool Victory() override { return LastVictory; }
  int GetLoginFBGoldReward() override { return LoginReward; }
  // Keeps the callback instead of answering, so a test decides when a sign-in ends, with what
  // result, and how many are open at once.
  void LoginFB(std::function<void(bool)> done) override { PendingLogins.push_back(std::move(done)); }

  std::vector<std::string> Events;
  std::map<RoleType, int> Properties;
  int MaxLevel = 0;
  int LevelId = 10001;
  std::vector<int> Upgrades{0, 3};
  bool LastVictory = false;
  int LoginReward = 200;
  std::vector<std::function<void(bool)>> PendingLogins;
};

// Counts or lists the requests to open windows, so tests can check them without any user
// interface.
class RecordingWindows : public NullPlayerWindows {
public:
  bool IsMainMenuOpen() override { return MainMenuOpen; }
  void OpenGoldReward(int type, bool) override { GoldRewards.push_back(type); }
  void OpenUpgrades() override { ++UpgradeOffers; }
  void OpenHelpBook(int page) override { HelpPages.push_back(page); }
  void RefreshAdTask() override { ++AdTaskRefreshes; }

  // Open by default, so code that asks for the main menu finds it unless a test clears this.
  bool MainMenuOpen = true;
  std::vector<int> GoldRewards;
  int UpgradeOffers = 0;
  std::vector<int> HelpPages;
  int AdTaskRefreshes = 0;
};

// Ties the fakes, the tables and the services together. The fakes are shared with PlayerBindings,
// so a test can change a field in the middle of a run and the game code sees it.
class PlayerTest : public GameTest {
protected:
  // 2024-01-31 12:00:00 UTC, the day before a month's end rolls over.
  static constexpr int64_t StartSeconds = 1706702400;

  void SetUp() override {
    GameTest::SetUp();
    clockSeconds = StartSeconds;
    Install();
  }

  // Binds the fakes and loads the tables; the save store stays unloaded.
  void Install() {
    // New fakes are made on each call, so after Restart the recorded lists are empty and fields a
    // test had set are back at their defaults.
    clock = std::make_shared<ManualPlayerClock>(clockSeconds);
    host = std::make_shared<RecordingHost>();
    windows = std::make_shared<RecordingWindows>();
    tuning = std::make_shared<StaticProgressionTuning>();
    tuning->DefaultSkin = {{SkinType::Shield, 1},       {SkinType::Clothes, 0}, {SkinType::Weapon, 2},
                           {SkinType::Map, 100},        {SkinType::Lance, 4},   {SkinType::Horse, 6},
                           {SkinType::OnHorseWeapon, 7}};
    tuning->SkinADCount = {{SkinType::Clothes, 3}, {SkinType::Map, 1}};
    tuning->SkinAD_CD = 600;
    // Tests count on these two values: three super rewards a day, offered at a rate of 30.
    tuning->OpenSuperRewardCount = 3;
    tuning->OpenSuperRewardRate = 30;
    // Loads the shipped guides only when none are held, so guides chosen by a test stay in force
    // after Restart.
    if (!guides) guides = StaticProgressionTuning::LoadShippedGuides();
    tuning->Guides = guides;
    PlayerBindings::SetClock(clock);
    PlayerBindings::SetHost(host);
    PlayerBindings::SetWindows(windows);
    PlayerBindings::SetTuning(tuning);
    RegisterConfigAssetTypes();
    auto bundle = engine::AssetBundle::Load(engine::AppPaths::AssetsDir(), "Config");
    std::vector<std::shared_ptr<engine::Asset>> assets;
    // Copies the shared pointers, so the assets outlive the local bundle.
    for (const auto& [key, asset] : bundle->References) assets.push_back(asset);
    engine::Service<ConfigService>().PreLoad(assets);
  }

  // The player-data half of start-up, in the root object's order.
  void StartGame() {
    // Comes first, because the steps after it work on the loaded save; a test that wants only the
    // loaded defaults calls it alone.
    PlayerLifecycle::LoadPlayerData();
    PlayerLifecycle::StoreGameVersion();
    engine::Service<GoldServices>().InitReadData();
    engine::Service<GuideService>().InitGuideData();
    // Gives the menu queue the guide service as its context, so a running guide can hold back
    // queued menu work.
    engine::Service<BackMainServices>().SetContext(&engine::Service<GuideService>());
    engine::Service<SkinServices>().ReSetSkinData();
    engine::Service<SkinServices>().InitSkinData();
    engine::Service<PlayerDataServices>().CheckUpgradesCount();
    engine::Service<PlayerDataServices>().RefreshAdTaskConfig();
    engine::Service<PlayerDataServices>().InitData();
  }

  void Restart() {
    // Must come before the context is replaced, or changes not yet saved would be lost with the
    // old services.
    DataSaveHelper::SaveData();
    // Read before Install replaces the clock, so time goes on from where the test left it: after
    // advancing a day from the start, the new clock begins at 1706788800.
    clockSeconds = clock->ClientNowSeconds();
    siege::test::FreshContext();
    Install();
    StartGame();
  }

  // Looks the service up on each call, so it is right after Restart too; a reference kept from
  // before belongs to the discarded services.
  PlayerDataServices& Data() { return engine::Service<PlayerDataServices>(); }

  int64_t clockSeconds = StartSeconds;
  std::shared_ptr<ManualPlayerClock> clock;
  std::shared_ptr<RecordingHost> host;
  std::shared_ptr<RecordingWindows> windows;
  std::shared_ptr<StaticProgressionTuning> tuning;
  // Kept across restarts; the shipped guides unless a test chose others.
  std::shared_ptr<const GuideConfigs> guides;
};

}  // namespace siege::test
