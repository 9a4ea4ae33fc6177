// BattleWindowTest: the real game in a hidden GL window, flown into a battle as
// the bot starts one, for the render tests that look at what the battle draws.
// A test calls OpenBattle(level) from its SetUp; without GL the test skips.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/player/GuideService.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "support/GameTest.h"
#include "support/HiddenWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace siege::test {

class BattleWindowTest : public GameTest {
protected:
  // Which guides the battle may show: a level's tutorial can cover the touch area.
  enum class Guides { Shown, Skipped };

  // Opens the window and loads `levelId` until its battle scene runs. Skips the test without GL;
  // a battle that never starts fails it (check HasFatalFailure in the caller's SetUp).
  void OpenBattle(int levelId, Guides guides = Guides::Shown) {
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL context: " << why;
    engine::RenderSystem::AttachWindow(*platform);
    AutoplayLauncher::StartGame();
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(levelId);
    if (guides == Guides::Skipped) engine::Service<GuideService>().SkipAllGuides();
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30.0));
  }
  // True when SetUp stopped early (no GL, or no battle), so the rest of SetUp should not run.
  bool BattleMissing() const { return !platform || IsSkipped() || HasFatalFailure(); }

  void TearDown() override {
    engine::RenderSystem::DetachWindow();
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

}  // namespace siege::test
