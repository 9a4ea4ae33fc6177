/*
 * Plays the game from a text script, one command a line, by injecting touches and reading the
 * interface. Parse checks the lines up front, so the steps convert their arguments again without
 * testing the result. Tick runs the current step once per call through RunStep, which answers
 * working, finished or failed. A step's progress lives in members (frames, elapsed, the held
 * finger, the drag frame, the push index, the player) that Tick clears when the step finishes,
 * ready for the next one. After a failure the error stays set and later Ticks keep reporting it.
 */
#include "src/shell/AutomationScript.h"

#include "engine/core/FloatText.h"

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/InputController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/PlayerBot.h"
#include "src/battle/ReplayRecorder.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiServices.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace siege {
namespace {

// Both bounds are inclusive and count the words after the command.
struct Arity {
  size_t Min;
  size_t Max;  // SIZE_MAX: the rest of the line
};

// Parse takes the argument counts from this table. A command added here also needs a branch in
// RunStep, which treats what it does not recognise as expect-text, and one in CheckArguments if
// its arguments have a form to check.
const std::map<std::string, Arity>& Commands() {
  static const std::map<std::string, Arity> commands = {
      {"wait-window", {1, 2}},
      {"wait-closed", {1, 2}},
      {"click", {1, 2}},
      {"click-if-shown", {1, 2}},
      {"drag", {4, 4}},
      {"drag-towers", {2, 2}},
      {"wait-seconds", {1, 1}},
      {"screenshot", {1, 1}},
      {"expect-text", {2, SIZE_MAX}},
      {"remember", {2, 2}},
      {"expect-remembered", {2, 2}},
      {"wait-tower", {2, 3}},
      {"push", {1, 2}},
      {"conquer", {0, 1}},
      {"play", {0, 1}},
      {"cut-towers", {2, 2}},
  };
  return commands;
}

bool ParseFloat(const std::string& text, float& value) { return engine::FloatText::Parse(text, value); }

// The whole text must be the number: "12a" stops before the end and fails, as do an empty text, a
// leading '+' and a value too large for int.
bool ParseInt(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Screenshot names become file names inside the screenshot folder, so they may not leave it.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Dots and slashes are not in the set, so "../x" is refused and the callers can join the name
    // to a folder.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The names pair with AllGroupTypes by position, so the two lists must keep the same order and
// AllGroupTypes may hold at most seven entries. Case counts: "one" is no side.
std::optional<GroupType> ParseSide(const std::string& name) {
  static const char* const names[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six"};
  for (size_t i = 0; i < AllGroupTypes.size(); ++i) {
    if (name == names[i]) return AllGroupTypes[i];
  }
  return std::nullopt;
}

// Seconds as a short text: "150", "0.5".
std::string SecondsText(float seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

// Relies on Parse having checked the argument count first, as it indexes Args without a test.
// Refusing bad values at load stops a typing error in a late line before the first step runs.
void CheckArguments(const std::string& file, const AutomationStep& step) {
  const std::string& c = step.Command;
  auto number = [&](size_t index, const char* what) {
    float value = 0.0f;
    if (!ParseFloat(step.Args[index], value)) {
      throw engine::DataError(file, step.Line, c,
                              std::string(what) + " must be a number, got '" + step.Args[index] + "'");
    }
  };
  if (c == "drag") {
    for (size_t i = 0; i < 4; ++i) number(i, "a coordinate");
  } else if (c == "drag-towers" || c == "cut-towers") {
    for (size_t i = 0; i < 2; ++i) {
      int id = 0;
      if (!ParseInt(step.Args[i], id)) {
        throw engine::DataError(file, step.Line, c, "a tower id must be a whole number, got '" + step.Args[i] + "'");
      }
    }
  } else if (c == "wait-seconds") {
    number(0, "the time");
  } else if (c == "remember" || c == "expect-remembered") {
    if (!SafeName(step.Args[1])) {
      throw engine::DataError(file, step.Line, c,
                              "the name may hold only letters, digits, '-' and '_', got '" + step.Args[1] + "'");
    }
  } else if (c == "screenshot") {
    if (!SafeName(step.Args[0])) {
      throw engine::DataError(file, step.Line, c,
                              "the name may hold only letters, digits, '-' and '_', got '" + step.Args[0] + "'");
    }
  } else if (c == "wait-tower") {
    int id = 0;
    if (!ParseInt(step.Args[0], id)) {
      throw engine::DataError(file, step.Line, c, "a tower id must be a whole number, got '" + step.Args[0] + "'");
    }
    if (!ParseSide(step.Args[1])) {
      throw engine::DataError(file, step.Line, c, "the side must be Zero to Six, got '" + step.Args[1] + "'");
    }
    if (step.Args.size() == 3) number(2, "the timeout");
  } else if ((c == "conquer" || c == "play") && step.Args.size() == 1) {
    number(0, "the timeout");
  } else if (c == "push") {
    int id = 0;
    if (!ParseInt(step.Args[0], id)) {
      throw engine::DataError(file, step.Line, c, "a tower id must be a whole number, got '" + step.Args[0] + "'");
    }
    if (step.Args.size() == 2) number(1, "the timeout");
  } else if ((c == "wait-window" || c == "wait-closed" || c == "click" || c == "click-if-shown") &&
             step.Args.size() == 2) {
    number(1, "the timeout");
  }
}

// The node itself counts as within, so a touch that lands on a button or on a label inside it is
// accepted. A null node, from a hit test that found nothing, gives false.
bool IsWithin(const engine::UiNode* node, const engine::UiNode& ancestor) {
  for (; node != nullptr; node = node->Parent()) {
    if (node == &ancestor) return true;
  }
  return false;
}

}  // namespace

// The strong bot's decisions, each turned into a finger's path that is played
// one point a frame, so every link and withdrawal goes through the real touches.
struct AutomationScript::Player : PlayerAI::Actions {
  // Empty until Play needs it and dropped again on a restart, so each attempt starts with a fresh
  // brain.
  std::unique_ptr<PlayerAI> brain;
  PlayerBotMemory memory;
  // Paths of world points; the front one is being played and is removed when its finger lifts.
  std::deque<PlayerBot::Gesture> gestures;
  // Index of the next point in the front gesture. Reaching the gesture's size means the finger is
  // due to lift.
  size_t point = 0;
  // 0 when no gesture holds a finger down. It is separate from the script's own finger, which
  // during Play holds the tap on the restart button.
  int64_t finger = 0;
  // Game time counted towards the next decision.
  float gathered = 0.0f;
  int Made = 0;  // gestures made in this attempt and those before it
  int Losses = 0;
  bool Restarting = false;
  float AttemptStart = 0.0f;  // the step's elapsed seconds when this attempt began
  float DecidedAt = -1.0f;    // and when it was lost

  // Sides of the towers in table order, and when they last changed.
  std::vector<GroupType> sides;
  // Like the other times here, a moment on the step's elapsed clock. Play compares it with now to
  // recognise a standoff.
  float changedAt = 0.0f;
  // Until this moment the brain makes no new decisions, so it does not undo a focused attack.
  float focusUntil = 0.0f;

  // Only queues the touch path. The true tells the brain its order was taken, not that a road
  // exists yet; that follows once Play has acted out the gesture.
  bool Link(BuildAI* from, BuildAI* target) override {
    gestures.push_back(PlayerBot::LinkGesture(*from, *target));
    return true;
  }
  void Withdraw(BuildAI* from, BuildAI* target) override {
    // There may be no swipe that cuts this road, in which case nothing is queued.
    if (std::optional<PlayerBot::Gesture> swipe = PlayerBot::WithdrawGesture(*from, *target)) {
      gestures.push_back(*swipe);
    }
  }
  bool Focus();
};

// A battle in which no tower changed hands for a while has settled into a standoff: a skilled
// player pulls back every road and sends all towers at the weakest tower they can reach.
// False when there is no such tower.
bool AutomationScript::Player::Focus() {
  const auto& towers = engine::Service<BuildServices>().AllBuild();
  std::vector<BuildAI*> own;
  for (const auto& entry : towers) {
    if (entry.second->IsGroup(GroupType::One)) own.push_back(entry.second);
  }
  BuildAI* target = nullptr;
  for (const auto& [id, tower] : towers) {
    if (tower->IsGroup(GroupType::One)) continue;
    // One own tower that can link is enough. The id = id capture is there because C++17 lambdas
    // cannot capture a structured binding directly.
    const bool reachable = std::any_of(own.begin(), own.end(), [id = id](BuildAI* t) { return t->IsCanLink(id); });
    // The comparison is strict, so among equally weak towers the first in table order stays the
    // target.
    if (reachable && (target == nullptr || tower->Number.x < target->Number.x)) target = tower;
  }
  if (target == nullptr) return false;
  for (BuildAI* tower : own) {
    // A road that already leads to the target is kept. Cutting it and linking again would cost two
    // gestures and interrupt the attack.
    bool linked = false;
    for (const auto* paths : {&tower->AttackPath(), &tower->SelfAddPath()}) {
      for (BuildAI* other : *paths) {
        if (other == target) {
          linked = true;
        } else {
          Withdraw(tower, other);
        }
      }
    }
    if (!linked && tower->IsCanLink(target->BuildStartData.BuildId)) Link(tower, target);
  }
  return true;
}

// These are defaulted here and not in the class because destroying or moving the owned Player
// needs its complete type, which exists only in this file.
AutomationScript::AutomationScript() = default;
AutomationScript::~AutomationScript() = default;
AutomationScript::AutomationScript(AutomationScript&&) noexcept = default;
AutomationScript& AutomationScript::operator=(AutomationScript&&) noexcept = default;

AutomationScript AutomationScript::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw engine::DataError(path, 0, "", "the automation script cannot be read");
  return Parse(path, in);
}

AutomationScript AutomationScript::Parse(const std::string& file, std::istream& in) {
  AutomationScript script;
  script.file = file;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    AutomationStep step;
    step.Line = number;
    // Blank lines and comments are skipped but still counted, so reported numbers match the
    // script. A '#' starts a comment only at the front of the first word; later in a line it is
    // part of an argument.
    if (!(words >> step.Command) || step.Command[0] == '#') continue;
    for (std::string word; words >> word;) step.Args.push_back(word);
    auto command = Commands().find(step.Command);
    if (command == Commands().end()) throw engine::DataError(file, number, step.Command, "unknown command");
    const Arity arity = command->second;
    if (step.Args.size() < arity.Min || step.Args.size() > arity.Max) {
      // The wording follows the arity: {2, 2} gives "expects 2 arguments", {1, 2} gives "expects 1
      // to 2 arguments" and {2, SIZE_MAX} gives "expects 2 or more arguments".
      throw engine::DataError(file, number, step.Command,
                              "expects " + std::to_string(arity.Min) +
                                  (arity.Max == arity.Min  ? std::string()
                                   : arity.Max == SIZE_MAX ? std::string(" or more")
                                                           : " to " + std::to_string(arity.Max)) +
                                  " arguments, got " + std::to_string(step.Args.size()));
    }
    if (step.Command == "expect-text") {
      // The expected text is the rest of the line, spaces included.
      std::string text = step.Args[1];
      // The words are joined by one space, so a run of spaces in the script shrinks to one.
      // Afterwards Args holds exactly the path and the text, which ExpectText relies on.
      for (size_t i = 2; i < step.Args.size(); ++i) text += " " + step.Args[i];
      step.Args.resize(1);
      step.Args.push_back(text);
    }
    CheckArguments(file, step);
    script.steps.push_back(std::move(step));
  }
  return script;
}

// Lets the caller learn before Tick that the coming step will read the picture. It is false once
// the script has failed or ended, and it does not foretell the screenshot Tick takes on a failure.
bool AutomationScript::NextStepReadsFrame() const {
  return error.empty() && current < steps.size() && steps[current].Command == "screenshot";
}

AutomationScript::Status AutomationScript::Tick(engine::Platform& platform) {
  if (!error.empty()) return Status::Failed;
  if (current >= steps.size()) return Status::Done;
  const AutomationStep& step = steps[current];
  // Both are zero only before a step's first run has been counted, so the line is logged once and
  // the wall clock used by TimedOut starts with the step.
  if (frames == 0 && elapsed == 0.0f) {
    engine::Log::Info("automation: {0}:{1}: {2}", file, step.Line, step.Command);
    stepStartedAt = std::chrono::steady_clock::now();
  }
  StepResult result = RunStep(step, platform);
  ++frames;
  // Added after the step has run, so a step sees 0 on its first run; "wait-seconds 0" therefore
  // finishes at once. Unscaled time keeps waits going while the game is paused or slowed.
  elapsed += engine::Time::unscaledDeltaTime;
  if (result == StepResult::Failed) {
    engine::Log::Error("automation: {0}", error);
    // What the screen showed when the step gave up is the first thing to look at.
    if (platform.HasWindow() && engine::FileSystem::EnsureDirectory(screenshotDirectory)) {
      const std::string path =
          (std::filesystem::path(screenshotDirectory) / ("failed-line-" + std::to_string(step.Line) + ".png")).string();
      if (platform.SaveScreenshot(path)) engine::Log::Info("automation: screenshot {0}", path);
    }
    return Status::Failed;
  }
  // Whatever a step keeps between frames must be cleared here, or the next step would start in the
  // middle of a drag or inherit a held finger. nextFinger is left alone, so touch ids are not
  // reused between steps.
  if (result == StepResult::Finished) {
    ++current;
    frames = 0;
    elapsed = 0.0f;
    finger = 0;
    dragFrame = 0;
    pushIndex = 0;
    nextPushAt = 0.0f;
    player.reset();
  }
  // When the last step finishes, Done is reported in that same Tick.
  return current >= steps.size() ? Status::Done : Status::Running;
}

AutomationScript::StepResult AutomationScript::RunStep(const AutomationStep& step, engine::Platform& platform) {
  const std::string& c = step.Command;
  if (c == "wait-window") return WaitWindow(step, true);
  if (c == "wait-closed") return WaitWindow(step, false);
  if (c == "click") return Click(step);
  if (c == "click-if-shown") {
    // Pop-ups that come only sometimes (the daily gold once network time is known).
    const StepResult result = Click(step);
    // Click fails only when nothing could be pressed before the time ran out, and that counts as
    // success here. The error has to be cleared too, because a text left in it would make the next
    // Tick report failure.
    if (result == StepResult::Failed && finger == 0) {
      error.clear();
      return StepResult::Finished;
    }
    return result;
  }
  if (c == "drag") {
    // The ends are worked out once and kept in members for the later frames. The script gives root
    // coordinates, while injected touches use screen ones.
    if (frames == 0) {
      float v[4];
      for (size_t i = 0; i < 4; ++i) ParseFloat(step.Args[i], v[i]);
      dragFrom = engine::UiAutomation::RootToScreen({v[0], v[1]});
      dragTo = engine::UiAutomation::RootToScreen({v[2], v[3]});
    }
    return Drag(dragFrom, dragTo);
  }
  if (c == "drag-towers") return DragTowers(step);
  if (c == "cut-towers") return CutTowers(step);
  if (c == "wait-tower") return WaitTower(step);
  if (c == "push") return Push(step);
  if (c == "conquer") return Conquer(step);
  if (c == "play") return Play(step);
  if (c == "wait-seconds") {
    float seconds = 0.0f;
    ParseFloat(step.Args[0], seconds);
    // Counts elapsed alone; the wall clock plays no part here.
    return elapsed >= seconds ? StepResult::Finished : StepResult::Working;
  }
  if (c == "screenshot") return Screenshot(step, platform);
  if (c == "remember") return Remember(step);
  if (c == "expect-remembered") return ExpectRemembered(step);
  // The one command left. Parse has already refused unknown ones.
  return ExpectText(step);
}

// The texts are kept as files, not in a member, so a later run that uses the same folder can
// compare against what an earlier one saw. SafeName has checked the name at load.
std::string AutomationScript::RememberedPath(const std::string& name) const {
  return (std::filesystem::path(screenshotDirectory) / "remembered" / name).string();
}

AutomationScript::StepResult AutomationScript::Remember(const AutomationStep& step) {
  // There is no waiting here: a missing node fails at once, and the text is taken as it stands on
  // this frame. A script must wait for the right screen first.
  if (engine::UiAutomation::Find(step.Args[0]) == nullptr) return Fail(step, step.Args[0] + " does not exist");
  const std::string path = RememberedPath(step.Args[1]);
  if (!engine::FileSystem::EnsureDirectory(std::filesystem::path(path).parent_path().string()) ||
      !engine::FileSystem::WriteFileAtomic(path, engine::UiAutomation::ReadText(step.Args[0]))) {
    return Fail(step, "cannot write " + path);
  }
  return StepResult::Finished;
}

AutomationScript::StepResult AutomationScript::ExpectRemembered(const AutomationStep& step) {
  const std::optional<std::string> kept = engine::FileSystem::ReadFile(RememberedPath(step.Args[1]));
  // A name that was not remembered fails straight away, since waiting would not create it. A
  // differing text gets time to settle.
  if (!kept) return Fail(step, "nothing was remembered as " + step.Args[1]);
  const std::string text = engine::UiAutomation::ReadText(step.Args[0]);
  // The whole text must be equal, unlike expect-text, which looks for a part of it.
  if (text == *kept) return StepResult::Finished;
  if (!TimedOut(ExpectTextWaitSeconds)) return StepResult::Working;
  return Fail(step, "expected '" + *kept + "' (remembered as " + step.Args[1] + ") in " + step.Args[0] + ", found '" +
                        text + "'");
}

// index is the place of the optional timeout among the step's arguments. When it is left out,
// DefaultWaitSeconds stands.
float AutomationScript::Timeout(const AutomationStep& step, size_t index) const {
  float seconds = DefaultWaitSeconds;
  if (step.Args.size() > index) ParseFloat(step.Args[index], seconds);
  return seconds;
}

// Both clocks must have passed the limit. When frames run faster than real time, elapsed alone
// would give up on work that needs real seconds: with a limit of 10, elapsed at 12 and 3 seconds
// on the wall still counts as waiting.
bool AutomationScript::TimedOut(float seconds) const {
  const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - stepStartedAt;
  return elapsed >= seconds && wall.count() >= seconds;
}

// Setting error is what makes the failure last, as Tick tests it before anything else. The
// returned value lets a step fail in one statement.
AutomationScript::StepResult AutomationScript::Fail(const AutomationStep& step, const std::string& reason) {
  error = file + ":" + std::to_string(step.Line) + ": " + step.Command + ": " + reason;
  return StepResult::Failed;
}

AutomationScript::StepResult AutomationScript::WaitWindow(const AutomationStep& step, bool open) {
  const bool shown = engine::UiAutomation::IsShown(step.Args[0]);
  // Tested before the timeout, so a window already in the wanted state passes even with a timeout
  // of 0.
  if (shown == open) return StepResult::Finished;
  if (!TimedOut(Timeout(step, 1))) return StepResult::Working;
  return Fail(step, step.Args[0] + (open ? " did not open" : " did not close") + " within " +
                        SecondsText(Timeout(step, 1)) + " s");
}

// Puts a finger down on the middle of the node and returns nothing on success; otherwise it
// returns the reason, for the caller's message. The finger stays down until Release.
std::optional<std::string> AutomationScript::Press(const std::string& path) {
  engine::UiNode* node = engine::UiAutomation::FindShown(path);
  // The second search also finds hidden nodes, so the reason can tell a node that is missing from
  // one that is not shown.
  if (node == nullptr) node = engine::UiAutomation::Find(path);
  if (node == nullptr) return "it does not exist";
  if (!node->OnStage() || !node->VisibleInHierarchy()) return "it is not shown";
  const glm::vec2 centre = engine::UiAutomation::CentreOf(*node);
  engine::UiNode* hit = engine::UiRoot::Instance().HitTest(centre);
  // The topmost node under the point must be the wanted one or lie inside it. Without this test a
  // button behind a pop-up would seem clickable although a player's touch would reach the pop-up.
  if (!IsWithin(hit, *node)) return hit == nullptr ? "it does not take touches" : "it is covered by " + hit->name;
  // A non-zero finger is how Click and Play know on the next frame that a press waits for its
  // release.
  finger = nextFinger++;
  dragFrom = engine::UiAutomation::RootToScreen(centre);
  engine::Input::InjectTouch(finger, engine::TouchPhase::Began, dragFrom);
  return std::nullopt;
}

void AutomationScript::Release() {
  // Lifts at the point where Press put the finger down, so the touch has no movement and reads as
  // a tap.
  engine::Input::InjectTouch(finger, engine::TouchPhase::Ended, dragFrom);
  finger = 0;
}

// A click takes two frames: one call presses, the next releases, so the game sees the beginning
// and the end of the touch apart. Until a press succeeds it is tried again each frame, up to the
// timeout.
AutomationScript::StepResult AutomationScript::Click(const AutomationStep& step) {
  if (finger != 0) {
    Release();
    return StepResult::Finished;
  }
  const std::optional<std::string> why = Press(step.Args[0]);
  // A successful press also returns Working, since the release is still to come.
  if (!why || !TimedOut(Timeout(step, 1))) return StepResult::Working;
  return Fail(step, step.Args[0] + " cannot be clicked: " + *why);
}

// Advances one touch event per call. With stepCount 4 the calls send Began, then Moved at 0.25,
// 0.5, 0.75 and 1 of the way, then Ended: six frames in all.
AutomationScript::StepResult AutomationScript::Drag(glm::vec2 fromScreen, glm::vec2 toScreen, int stepCount) {
  const int frame = dragFrame++;
  if (frame == 0) {
    finger = nextFinger++;
    engine::Input::InjectTouch(finger, engine::TouchPhase::Began, fromScreen);
    return StepResult::Working;
  }
  if (frame <= stepCount) {
    const float t = static_cast<float>(frame) / static_cast<float>(stepCount);
    engine::Input::InjectTouch(finger, engine::TouchPhase::Moved, fromScreen + (toScreen - fromScreen) * t);
    return StepResult::Working;
  }
  engine::Input::InjectTouch(finger, engine::TouchPhase::Ended, toScreen);
  // Back to 0 for callers that drag more than once in a step: Push and Conquer read a dragFrame
  // above 0 as a drag still under way.
  dragFrame = 0;
  return StepResult::Finished;
}

// Empty when there is no battle camera as well as when the tower is unknown; callers that need to
// tell the two apart test the camera themselves.
std::optional<glm::vec2> AutomationScript::TowerOnScreen(int id) {
  BuildAI* tower = nullptr;
  if (engine::FindService<CameraController>() == nullptr || !engine::Service<BuildServices>().GetBuildAI(id, tower) ||
      tower == nullptr) {
    return std::nullopt;
  }
  return glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(tower->GetTransform().Position()));
}

