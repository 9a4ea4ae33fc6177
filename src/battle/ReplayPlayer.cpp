/*
 * Steers the running game with a record's frame lengths, touches and random state, and stops where
 * the outcome departs from it. Play prepares the game and waits; BattleStarting restores the
 * recorded state and turns to Playing. From there BeforeFrame, Update and FrameEnded each call
 * PlayInputs with the phase reached, while TowerChanged checks captures as they happen. The frame
 * counter ties these together: it indexes the recorded frames and inputs are matched against it,
 * so once playing only FrameEnded advances it. Finish makes the closing comparisons, and Diverge
 * ends a replay that fails one.
 */
#include "src/battle/ReplayPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/ReplayFrameSystem.h"
#include "src/battle/ReplayRecorder.h"
#include "src/battle/RoleServices.h"

#include <fmt/format.h>

namespace siege {
namespace {

// The order is part of the format: SoldierLevels is indexed by position, and the recorder fills it
// from a list in this same order, so the two must change together.
constexpr RoleType Kinds[3] = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};

std::string Describe(const ReplayCapture& capture) {
  return fmt::format("tower {} went from {} to {} at step {}", capture.Tower, ToString(capture.From),
                     ToString(capture.To), capture.Frame);
}

}  // namespace

void ReplayPlayer::Awake() { engine::BindService(this); }

void ReplayPlayer::OnDestroy() {
  engine::UnbindService(this);
  ReplayRecorder::Enabled = recorderWasOn;
}

void ReplayPlayer::Play(BattleReplay recorded) {
  replay = std::move(recorded);
  state = State::Waiting;
  frame = 0;
  nextInput = 0;
  seen.clear();
  problem.clear();
  // Kept for OnDestroy, which puts the recorder's switch back as it was found here.
  recorderWasOn = ReplayRecorder::Enabled;
  ReplayRecorder::Enabled = false;
  ReplayFrameSystem::Ensure(engine::World::Current());
  // A replay is watched, not taught: a guide would hold the battle in a way the record does not.
  engine::Service<BattleHooks>().Guide().SkipAllGuides();
  engine::Service<BattleHooks>().PlayerData().SetNowLevelId(replay.Level);
  BattleServices& battle = engine::Service<BattleServices>();
  for (int i = 0; i < 3; ++i) battle.SetPlayerProperty(Kinds[i], replay.SoldierLevels[i]);
  CameraController::Ensure().FVCamera = static_cast<CameraType>(replay.Camera);
  // Comes after the level, soldier levels and camera are set, and with the state at Waiting, which
  // BattleStarting needs to accept the battle.
  engine::Service<BattleHooks>().Flow().LoadBattle();
  engine::Service<BattleHooks>().Window().ClosePanelMain();
}

// Until the battle begins the frame counter stays at 0, so the waiting frames run at the first
// recorded length. The index is clamped to the last frame, and a record without frames gives a
// sixtieth of a second.
float ReplayPlayer::BeforeFrame() {
  if (state == State::Restarting && engine::Service<BattleServices>().IsInScene(GameType::Battle)) {
    engine::Service<BattleServices>().ResetGame();
  }
  if (state == State::Playing) PlayInputs(engine::Time::Phase::Between);
  if (replay.Frames.empty()) return 1.0f / 60.0f;
  return replay.Frames[std::min(frame, replay.Frames.size() - 1)].Dt;
}

// A battle recorded after a restart takes two calls: the first, with restart false, only moves
// Waiting to Restarting, BeforeFrame then resets the game, and the next call restores the state
// and plays. Other records play from the first call. A call in any other state means the battle
// began again unexpectedly, and the replay diverges.
void ReplayPlayer::BattleStarting(bool restart) {
  if (state == State::Waiting && replay.Restart && !restart) {
    state = State::Restarting;
    return;
  }
  if (state != State::Waiting && state != State::Restarting) {
    Diverge("the battle was started again at step " + std::to_string(frame));
    return;
  }
  // Generator and fixed-step remainder go back to what the recorder saved at this same point; a
  // draw or a fixed step more or less from here on would shift what follows.
  engine::Random::LoadState(replay.RandomState);
  engine::World::Current().SetFixedAccumulator(replay.FixedAccumulator);
  BattleServices& battle = engine::Service<BattleServices>();
  battle.ActivityTimeRate = replay.ActivityTimeRate;
  battle.FightValueRate = replay.FightValueRate;
  // SentBySide is a running total, so Finish needs this starting point to count this battle's
  // soldiers alone.
  sentAtStart = engine::Service<RoleServices>().SentBySide;
  sceneEntered = false;
  seconds = 0.0;
  state = State::Playing;
}

