// GameTest: the fixture every test that touches the engine or the game uses.
// Each test gets a fresh world, fresh services, a reset clock, a fixed seed
// and its own persistent-data folder, torn down in reverse creation order.
#pragma once

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/analytics/TimeHelper.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace siege::test {

class GameTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::SingletonRegistry::TearDownAll();
    engine::World::Reset();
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
    // A test's own settings file or analytics settings never reach the next test.
    BuildSettings::SetPath("");
    engine::SingletonRegistry::TearDownAll();
    engine::World::Reset();
    engine::Time::Reset();
    engine::Log::SetConsole(true);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // Runs whole frames of `dt` seconds each (no rendering).
  void RunFrames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) engine::World::Current().Frame(dt, false);
  }

  std::string dataDir;
};

}  // namespace siege::test