// On false the error is already set by Fail, so the caller just returns Failed. With the camera
// tested first, an empty point in the loop can only mean a missing tower.
bool AutomationScript::TowerEnds(const AutomationStep& step, glm::vec2 (&ends)[2]) {
  if (engine::FindService<CameraController>() == nullptr) {
    Fail(step, "there is no battle camera");
    return false;
  }
  for (size_t i = 0; i < 2; ++i) {
    int id = 0;
    ParseInt(step.Args[i], id);
    std::optional<glm::vec2> screen = TowerOnScreen(id);
    if (!screen) {
      Fail(step, "there is no tower " + step.Args[i] + " in this battle");
      return false;
    }
    ends[i] = *screen;
  }
  return true;
}

AutomationScript::StepResult AutomationScript::DragTowers(const AutomationStep& step) {
  // The towers are projected on the first frame only; the later frames reuse those screen points
  // even if the camera moves.
  if (frames == 0) {
    glm::vec2 ends[2];
    if (!TowerEnds(step, ends)) return StepResult::Failed;
    dragFrom = ends[0];
    dragTo = ends[1];
  }
  return Drag(dragFrom, dragTo);
}

AutomationScript::StepResult AutomationScript::CutTowers(const AutomationStep& step) {
  if (frames == 0) {
    glm::vec2 ends[2];
    if (!TowerEnds(step, ends)) return StepResult::Failed;
    // A short swipe across the middle of the road, as a finger cuts a line: along
    // the tutorial hand's gesture when it shows one, else square to the road.
    engine::UiRoot& root = engine::UiRoot::Instance();
    // Measured in root coordinates so that CutReach is a length in interface units, not in screen
    // pixels.
    const glm::vec2 a = root.ScreenToRoot(ends[0]);
    const glm::vec2 b = root.ScreenToRoot(ends[1]);
    // Normalizing a zero vector would give no usable direction.
    if (glm::distance(a, b) < 1.0f) return Fail(step, "the two towers are at the same place on screen");
    // The road turned by a quarter. For a = (0, 0) and b = (100, 0) this is (0, 1), so the swipe
    // crosses (50, 0) from CutReach on one side to CutReach on the other.
    glm::vec2 direction = glm::normalize(glm::vec2(a.y - b.y, b.x - a.x));
    UiGuideController* overlay = nullptr;
    // HasService comes first because a script may run without the window manager. The distance
    // test keeps the normalize below away from a hand that has no path.
    if (engine::HasService<UiServices>() &&
        engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay) && overlay->IsHandMoving() &&
        glm::distance(overlay->HandStart(), overlay->HandEnd()) > 1.0f) {
      direction = glm::normalize(overlay->HandEnd() - overlay->HandStart());
    }
    const glm::vec2 middle = (a + b) * 0.5f;
    dragFrom = engine::UiAutomation::RootToScreen(middle - direction * CutReach);
    dragTo = engine::UiAutomation::RootToScreen(middle + direction * CutReach);
  }
  return Drag(dragFrom, dragTo, CutFrames);
}