void ReplayPlayer::BattleStarted() {
  if (state != State::Playing) return;
  BattleServices& battle = engine::Service<BattleServices>();
  auto& own = battle.GroupRoleMeg[GroupType::One];
  // Slots are emptied first, so one that the record does not name keeps no earlier model.
  for (auto& [role, slots] : own) slots.clear();
  for (const BattleReplay::Look& look : replay.Looks) own[look.Role][look.Slot] = look.Model;
  // The revive's boost counts only while the towers are made, as on the restart it came with.
  battle.FightValueRate = 1.0f;
}

void ReplayPlayer::Update(float /*dt*/) {
  if (state == State::Playing) PlayInputs(engine::Time::Phase::Update);
}

// Plays the inputs due now, in recorded order, and stops at the first that belongs to another
// frame or a later phase. With frame at 11, an input stamped 12 stays in the list and holds back
// those behind it.
void ReplayPlayer::PlayInputs(engine::Time::Phase upTo) {
  while (nextInput < replay.Inputs.size()) {
    const ReplayInput& input = replay.Inputs[nextInput];
    if (input.Frame != static_cast<int64_t>(frame) || input.Phase > upTo) return;
    // Moves on before acting, so an input is used once even when it is skipped below.
    ++nextInput;
    if (input.What == ReplayInput::Kind::Draws) {
      // A bot's decision is not made again; passing over as many draws as it took leaves the
      // generator where the recorded battle had it.
      engine::Random::Discard(input.Draws);
      continue;
    }
    if (engine::FindService<InputController>() == nullptr || engine::FindService<CameraController>() == nullptr)
      continue;
    // Touches are stored as ground points, so they are turned back into screen points with the
    // present camera and hit the same ground whatever the screen's size.
    const glm::vec2 screen(
        engine::FindService<CameraController>()->WorldToScreenPoint(glm::vec3(input.Ground.x, 0.0f, input.Ground.y)));
    switch (input.What) {
      case ReplayInput::Kind::Begin: touch.TouchAreaBegin(screen); break;
      case ReplayInput::Kind::Move: touch.TouchAreaMove(screen); break;
      default: touch.TouchAreaEnd(screen); break;
    }
  }
}

void ReplayPlayer::TowerChanged(int tower, GroupType from, GroupType to) {
  if (state != State::Playing) return;
  const ReplayCapture capture{static_cast<int64_t>(frame), tower, from, to};
  // The number of changes seen before this one is its place in the record: the third change has
  // index 2 and must equal Captures[2]. If the record holds only two, the change is one too many.
  const size_t index = seen.size();
  seen.push_back(capture);
  if (index >= replay.Captures.size()) {
    Diverge(Describe(capture) + ", which the recorded battle never saw");
  } else if (!(replay.Captures[index] == capture)) {
    Diverge(Describe(capture) + "; in the recorded battle " + Describe(replay.Captures[index]));
  }
}

