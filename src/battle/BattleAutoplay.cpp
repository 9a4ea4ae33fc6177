/*
 * Plays levels in sequence by running the game's frames itself. For each level PlayLevels starts
 * the battle, waits for the camera to arrive, lets the bot play until the level is decided, and
 * goes back to the menu before the next one. Every wait goes through RunUntil, so each has a limit
 * in game time. Captures are counted by an event listener that is subscribed for the whole run.
 */
#include "src/battle/BattleAutoplay.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerBot.h"
#include "src/battle/RoleServices.h"
#include "src/config/ConfigService.h"
#include "src/config/LevelInfoConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace siege {
namespace {
// Camera flights and menus take a few seconds at most.
constexpr double MenuLimit = 30.0;
// At file level because the listener is a plain function with no object to hold the count.
int capturedThisLevel = 0;

void CountCapture(GroupType, GroupType, BuildAI*) { ++capturedThisLevel; }
}  // namespace

// The condition is tested before the first frame, so one that already holds runs none. The limit
// is tested between frames, so a wait may overrun it by a frame.
bool BattleAutoplay::RunUntil(const std::function<bool()>& done, double limit) {
  IFrameRunner& frames = engine::Service<BattleHooks>().Frames();
  double start = engine::Time::time;
  while (!done()) {
    if (engine::Time::time - start > limit) return false;
    frames.RunFrame(FrameStep);
  }
  return true;
}

std::vector<AutoplayResult> BattleAutoplay::PlayLevels(int from, int to, engine::Object& root) {
  std::vector<AutoplayResult> results;
  PlayerBot* bot = root.GetComponent<PlayerBot>();
  if (!bot) bot = root.AddComponent<PlayerBot>();
  // The bot plays the levels, not the tutorial: a help page would hold the battle for ever.
  engine::Service<BattleHooks>().Guide().SkipAllGuides();
  EventServices::AddListener(CustomEventType::BuildChangeGroup,
                             EventCallBack<GroupType, GroupType, BuildAI*>(&CountCapture));
  IPlayerDataView& player = engine::Service<BattleHooks>().PlayerData();
  LevelServices& levels = engine::Service<LevelServices>();
  BattleServices& battle = engine::Service<BattleServices>();
  for (int level = from; level <= to; ++level) {
    // Level numbers without a configuration are passed over and get no row.
    if (!engine::Service<ConfigService>().Get<LevelInfoConfig>(level)) continue;
    player.SetNowLevelId(level);
    AutoplayResult row;
    row.Level = level;
    engine::Service<RoleServices>().SentBySide.clear();
    // Reset once per level and not between attempts, so a restarted level reports the captures of
    // both.
    capturedThisLevel = 0;
    // As the menu's start does: the battle flies in and the menu goes.
    engine::Service<BattleHooks>().Flow().LoadBattle();
    engine::Service<BattleHooks>().Window().ClosePanelMain();
    // LoadBattle leaves the game type at N, and the finished camera move sets it to Battle.
    // Running into the limit does not stop the level from being played.
    RunUntil([&] { return battle.IsInScene(GameType::Battle); }, MenuLimit);
    double battleStart = engine::Time::time;
    const int64_t startFrame = engine::Time::frameCount;
    // A first loss resets the battle and plays once more; a win, a second loss or a timeout ends
    // the loop. Each attempt has the full BattleTimeLimit, so a loss followed by a draw can take
    // almost 1800 seconds.
    for (int attempt = 0;; ++attempt) {
      bot->Begin();
      bool decided = RunUntil(
          [&] {
            if (OnBattleFrame) OnBattleFrame(engine::Time::time - battleStart);
            return levels.Decided;
          },
          BattleTimeLimit);
      bot->End();
      bool won = decided && levels.Victory;
      if (won || attempt == 1 || !decided) {
        row.Result = won ? "win" : decided ? "loss" : "draw";
        break;
      }
      battle.ResetGame();
    }
    // Counted in whole steps: the float clock's rounding grows with the time the run has been going.
    row.Seconds = static_cast<double>(engine::Time::frameCount - startFrame) * static_cast<double>(FrameStep);
    row.Sent = engine::Service<RoleServices>().SentBySide;
    row.Captured = capturedThisLevel;
    // A draw is passed on as not won.
    levels.LevelComplete(row.Result == "win", 0);
    RunUntil([&] { return battle.IsInScene(GameType::Main); }, MenuLimit);
    results.push_back(row);
  }
  // Matches by equality, so a newly built delegate finds the one added above. If it stayed
  // subscribed, a second run would count every capture twice.
  EventServices::RemoveListener(CustomEventType::BuildChangeGroup,
                                EventCallBack<GroupType, GroupType, BuildAI*>(&CountCapture));
  return results;
}

void BattleAutoplay::PrintTable(const std::vector<AutoplayResult>& results, std::ostream& out) {
  out << fmt::format("{:<7} {:<6} {:>9} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} {:>8}\n", "level", "result", "seconds",
                     "One", "Two", "Three", "Four", "Five", "Six", "captured");
  for (const AutoplayResult& row : results) {
    // A side without an entry prints as 0.
    auto sent = [&](GroupType side) {
      auto it = row.Sent.find(side);
      return it == row.Sent.end() ? 0 : it->second;
    };
    out << fmt::format("{:<7} {:<6} {:>9.2f} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} {:>8}\n", row.Level, row.Result,
                       row.Seconds, sent(GroupType::One), sent(GroupType::Two), sent(GroupType::Three),
                       sent(GroupType::Four), sent(GroupType::Five), sent(GroupType::Six), row.Captured);
  }
}

}  // namespace siege