AutomationScript::StepResult AutomationScript::Push(const AutomationStep& step) {
  int id = 0;
  ParseInt(step.Args[0], id);
  BuildAI* target = nullptr;
  if (!engine::Service<BuildServices>().GetBuildAI(id, target) || target == nullptr) {
    return Fail(step, "there is no tower " + step.Args[0] + " in this battle");
  }
  // A drag under way is carried to its end before anything is judged. If the tower changed sides
  // in the middle, finishing the step here would leave the finger down.
  if (dragFrame > 0) {
    Drag(dragFrom, dragTo);
    return StepResult::Working;
  }
  if (target->IsGroup(GroupType::One)) return StepResult::Finished;
  if (elapsed >= Timeout(step, 1)) {
    return Fail(step, "tower " + step.Args[0] + " was not taken within " + SecondsText(Timeout(step, 1)) + " s");
  }
  // One more drag from the next own tower. Push itself decides on a later frame whether the tower
  // has fallen.
  return SendTowards(step, id);
}

AutomationScript::StepResult AutomationScript::Conquer(const AutomationStep& step) {
  // As in Push, a started drag is finished first. The target is then chosen anew, so the attack
  // moves on as towers fall.
  if (dragFrame > 0) {
    Drag(dragFrom, dragTo);
    return StepResult::Working;
  }
  // The tower not ours that lies nearest to one of ours: what a player goes for next.
  int target = -1;
  float best = 0.0f;
  const auto& towers = engine::Service<BuildServices>().AllBuild();
  for (const auto& [id, tower] : towers) {
    if (tower->IsGroup(GroupType::One)) continue;
    for (const auto& [ownId, own] : towers) {
      if (!own->IsGroup(GroupType::One)) continue;
      const float distance = glm::distance(own->GetTransform().Position(), tower->GetTransform().Position());
      // best means nothing until a first target is set, hence the test for a negative target
      // before the comparison.
      if (target < 0 || distance < best) {
        target = id;
        best = distance;
      }
    }
  }
  if (target < 0) return StepResult::Finished;
  if (elapsed >= Timeout(step, 0)) {
    return Fail(step, "the map was not taken within " + SecondsText(Timeout(step, 0)) + " s");
  }
  return SendTowards(step, target);
}

