/*
 * Starts the controller on a bare root object, without the rest of the game, and steps frames to
 * watch it load tables and bundles, drive the timers and report a failed start. Tests that need
 * the controller call Boot first and then run frames, because loading happens in the first frame
 * and not on creation. The remaining tests use Define and SceneServices directly and never boot.
 */
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "src/base/Define.h"
#include "src/base/TimerService.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"
#include "src/resources/ResourcesService.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/GameController.h"

namespace siege::test {
namespace {

class GameControllerTest : public GameTest {
protected:
  // The asset types are registered and the resources component is attached before the controller,
  // which finds both in place when it loads.
  void Boot() {
    RegisterAssetTypes();
    engine::Object* root = engine::World::Create("GameController");
    root->AddComponent<ResourcesService>();
    controller = root->AddComponent<GameController>();
  }

  GameController* controller = nullptr;
};

TEST_F(GameControllerTest, FirstFrameLoadsTablesAndCommonBundlesAndFinishes) {
  Boot();
  EXPECT_EQ(engine::FindService<GameController>(), controller);
  EXPECT_TRUE(controller->IsGPUEntity);
  EXPECT_FALSE(controller->IsInit);
  RunFrames(1);
  EXPECT_TRUE(controller->IsInit);
  EXPECT_TRUE(controller->LoadingFinished());
  EXPECT_FALSE(controller->StartupError().has_value());
  EXPECT_NE(engine::Service<ConfigService>().TryGet<LevelInfoConfig>(10001), nullptr);
  for (const char* bundle : {"RoleGPUAnima", "Lines", "UiEffect", "Sound", "Plane"}) {
    EXPECT_TRUE(engine::FindService<ResourcesService>()->IsABLoaded(bundle)) << bundle;
  }
  EXPECT_TRUE(controller->GetObject().DontDestroyOnLoad());
}

TEST_F(GameControllerTest, DependencyBundleStaysOpenWhileOthersAreReleased) {
  Boot();
  RunFrames(20);
  // The bundles are keyed in lower case here, although the names above are written in mixed case.
  const auto& bundles = engine::FindService<ResourcesService>()->Bundles();
  EXPECT_NE(bundles.at("rolegpuanima").assetBundle, nullptr);
  EXPECT_EQ(bundles.at("lines").assetBundle, nullptr);
}

TEST_F(GameControllerTest, TimersAdvanceInPhysicsSteps) {
  Boot();
  int seconds = 0;
  engine::Delegate<void()> tick([&] { ++seconds; });
  engine::Service<TimerService>().OneSecondIncrease += tick;
  // 2.5 s of frames at 60 Hz: 125 physics steps, two whole seconds.
  RunFrames(150);
  EXPECT_EQ(seconds, 2);
}

TEST_F(GameControllerTest, MissingBundleStopsStartUpWithItsPath) {
  engine::AppPaths::SetAssetsDir(SIEGELINE_TEST_DATA_DIR);  // has no config bundle
  // The settings still come from the source data, so the only thing lacking is the config bundle
  // and the error can be pinned to it.
  BuildSettings::SetPath(SIEGELINE_SOURCE_DATA_DIR "/settings/build.json");
  Boot();
  RunFrames(3);
  // Done ahead of the ASSERT below, because a failed ASSERT leaves the test at once and would skip
  // this line.
  BuildSettings::SetPath("");
  ASSERT_TRUE(controller->StartupError().has_value());
  EXPECT_NE(controller->StartupError()->find("config"), std::string::npos);
  EXPECT_FALSE(controller->IsInit);
}

TEST_F(GameControllerTest, PerformanceLevelRules) {
  struct Case {
    bool android;
    int mhz;
    int memoryMB;
    int level;
  };
  // On Android both clock and memory must suffice: 2600 MHz gives level 3 with 4100 MB but 2 with
  // 4000, while 2200 MHz stays at 1 even with 8000 MB. Elsewhere the clock is ignored and memory
  // alone decides, with 3000 MB as the first value that gives 3.
  const Case cases[] = {
      {true, 2600, 4100, 3}, {true, 2600, 4000, 2}, {true, 2300, 4000, 2}, {true, 2200, 8000, 1},
      {true, 3000, 3000, 1}, {false, 0, 2999, 2},   {false, 0, 3000, 3},   {false, 0, 16000, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Define::ComputePerformance(c.android, c.mhz, c.memoryMB), c.level)
        << c.android << " " << c.mhz << " MHz " << c.memoryMB << " MB";
  }
  Define::ResetPerformance();
  // The level of the machine running the test is not known beforehand, so only its range is
  // checked.
  int level = Define::Performance();
  EXPECT_GE(level, 1);
  EXPECT_LE(level, 3);
}

TEST_F(GameControllerTest, ContainersAreMadeOnceAndOnlyBarriersAreDroppedOnSceneLoad) {
  engine::Object* root = Define::Root();
  EXPECT_EQ(root->name, "[Root]");
  EXPECT_EQ(Define::Root(), root);
  // An ObjectRef turns false once its object is destroyed, which lets the test ask about the
  // barrier after the load without touching a dead pointer.
  engine::ObjectRef barrier(Define::Barrier());
  engine::ObjectRef line(Define::Line());
  engine::World::Current().LoadSceneAsync("Idle");
  RunFrames(1);
  EXPECT_FALSE(barrier);
  EXPECT_TRUE(line);
  EXPECT_EQ(Define::Barrier()->name, "[Barrier]");  // made again on next use
}

TEST_F(GameControllerTest, SceneServicesTracksTheSceneBeingLoaded) {
  SceneServices& scenes = engine::Service<SceneServices>();
  EXPECT_EQ(scenes.CurScene, SceneEnum::Init);
  int completions = 0;
  auto operation = scenes.LoadScene(SceneEnum::Scene_1, [&] { ++completions; });
  // While the load is under way the current scene is Null, neither the old nor the new one; the
  // target and the single callback come only after frames have run.
  EXPECT_EQ(scenes.CurScene, SceneEnum::Null);
  EXPECT_EQ(operation->SceneName, "Scene_1");
  RunFrames(2);
  EXPECT_EQ(scenes.CurScene, SceneEnum::Scene_1);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace siege::test
