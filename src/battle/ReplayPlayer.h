// ReplayPlayer: plays a BattleReplay back in the running game: it sets the
// player's recorded soldier levels, looks and camera, starts the level as the
// menu would, restores the generator where the battle began, feeds every frame
// its recorded length and every touch at its frame, and checks each change of
// a tower's side against the record, stopping at the first that differs.
// A component on the root object; the loop asks it for each frame's length.
#pragma once

#include "engine/core/Component.h"
#include "src/battle/BattleReplay.h"
#include "src/battle/InputController.h"

#include <ostream>
#include <string>

namespace siege {

class ReplayPlayer : public engine::Component {
public:
  static constexpr const char* HoldPauseCode = "ReplayController";
  // Game seconds the battle may take to begin before the replay gives up.
  static constexpr double StartLimit = 30.0;

  // Waiting for the battle to begin; Restarting: a restarted battle's level has begun and is
  // restarted as soon as its camera has arrived.
  enum class State { Waiting, Restarting, Playing, Finished, Diverged };

  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;

  // From the main menu: prepares the replayed player and starts the battle.
  void Play(BattleReplay replay);
  // Before each frame: plays what came between frames and returns the frame's length.
  float BeforeFrame();
  // The level flow and the towers report here while a replay plays.
  void BattleStarting(bool restart);
  void BattleStarted();
  void TowerChanged(int tower, GroupType from, GroupType to);
  void FrameEnded();

  State GetState() const { return state; }
  bool Running() const { return state == State::Waiting || state == State::Restarting || state == State::Playing; }
  // Why a replay stopped early (empty while it follows its record).
  const std::string& Problem() const { return problem; }
  // The result row of the replayed battle, once finished.
  const AutoplayResult& Result() const { return result; }
  int64_t Frame() const { return static_cast<int64_t>(frame); }
  const BattleReplay& Replay() const { return replay; }

  // Runs a whole replay headless on a started game (see AutoplayLauncher::StartGame): prints the
  // result row to `out` and returns 0, or says why it does not reproduce and returns 4.
  static int RunHeadless(engine::Object& root, BattleReplay replay, std::ostream& out, std::ostream& err);

private:
  void PlayInputs(engine::Time::Phase upTo);
  void Diverge(const std::string& what);
  void Hold(bool held);
  void Finish();

  BattleReplay replay;
  State state = State::Waiting;
  size_t frame = 0;
  size_t nextInput = 0;
  std::vector<ReplayCapture> seen;
  std::map<GroupType, int> sentAtStart;
  bool sceneEntered = false;
  double seconds = 0.0;
  std::string problem;
  AutoplayResult result;
  BattleTouchArea touch;
  bool recorderWasOn = true;
};

}  // namespace siege