AutomationScript::StepResult AutomationScript::Play(const AutomationStep& step) {
  // A whole battle needs longer than a window, so play has its own default. The limit applies to
  // each attempt, counted from AttemptStart.
  const float limit = step.Args.empty() ? PlayWaitSeconds : Timeout(step, 0);
  // The two controllers are looked up as well as the scene, since the code below uses the camera
  // without testing it again.
  const bool inBattle = engine::Service<BattleServices>().IsInScene(GameType::Battle) &&
                        engine::FindService<InputController>() && engine::FindService<CameraController>();
  const LevelServices& level = engine::Service<LevelServices>();
  if (!player) player = std::make_unique<Player>();
  Player& p = *player;
  if (p.finger != 0 && (!inBattle || level.Decided)) {
    // Never leave a finger down when the battle ends under it.
    const glm::vec3 last = p.gestures.front().back();
    engine::Input::InjectTouch(
        p.finger, engine::TouchPhase::Ended,
        inBattle ? glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(last)) : glm::vec2(0.0f));
    p.finger = 0;
  }
  if (finger != 0) {
    // The tap on the defeat window's restart button ends; the level starts again.
    Release();
    // Stays set until the level is no longer decided, which shows that the new attempt has begun.
    p.Restarting = true;
    return StepResult::Working;
  }
  // Stands before the scene test, so time spent outside the battle counts towards the limit too
  // and a battle that does not come up cannot hang the script.
  if (elapsed - p.AttemptStart >= limit) {
    return Fail(step, "the battle was not decided within " + SecondsText(limit) + " s");
  }
  if (!inBattle) return StepResult::Working;
  if (p.Restarting) {
    // The old result still stands for some frames after the tap. Going on now would count the same
    // defeat twice.
    if (level.Decided) return StepResult::Working;
    p.Restarting = false;
    p.brain.reset();
    // The gesture cut short by the end of the battle is still queued, and its world points belong
    // to the old attempt. The point index must go back with it.
    p.gestures.clear();
    p.point = 0;
    p.AttemptStart = elapsed;
    p.DecidedAt = -1.0f;
  }
  if (level.Decided) {
    const float seconds = elapsed - p.AttemptStart;
    if (level.Victory) {
      engine::Log::Info("automation: the battle was won after {0:.0f} s and {1} gestures", seconds, p.Made);
      return StepResult::Finished;
    }
    // Losses holds the defeats before this one. If PlayTries were 3, the third defeat would find
    // Losses at 2, and 2 + 1 ends the step.
    if (p.Losses + 1 >= PlayTries) {
      return Fail(step, "the battle was lost " + std::to_string(PlayTries) + " times, the last after " +
                            SecondsText(std::round(seconds)) + " s");
    }
    // A player who loses reads the defeat window, then tries again from it.
    if (p.DecidedAt < 0.0f) p.DecidedAt = elapsed;
    // The order matters: Press injects a touch, so it may run only after the reading time. It is
    // tried each frame until it succeeds, and only then is the loss counted; the finger it leaves
    // down is released on the next frame.
    if (elapsed - p.DecidedAt >= PlayReadSeconds && !Press(RestartButton)) {
      ++p.Losses;
      engine::Log::Info("automation: the battle was lost after {0:.0f} s; trying again", seconds);
    }
    return StepResult::Working;
  }
  if (!p.brain) {
    // The player passes itself as the brain's Actions, so the brain's orders come back through
    // Link and Withdraw as queued gestures.
    p.brain = PlayerBot::MakeBrain(PlayPreset, p);
    p.memory.Forget();
    // With an empty list the comparison below finds a difference, which starts the standoff clock
    // afresh for this attempt.
    p.sides.clear();
  }
  std::vector<GroupType> sides;
  for (const auto& entry : engine::Service<BuildServices>().AllBuild()) sides.push_back(entry.second->MyGroupType());
  // Compared on each frame, also while a gesture plays, so changedAt marks the frame on which a
  // change was first seen.
  if (sides != p.sides) {
    p.sides = std::move(sides);
    p.changedAt = elapsed;
  }
  // Focus comes last because it queues gestures; the tests before it keep it from running early or
  // on top of other moves.
  if (p.gestures.empty() && elapsed - p.changedAt >= PlayStandoffSeconds && p.Focus()) {
    engine::Log::Info("automation: no tower changed hands for {0:.0f} s; every tower goes for the weakest one",
                      elapsed - p.changedAt);
    // Restarting the clock gives the attack a full standoff period before the next one can be
    // ordered.
    p.changedAt = elapsed;
    p.focusUntil = elapsed + PlayFocusSeconds;
  }
  if (!p.gestures.empty()) {
    const PlayerBot::Gesture& gesture = p.gestures.front();
    // Once point has reached the size, the finger lifts at the last point. A gesture of 3 points
    // takes 4 frames: Began at 0, Moved at 1 and 2, Ended at 2.
    const size_t at = std::min(p.point, gesture.size() - 1);
    // Projected anew on each frame, so the finger stays on the world path when the camera moves.
    const glm::vec2 screen(engine::FindService<CameraController>()->WorldToScreenPoint(gesture[at]));
    if (p.point == 0) {
      p.finger = nextFinger++;
      engine::Input::InjectTouch(p.finger, engine::TouchPhase::Began, screen);
    } else if (p.point < gesture.size()) {
      engine::Input::InjectTouch(p.finger, engine::TouchPhase::Moved, screen);
    } else {
      engine::Input::InjectTouch(p.finger, engine::TouchPhase::Ended, screen);
      p.finger = 0;
      p.point = 0;
      p.gestures.pop_front();
      ++p.Made;
      return StepResult::Working;
    }
    ++p.point;
    return StepResult::Working;
  }
  // Decide on the bot's own schedule, once the last decisions were acted out and a focused attack had its time.
  if (engine::Service<BattleServices>().IsPause() || elapsed < p.focusUntil) return StepResult::Working;
  // Scaled time, unlike elapsed, so the bot's pace follows the battle's speed. Frames spent on
  // gestures return earlier and are not gathered.
  p.gathered += engine::Time::deltaTime;
  if (p.gathered >= PlayerAIServices::UpdateTime) {
    // The count must be read before Think, which may draw random numbers. The recorder gets this
    // earlier value to account for the bot's draws.
    const uint64_t draws = engine::Random::Draws();
    p.memory.Think(*p.brain, p.gathered);
    engine::Service<ReplayRecorder>().PlayerDrew(draws);
    p.gathered = 0.0f;
  }
  return StepResult::Working;
}