void ReplayPlayer::FrameEnded() {
  if (state != State::Playing) return;
  // The frame's last inputs must play before the counter moves, since they are stamped with the
  // frame now ending.
  PlayInputs(engine::Time::Phase::End);
  BattleServices& battle = engine::Service<BattleServices>();
  const float dt = replay.Frames[frame].Dt;
  // The frame that first finds the battle scene only sets the flag and adds no time. The recorder
  // counts the same way, which keeps the two durations comparable.
  if (sceneEntered) {
    seconds += static_cast<double>(dt * engine::Time::timeScale);
  } else if (battle.IsInScene(GameType::Battle)) {
    sceneEntered = true;
  }
  // Read before the counter moves: the flag describes the end of this frame and is applied below
  // for the next one.
  const bool held = replay.Frames[frame].Held;
  ++frame;
  const bool decided = engine::Service<LevelServices>().Decided;
  // Tested before the decision, because a battle decided on its last recorded frame is a proper
  // end. With 600 frames, a decision at step 599 reaches Finish, while one at step 400 diverges.
  if (frame >= replay.Frames.size()) {
    Finish();
    return;
  }
  if (decided) {
    Diverge(fmt::format("the battle was decided at step {}, the recorded one went on to step {}", frame - 1,
                        replay.Frames.size() - 1));
    return;
  }
  Hold(held);
}

void ReplayPlayer::Hold(bool held) {
  BattleServices& battle = engine::Service<BattleServices>();
  // Only the record decides what holds the battle; a window opened while watching does not.
  std::vector<std::string> codes = battle.PauseCode;
  // Walks a copy, as GamePause may change the list of codes during the loop.
  for (const std::string& code : codes) {
    if (code != BattleServices::CameraPauseCode && code != HoldPauseCode) battle.GamePause(false, code);
  }
  const bool holding =
      std::find(battle.PauseCode.begin(), battle.PauseCode.end(), HoldPauseCode) != battle.PauseCode.end();
  // Calls GamePause only when the hold really changes, so a run of held frames sets the pause
  // once.
  if (held != holding) battle.GamePause(held, HoldPauseCode);
}

void ReplayPlayer::Finish() {
  Hold(false);
  const LevelServices& levels = engine::Service<LevelServices>();
  result.Level = replay.Level;
  result.Result = levels.Decided ? (levels.Victory ? "win" : "loss") : "left";
  result.Seconds = seconds;
  result.Sent = ReplayRecorder::SentSince(sentAtStart);
  result.Captured = static_cast<int>(seen.size());
  // Compares the outcome, then the number of captures, then the soldiers sent. Counting captures
  // is enough here, because TowerChanged has checked them one by one; this finds those that never
  // came. The duration is reported but not compared.
  if (result.Result != replay.Result.Result) {
    Diverge(fmt::format("the battle ended in a {} where the recorded one ended in a {}", result.Result,
                        replay.Result.Result));
  } else if (seen.size() != replay.Captures.size()) {
    Diverge(
        fmt::format("{} towers changed side where the recorded battle saw {}", seen.size(), replay.Captures.size()));
  } else if (result.Sent != replay.Result.Sent) {
    Diverge("the sides sent other numbers of soldiers than in the recorded battle");
  } else {
    state = State::Finished;
  }
}

void ReplayPlayer::Diverge(const std::string& what) {
  // The first difference is the one worth reporting; later ones would mostly follow from it, so
  // they do not replace the message.
  if (state == State::Diverged) return;
  state = State::Diverged;
  problem = fmt::format("this replay was recorded by build {} and does not reproduce on build {}: {}", replay.Build,
                        SIEGELINE_VERSION, what);
  Hold(true);
}

int ReplayPlayer::RunHeadless(engine::Object& root, BattleReplay recorded, std::ostream& out, std::ostream& err) {
  ReplayPlayer* player = root.GetComponent<ReplayPlayer>();
  if (!player) player = root.AddComponent<ReplayPlayer>();
  player->Play(std::move(recorded));
  IFrameRunner& frames = engine::Service<BattleHooks>().Frames();
  const double start = engine::Time::time;
  while (player->Running()) {
    // The limit covers only the time before Playing, measured in engine time from the call. A
    // battle that has begun may run as long as its record.
    if (player->GetState() != State::Playing && engine::Time::time - start > StartLimit) {
      err << "the replayed battle of level " << player->Replay().Level << " did not begin\n";
      return 4;
    }
    frames.RunFrame(player->BeforeFrame());
  }
  if (player->GetState() == State::Diverged) {
    err << player->Problem() << "\n";
    return 4;
  }
  BattleAutoplay::PrintTable({player->Result()}, out);
  return 0;
}

}  // namespace siege
