/*
 * Turns a finished start-up into a table of played levels and an exit code: 2 when start-up
 * throws, 1 when the range holds no level, otherwise 0, whatever the table says about the battles.
 */
#include "src/shell/AutoplayLauncher.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/battle/BattleAutoplay.h"
#include "src/shell/GameController.h"

#include <iostream>
#include <stdexcept>
#include <vector>

namespace siege {
namespace {
// Loading takes a few seconds at most.
constexpr double StartupLimit = 30.0;
}  // namespace

engine::Object* AutoplayLauncher::StartGame() {
  // The wait ends on success, on a reported error or at the limit, so the error is checked first
  // and an unfinished load after it can only mean the time ran out.
  GameController* controller = GameLauncher::CreateRoot();
  BattleAutoplay::RunUntil([&] { return controller->LoadingFinished() || controller->StartupError().has_value(); },
                           StartupLimit);
  if (controller->StartupError()) throw std::runtime_error(*controller->StartupError());
  if (!controller->LoadingFinished()) throw std::runtime_error("start-up did not finish");
  return &controller->GetObject();
}

int AutoplayLauncher::Run(const LaunchOptions& options, std::ostream& out) {
  // Seeding comes before StartGame so that random draws made during start-up also follow the seed.
  if (options.Seed) engine::Random::Seed(*options.Seed);
  engine::Object* root = nullptr;
  try {
    root = StartGame();
  } catch (const std::exception& error) {
    engine::Log::Error("start-up failed: {0}", error.what());
    return 2;
  }
  // A bound of zero or less counts as not given: from 5 alone plays 5-5, to 3 alone plays
  // FirstLevel-3.
  int from = options.LevelFrom > 0 ? options.LevelFrom : BattleAutoplay::FirstLevel;
  int to = options.LevelTo > 0 ? options.LevelTo : from;
  std::vector<AutoplayResult> results = BattleAutoplay::PlayLevels(from, to, *root);
  if (results.empty()) {
    engine::Log::Error("no level of the level table lies in {0}-{1}: nothing was played", from, to);
    return 1;
  }
  BattleAutoplay::PrintTable(results, out);
  return 0;
}

int AutoplayLauncher::Run(const LaunchOptions& options) { return Run(options, std::cout); }

}  // namespace siege