// Starts one drag towards the tower and returns; Push and Conquer carry it on in the following
// frames. Both call it only when no drag is running.
AutomationScript::StepResult AutomationScript::SendTowards(const AutomationStep& step, int id) {
  if (elapsed < nextPushAt) return StepResult::Working;
  // Like a player who keeps trying: one drag from each own tower in turn, then a pause.
  std::vector<int> sources;
  for (const auto& [towerId, tower] : engine::Service<BuildServices>().AllBuild()) {
    if (towerId != id && tower->IsGroup(GroupType::One)) sources.push_back(towerId);
  }
  if (sources.empty()) return Fail(step, "no tower of ours is left to send from");
  // The sources take turns. With three of them, pushIndex 0, 1 and 2 choose the first, second and
  // third; it then stands at 3, and 3 % 3 == 0 brings the pause. The list is rebuilt at each call,
  // so towers won or lost shift the turn.
  const int source = sources[static_cast<size_t>(pushIndex) % sources.size()];
  ++pushIndex;
  nextPushAt = elapsed + (static_cast<size_t>(pushIndex) % sources.size() == 0 ? PushPauseSeconds : 0.0f);
  std::optional<glm::vec2> from = TowerOnScreen(source);
  std::optional<glm::vec2> to = TowerOnScreen(id);
  // Both ids come from towers known to exist, so a missing point means the camera is gone.
  if (!from || !to) return Fail(step, "there is no battle camera");
  dragFrom = *from;
  dragTo = *to;
  Drag(dragFrom, dragTo);
  return StepResult::Working;
}

