// GameTest: the fixture every test that touches the engine or the game uses.
// Each test gets a fresh game context (a fresh world and fresh services), a
// reset clock, a fixed seed and its own persistent-data folder; the game
// ends after the test, its services in reverse creation order.
#pragma once

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/analytics/TimeHelper.h"
#include "src/shell/AssetTypes.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace siege::test {

class GameTest : public ::testing::Test {
protected:
  // The fixture's own members (a platform, a recorder) are made and end inside a game too.
  GameTest() { FreshContext(); }
  ~GameTest() override { EndContext(); }

  void SetUp() override {
    // What the fixture's members did while being made does not reach the test.
    FreshContext();
    engine::Time::Reset();
    engine::Random::Seed(12345);
    engine::Log::SetConsole(false);
    // No day roll-over on the device clock unless a test asks for it (DeviceClockDay).
    TimeHelper::SetDeviceClockDayAllowed(false);
    // Each test may run in its own process: the asset types must not depend on an earlier test.
    RegisterAssetTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs of several builds on one machine apart.
    dataDir = (std::filesystem::temp_directory_path() / "siegeline-tests" /
               (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid())))
                  .string();
    for (char& c : dataDir) {
      if (c == '\\' || c == '*') c = '_';
    }
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::AppPaths::SetPersistentDataDir(dataDir);
    engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  }

  void TearDown() override {
    TimeHelper::SetDeviceClockDayAllowed(true);
    // The test's settings, services and world end with its game; an empty one stays until the fixture ends.
    FreshContext();
    engine::Time::Reset();
    engine::Log::SetConsole(true);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // The test's game.
  GameContext& Context() { return *TestContextSlot(); }

  // Runs whole frames of `dt` seconds each (no rendering).
  void RunFrames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine::World::Current().Frame(dt, false);
  }

  std::string dataDir;
};

}  // namespace siege::test
