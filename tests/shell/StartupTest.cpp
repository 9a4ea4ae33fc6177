// The whole start-up of the real game: the order of its steps, a first run,
// an old save that needs the skin migration, and the day roll-over that waits
// for a trusted clock while the game runs.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "src/battle/BattleServices.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/ManualPlayerClock.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/PlayerEnums.h"
#include "src/player/SkinServices.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/GameController.h"
#include "src/ui/UiServices.h"
#include "tests/support/TestContext.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace siege::test {
namespace {

class StartupTest : public GameTest {
protected:
  void Boot() {
    engine::Object* root = engine::World::Create("GameController");
    root->AddComponent<ResourcesService>();
    controller = root->AddComponent<GameController>();
  }

  // Ends the running game as a quit would and forgets every service, keeping the data folder.
  void Quit() {
    engine::World::Current().BroadcastApplicationQuit();
    siege::test::FreshContext();
    engine::Time::Reset();
    controller = nullptr;
  }

  static std::vector<std::string> Steps(const engine::LogCapture& log) {
    const std::string prefix = GameController::StartupStepPrefix;
    std::vector<std::string> steps;
    for (const engine::LogRecord& record : log.Records()) {
      if (record.Level == engine::LogLevel::Info && record.Text.rfind(prefix, 0) == 0)
        steps.push_back(record.Text.substr(prefix.size()));
    }
    return steps;
  }

  GameController* controller = nullptr;
};

TEST_F(StartupTest, EveryStepRunsOnceInTheFixedOrder) {
  engine::LogCapture log;
  Boot();
  RunFrames(1);
  ASSERT_FALSE(controller->StartupError().has_value()) << *controller->StartupError();
  const std::vector<std::string> expected = {
      "TrackEvent.Init",
      "Define.performance",
      "Screen settings",
      "TimeHelper.GetWebTime",
      "UIServices.SetupFonts",
      "ConfigService.PreLoad",
      "DataSaveHelper.LoadData, IsNewPlayer, VersionSkin",
      "SaveRepair.FitToTables",
      "LastLoadDataGameVersion",
      "AudioServices.InitData",
      "GoldServices.InitReadData",
      "GuideService.InitGuideData",
      "SkinServices.ReSetSkinData",
      "SkinServices.InitSkinData",
      "LevelServices.SetLevelData",
      "BattleServices.InitBattleData",
      "PlayerDataServices.CheckUpgreadesCount",
      "PlayerDataServices.RefreshAdTaskConfig",
      "PlayerAIServices.InitData",
      "PlayerDataServices.InitData",
      "OneSecondIncrease += UpdateDay",
      "SDKHelper.Init",
      "LoadDependenciesBundle RoleGPUAnima",
      "AddPackage Public",
      "AddPackage Main",
      "AddPackage Battle",
      "OpenWindow Panel_Main",
      "LoadBundle Lines",
      "LoadBundle UiEffect",
      "LoadBundle Sound",
      "LoadBundle Plane",
      "UIServices.ApplyCameraFieldView",
      "BuildServices.ProLoadPlanePool",
      // The bundles load within the first frame, so the map follows in that same frame.
      "CurrentFrame",
      "BuildServices.InitData",
      "CameraController.AcMoveOver += InMainMenu",
  };
  EXPECT_EQ(Steps(log), expected);
  EXPECT_EQ(engine::Time::targetFrameRate, engine::Service<PlayerDataServices>().CurrentFrame.Value());
  EXPECT_EQ(engine::Input::MultiTouchEnabled(), false);
  EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(StartupTest, FirstRunWithoutSaveStoreOpensTheMenuWithDefaultSkins) {
  ASSERT_FALSE(std::filesystem::exists(DataSaveHelper::SaveFilePath()));
  Boot();
  RunFrames(1);
  ASSERT_TRUE(controller->LoadingFinished());
  EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main));
  EXPECT_EQ(engine::Service<BattleServices>().CurGameType, GameType::Main);
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Start-up consumed the new-player mark.
  EXPECT_FALSE(data.IsNewPlayer());
  for (SkinType slot : EquipSkinTypes) {
    EXPECT_EQ(data.GetUseSkin(slot), engine::Service<SkinServices>().GetDefaultSkinID(slot)) << EnumName(slot);
  }
  // Quitting writes the store, and the next start is no longer a first run.
  Quit();
  EXPECT_TRUE(std::filesystem::exists(DataSaveHelper::SaveFilePath()));
  Boot();
  RunFrames(1);
  EXPECT_FALSE(engine::Service<PlayerDataServices>().IsNewPlayer());
  EXPECT_EQ(DataSaveHelper::LastLoadSource(), DataSaveHelper::LoadSource::SaveFile);
}