AutomationScript::StepResult AutomationScript::WaitTower(const AutomationStep& step) {
  int id = 0;
  ParseInt(step.Args[0], id);
  // Cannot be empty, because CheckArguments refused any other name at load.
  const GroupType side = *ParseSide(step.Args[1]);
  BuildAI* tower = nullptr;
  if (!engine::Service<BuildServices>().GetBuildAI(id, tower) || tower == nullptr) {
    return Fail(step, "there is no tower " + step.Args[0] + " in this battle");
  }
  // Tested before the timeout, so a tower that changes sides on the last frame still passes.
  if (tower->IsGroup(side)) return StepResult::Finished;
  if (elapsed < Timeout(step, 2)) return StepResult::Working;
  return Fail(step, "tower " + step.Args[0] + " did not become side " + step.Args[1] + " within " +
                        SecondsText(Timeout(step, 2)) + " s");
}

AutomationScript::StepResult AutomationScript::Screenshot(const AutomationStep& step, engine::Platform& platform) {
  if (!platform.HasWindow()) {
    // Headless runs draw nothing; the step still counts so one script serves both.
    engine::Log::Info("automation: no window, screenshot {0} skipped", step.Args[0]);
    return StepResult::Finished;
  }
  if (!engine::FileSystem::EnsureDirectory(screenshotDirectory)) {
    return Fail(step, "the folder " + screenshotDirectory + " cannot be made");
  }
  const std::string path = (std::filesystem::path(screenshotDirectory) / (step.Args[0] + ".png")).string();
  if (!platform.SaveScreenshot(path)) return Fail(step, "no screenshot could be written to " + path);
  // Lists only the pictures asked for by the script; the one Tick takes on a failure is not added.
  screenshots.push_back(path);
  engine::Log::Info("automation: screenshot {0}", path);
  return StepResult::Finished;
}

AutomationScript::StepResult AutomationScript::ExpectText(const AutomationStep& step) {
  const std::string text = engine::UiAutomation::ReadText(step.Args[0]);
  if (text.find(step.Args[1]) != std::string::npos) return StepResult::Finished;
  // Counters and texts may still be animating; give them a moment.
  if (!TimedOut(ExpectTextWaitSeconds)) return StepResult::Working;
  // The node is looked for only after the wait, so one that appears late can still pass, and the
  // message tells a missing node from a wrong text.
  if (engine::UiAutomation::Find(step.Args[0]) == nullptr) return Fail(step, step.Args[0] + " does not exist");
  return Fail(step, "expected '" + step.Args[1] + "' in " + step.Args[0] + ", found '" + text + "'");
}

}  // namespace siege
