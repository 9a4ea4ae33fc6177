/*
 * Checks that a game context owns its world and services from start to end. Contexts are opened in
 * inner scopes, so that leaving the scope ends one game, and the tests then look at what is left,
 * or open a second context while the first still stands. A small listener component records
 * whether the world's objects were ended in time.
 */
#include "engine/core/AppPaths.h"
#include "engine/core/Component.h"
#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "src/base/TimerService.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/GameContext.h"

#include <gtest/gtest.h>

#include <string>

namespace siege::test {
namespace {

// Unsubscribes from the timer service when it ends, as the root object and the windows do.
class TimerListener : public engine::Component {
public:
  void Awake() override { engine::Service<TimerService>().OneSecondIncrease += {this, &TimerListener::Tick}; }
  void OnDestroy() override {
    engine::Service<TimerService>().OneSecondIncrease -= {this, &TimerListener::Tick};
    ++ended;
  }
  void Tick() {}

  static inline int ended = 0;
};

class GameContextTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The count is static and outlives each test, so it starts from zero here.
    TimerListener::ended = 0;
    engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  }
};

TEST_F(GameContextTest, EndingAGameEndsItsWorldWhileItsServicesStillExist) {
  {
    GameContext context;
    engine::World::Create("listener")->AddComponent<TimerListener>();
  }
  // Without the services, the listener's OnDestroy would have thrown out of the world's end.
  EXPECT_EQ(TimerListener::ended, 1);
  EXPECT_EQ(engine::ServiceSet::ActiveOrNull(), nullptr);
}

TEST_F(GameContextTest, ANewGameStartsOnAnEmptyWorldWithFreshServices) {
  GameContext first;
  engine::World::Create("from the first game");
  // An empty handler is enough: it makes the first game's count nonzero, so the zero below can
  // only come from a fresh timer service.
  engine::Service<TimerService>().OneSecondIncrease += engine::Delegate<void()>([] {});
  {
    GameContext second;
    EXPECT_EQ(engine::World::Find("from the first game"), nullptr);
    EXPECT_EQ(engine::Service<TimerService>().OneSecondIncrease.Count(), 0u);
  }
}

TEST_F(GameContextTest, EachGameReadsItsOwnSettingsFile) {
  GameContext shipped;
  // Kept as a copy, to compare with the third context after the broken one has ended.
  const std::string version = shipped.Settings().Version;
  {
    GameContext broken;
    broken.SetSettingsPath("/nonexistent/build.json");
    EXPECT_THROW(broken.Settings(), engine::DataError);
  }
  GameContext again;
  EXPECT_EQ(again.Settings().Version, version);
}

}  // namespace
}  // namespace siege::test