TEST_F(StartupTest, OldSaveWithoutSkinSlotsIsMigratedAndKeepsEverythingElse) {
  constexpr int ShieldFromAnOldVersion = 14;
  {
    // A save written before most skin slots existed: only the shield is recorded.
    Boot();
    RunFrames(1);
    PlayerDataServices& old = engine::Service<PlayerDataServices>();
    ASSERT_NE(engine::Service<SkinServices>().GetDefaultSkinID(SkinType::Shield), ShieldFromAnOldVersion);
    old.RecordSkin.Mutable().clear();
    old.RecordSkin.Mutable()[SkinType::Shield] = {LocalSkin(ShieldFromAnOldVersion, false)};
    old.RecordSkin.Save();
    old.UseSkin.Mutable().clear();
    old.UseSkin.Mutable()[SkinType::Shield] = ShieldFromAnOldVersion;
    old.UseSkin.Save();
    old.Gold.SetValue(1234);
    old.NowLevelId.SetValue(10003);
    old.MaxLevelId.SetValue(10003);
    old.LastLoadDataGameVersion.SetValue("0.0.1");
    ASSERT_TRUE(DataSaveHelper::SaveData());
    Quit();
  }
  Boot();
  RunFrames(1);
  ASSERT_TRUE(controller->LoadingFinished());
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  for (SkinType slot : EquipSkinTypes) {
    ASSERT_EQ(data.RecordSkin.Value().count(slot), 1u) << EnumName(slot);
    if (slot == SkinType::Shield) continue;
    EXPECT_EQ(data.GetUseSkin(slot), engine::Service<SkinServices>().GetDefaultSkinID(slot)) << EnumName(slot);
  }
  EXPECT_EQ(data.GetUseSkin(SkinType::Shield), ShieldFromAnOldVersion);
  EXPECT_EQ(data.RecordSkin.Value().at(SkinType::Shield).size(), 1u);
  EXPECT_EQ(data.Gold.Value(), 1234);
  EXPECT_EQ(data.NowLevelId.Value(), 10003);
  EXPECT_EQ(data.MaxLevelId.Value(), 10003);
  EXPECT_FALSE(data.IsNewPlayer());
  EXPECT_NE(data.LastLoadDataGameVersion.Value(), "0.0.1");
}

TEST_F(StartupTest, DayChangeDuringPlayWaitsForNetworkTime) {
  auto clock = std::make_shared<ManualPlayerClock>(ManualPlayerClock::SecondsOfDay(20250131) + 86398, false);
  PlayerBindings::SetClock(clock);
  Boot();
  RunFrames(1);
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  data.LastPlayGameDay.SetValue(20250131);
  data.TodayGoldRewardCount.SetValue(1);
  data.IsNewDay.SetValue(0);
  const int rewards = data.TodayGoldRewardCount.Value();

  // Midnight passes while no network time is known: the device's date is not trusted.
  clock->Advance(5);
  RunFrames(150);
  EXPECT_EQ(data.LastPlayGameDay.Value(), 20250131);
  EXPECT_EQ(data.TodayGoldRewardCount.Value(), rewards);
  EXPECT_EQ(data.IsNewDay.Value(), 0);

  // Within a second of the time becoming known the new day is acted on, once.
  clock->SetTimeKnown(true);
  RunFrames(65);
  EXPECT_EQ(data.LastPlayGameDay.Value(), 20250201);
  EXPECT_EQ(data.IsNewDay.Value(), 1);
  EXPECT_NE(data.TodayGoldRewardCount.Value(), rewards);

  // Moving the clock back a day changes nothing.
  data.IsNewDay.SetValue(0);
  clock->Advance(-86400);
  RunFrames(120);
  EXPECT_EQ(data.LastPlayGameDay.Value(), 20250201);
  EXPECT_EQ(data.IsNewDay.Value(), 0);
}

}  // namespace
}  // namespace siege::test
