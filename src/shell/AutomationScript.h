// AutomationScript: drives the running game from a small step script, the way
// a new player would: wait for windows, click buttons, drag between towers,
// take screenshots, check texts. Commands, one a line ('#' starts a comment):
//   wait-window NAME [S], wait-closed NAME [S], click PATH [S], click-if-shown PATH [S] (go on
//   when it does not show within S), drag X1 Y1 X2 Y2 (UI units),
//   drag-towers A B, cut-towers A B (swipe across the road between them), wait-tower ID SIDE [S], push ID [S] (drag
//   from every own tower to ID in turn until it is ours), conquer [S] (push the nearest tower not ours until all are),
//   play [S] (play the battle to a victory as a skilled player: the strong bot's decisions made as real touches;
//   in a standoff every tower goes for the weakest one; after a defeat the level is restarted, up to
//   three tries of S seconds each),
//   wait-seconds S, screenshot NAME, expect-text PATH TEXT, remember PATH NAME and
//   expect-remembered PATH NAME (a text kept from an earlier run, e.g. before a restart).
// Timeouts are seconds of game time; window, button and text steps also wait at least as long on the
// clock. The launcher calls Tick after every frame of the real loop (window or
// headless); a failing step names file, line and why.
#pragma once

#include "engine/platform/Platform.h"
#include "src/shell/LevelCheck.h"

#include <glm/glm.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace siege {

struct AutomationStep {
  int Line = 0;
  std::string Command;
  std::vector<std::string> Args;
};

class AutomationScript {
public:
  enum class Status { Running, Done, Failed };

  // Seconds of frame time a waiting step gives the game before it fails.
  static constexpr float DefaultWaitSeconds = 20.0f;
  // Seconds a text may take to show what is expected.
  static constexpr float ExpectTextWaitSeconds = 5.0f;
  // Frames a drag takes from press to release.
  static constexpr int DragFrames = 12;
  // Half the cut swipe's length, in UI units.
  static constexpr float CutReach = 110.0f;
  // A cut moves slower than a drag: a line is only hit by a finger passing close to it.
  static constexpr int CutFrames = 30;
  // Seconds `push` waits after one drag from each own tower.
  static constexpr float PushPauseSeconds = 4.0f;
  // The opponent preset whose decisions `play` makes for the player: the level checker's strong bot.
  static constexpr int PlayPreset = StrongBotPreset;
  // Seconds `play` gives each attempt at a battle before it fails: the checker's longest battle.
  static constexpr float PlayWaitSeconds = static_cast<float>(LevelCheck::LongestBattle);
  // Attempts `play` makes at a battle; after a defeat it restarts the level from the defeat window.
  static constexpr int PlayTries = 3;
  // Seconds without a tower changing hands after which `play` sends every tower at the weakest one it
  // can reach, and how long it then leaves that attack alone.
  static constexpr float PlayStandoffSeconds = 90.0f;
  static constexpr float PlayFocusSeconds = 30.0f;
  // Seconds the defeat window shows before `play` restarts from it.
  static constexpr float PlayReadSeconds = 2.0f;
  static constexpr const char* RestartButton = "Panel_Victor/Btn_ReStart";

  AutomationScript();
  ~AutomationScript();
  AutomationScript(AutomationScript&&) noexcept;
  AutomationScript& operator=(AutomationScript&&) noexcept;

  // Throws engine::DataError (file, line, what was wrong) for an unreadable file, an unknown
  // command or arguments that do not fit it.
  static AutomationScript Load(const std::string& path);
  static AutomationScript Parse(const std::string& file, std::istream& in);

  // Where `screenshot NAME` writes NAME.png; the folder is made on first use.
  void SetScreenshotDirectory(std::string directory) { screenshotDirectory = std::move(directory); }

  // Advances the current step by one frame; Done after the last step, Failed with Error() set.
  Status Tick(engine::Platform& platform);
  const std::string& Error() const { return error; }
  // Whether the step that runs next reads the drawn frame (a screenshot), so the frame before it must be drawn.
  bool NextStepReadsFrame() const;
  const std::vector<AutomationStep>& Steps() const { return steps; }
  // The screenshots written so far, in order.
  const std::vector<std::string>& Screenshots() const { return screenshots; }

private:
  // What a step does this frame: still working, finished, or failed (error set).
  enum class StepResult { Working, Finished, Failed };

  StepResult RunStep(const AutomationStep& step, engine::Platform& platform);
  StepResult WaitWindow(const AutomationStep& step, bool open);
  StepResult Click(const AutomationStep& step);
  // Starts a tap on the centre of the node at `path`; why not, when it is missing, hidden or covered.
  std::optional<std::string> Press(const std::string& path);
  // Lifts the finger of the tap Press began.
  void Release();
  StepResult Drag(glm::vec2 fromScreen, glm::vec2 toScreen, int steps = DragFrames);
  // The screen points of the step's two towers; false (the step failed) when either is missing.
  bool TowerEnds(const AutomationStep& step, glm::vec2 (&ends)[2]);
  StepResult DragTowers(const AutomationStep& step);
  StepResult CutTowers(const AutomationStep& step);
  StepResult WaitTower(const AutomationStep& step);
  StepResult Push(const AutomationStep& step);
  StepResult Conquer(const AutomationStep& step);
  StepResult Play(const AutomationStep& step);
  // One drag from the next own tower towards the tower `id`, paced like a player.
  StepResult SendTowards(const AutomationStep& step, int id);
  // The tower's base projected through the battle camera, in game-area pixels.
  static std::optional<glm::vec2> TowerOnScreen(int id);
  StepResult Screenshot(const AutomationStep& step, engine::Platform& platform);
  StepResult ExpectText(const AutomationStep& step);
  // A text kept across runs in <screenshot folder>/remembered/NAME, to check what a restart finds.
  StepResult Remember(const AutomationStep& step);
  StepResult ExpectRemembered(const AutomationStep& step);
  std::string RememberedPath(const std::string& name) const;
  StepResult Fail(const AutomationStep& step, const std::string& reason);
  // The step's optional timeout argument at `index`, else the default.
  float Timeout(const AutomationStep& step, size_t index) const;
  // Whether a window, button or text step has waited `seconds` of game time and of the clock: some
  // of what it waits for runs on the clock (a skin's advertisement cool-down), and a headless game
  // runs faster than the clock.
  bool TimedOut(float seconds) const;

  std::string file;
  std::vector<AutomationStep> steps;
  size_t current = 0;
  // State of the current step; reset when it finishes.
  int frames = 0;
  float elapsed = 0.0f;
  std::chrono::steady_clock::time_point stepStartedAt;
  glm::vec2 dragFrom{0.0f};
  glm::vec2 dragTo{0.0f};
  int dragFrame = 0;
  int pushIndex = 0;
  float nextPushAt = 0.0f;
  int64_t finger = 0;
  // The decisions of the running `play` step; made when it starts, dropped when it ends.
  struct Player;
  std::unique_ptr<Player> player;
  int64_t nextFinger = 7000;
  std::string screenshotDirectory = ".";
  std::vector<std::string> screenshots;
  std::string error;
};

}  // namespace siege
