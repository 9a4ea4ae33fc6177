/*
 * Builds a record of the running battle in memory and writes it to disk when the battle ends.
 * BattleStarting opens the record with the state a playback must restore, and BattleStarted adds
 * the looks; touches, bot draws and captures are then stamped with the number of frames closed so
 * far, which is the index of the frame in progress. FrameEnded closes that frame and, once the
 * battle is decided, calls Finish, which completes the result, has Write store the file and
 * empties the record. An empty record means that nothing is being recorded, and most reports are
 * then ignored.
 */
#include "src/battle/ReplayRecorder.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LevelServices.h"
#include "src/battle/ReplayFrameSystem.h"
#include "src/battle/RoleServices.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

namespace siege {
namespace {

// Sets the positions in SoldierLevels; the player reads them back by the same order.
constexpr RoleType Kinds[3] = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};

// Pauses a replay cannot bring about itself: the camera's flight comes again on its own.
bool HeldByOthers(const BattleServices& battle) {
  return std::any_of(battle.PauseCode.begin(), battle.PauseCode.end(),
                     [](const std::string& code) { return code != BattleServices::CameraPauseCode; });
}

}  // namespace

// Follows the camera ray to the plane y = 0. From a height of 10 with a downward slope of -0.5,
// along is 20 and the point lies 20 ray lengths out. A ray almost level with the ground would
// divide by nearly zero, so it gives the point below the camera; without a camera the result is
// the origin.
glm::vec2 ReplayRecorder::GroundUnder(const glm::vec2& screen) {
  if (engine::FindService<CameraController>() == nullptr) return glm::vec2(0.0f);
  const CameraRay ray = engine::FindService<CameraController>()->ScreenPointToRay(screen);
  if (std::abs(ray.Direction.y) < 1e-6f) return glm::vec2(ray.Origin.x, ray.Origin.z);
  const float along = -ray.Origin.y / ray.Direction.y;
  const glm::vec3 ground = ray.Origin + ray.Direction * along;
  return glm::vec2(ground.x, ground.z);
}

std::map<GroupType, int> ReplayRecorder::SentSince(const std::map<GroupType, int>& before) {
  std::map<GroupType, int> sent;
  for (const auto& [side, count] : engine::Service<RoleServices>().SentBySide) {
    auto it = before.find(side);
    const int since = count - (it == before.end() ? 0 : it->second);
    // Sides that sent nothing are left out, so that two results compare equal without regard to
    // zero entries. A side going from 40 to 65 gives 25.
    if (since > 0) sent[side] = since;
  }
  return sent;
}

void ReplayRecorder::BattleStarting(bool restart) {
  // Comes before the Enabled test, so a battle still open is closed as left even when recording
  // has since been switched off.
  if (recording) Finish("left");
  if (!Enabled) return;
  engine::World& world = engine::World::Current();
  ReplayFrameSystem::Ensure(world);
  BattleServices& battle = engine::Service<BattleServices>();
  IPlayerDataView& player = engine::Service<BattleHooks>().PlayerData();
  BattleReplay replay;
  replay.Level = player.NowLevelId();
  replay.Seed = engine::Random::CurrentSeed();
  replay.Camera = static_cast<int>(CameraController::Ensure().FVCamera);
  replay.Restart = restart;
  replay.ActivityTimeRate = battle.ActivityTimeRate;
  replay.FightValueRate = battle.FightValueRate;
  for (int i = 0; i < 3; ++i) replay.SoldierLevels[i] = player.GetRoleCombineLevel(Kinds[i]);
  // The player restores this state in its own BattleStarting, so both must stay at the same point
  // of the level's start.
  replay.RandomState = engine::Random::SaveState();
  replay.FixedAccumulator = world.FixedAccumulator();
  recording = std::move(replay);
  sentAtStart = engine::Service<RoleServices>().SentBySide;
  sceneFrame.reset();
  seconds = 0.0;
}

void ReplayRecorder::BattleStarted() {
  if (!recording) return;
  const auto& looks = engine::Service<BattleServices>().GroupRoleMeg;
  auto side = looks.find(GroupType::One);
  if (side == looks.end()) return;
  for (const auto& [role, slots] : side->second) {
    for (const auto& [slot, model] : slots) {
      // A model name is one word in the file; anything else is not a model the game ships.
      if (model.empty() || model.find_first_of(" \t\r\n") != std::string::npos) continue;
      recording->Looks.push_back({role, slot, model});
    }
  }
}

// Needs an open record, which both callers check. After 12 closed frames the stamp is 12, also for
// an input that arrives between frames, and the player expects it before running frame 12.
void ReplayRecorder::Input(ReplayInput input) {
  input.Frame = static_cast<int64_t>(recording->Frames.size());
  input.Phase = engine::Time::inFrame ? engine::Time::phase : engine::Time::Phase::Between;
  recording->Inputs.push_back(input);
}

void ReplayRecorder::Touch(ReplayInput::Kind kind, const glm::vec2& screen) {
  if (!recording) return;
  ReplayInput input;
  input.What = kind;
  input.Ground = GroundUnder(screen);
  Input(input);
}

void ReplayRecorder::PlayerDrew(uint64_t before) {
  const uint64_t now = engine::Random::Draws();
  // A count that has not grown leaves nothing to record, and the test keeps the unsigned
  // subtraction below from wrapping. From 100 to 103, three draws are stored.
  if (!recording || now <= before) return;
  ReplayInput input;
  input.What = ReplayInput::Kind::Draws;
  input.Draws = now - before;
  Input(input);
}

void ReplayRecorder::TowerChanged(int tower, GroupType from, GroupType to) {
  if (!recording) return;
  recording->Captures.push_back({static_cast<int64_t>(recording->Frames.size()), tower, from, to});
}

void ReplayRecorder::BattleLeft() {
  if (recording) Finish("left");
}

void ReplayRecorder::FrameEnded(float realDt) {
  if (!recording) return;
  BattleServices& battle = engine::Service<BattleServices>();
  // The frame is added before the decision is looked at, so the deciding frame is the last one in
  // the record, as the player expects.
  recording->Frames.push_back({realDt, HeldByOthers(battle)});
  // Time counts from the frame after the one that first finds the battle scene.
  if (sceneFrame) {
    seconds += static_cast<double>(realDt * engine::Time::timeScale);
  } else if (battle.IsInScene(GameType::Battle)) {
    sceneFrame = recording->Frames.size();
  }
  const LevelServices& levels = engine::Service<LevelServices>();
  if (levels.Decided) Finish(levels.Victory ? "win" : "loss");
}

void ReplayRecorder::Finish(const std::string& result) {
  recording->Result.Level = recording->Level;
  recording->Result.Result = result;
  recording->Result.Seconds = seconds;
  recording->Result.Sent = SentSince(sentAtStart);
  recording->Result.Captured = static_cast<int>(recording->Captures.size());
  // A failed write costs only the file: the error is logged, the game goes on, and the record is
  // emptied either way so the next battle can start one.
  try {
    Write();
  } catch (const std::exception& error) {
    engine::Log::Warning("replay not kept: {0}", error.what());
  }
  recording.reset();
}

void ReplayRecorder::Write() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(engine::AppPaths::PersistentDataDir()) / Folder;
  fs::create_directories(folder);
  // Named by the wall clock to the millisecond, so that the names sort in the order of the battles.
  const auto now = std::chrono::system_clock::now();
  // Only the part below a second is kept, since the time stamp already holds the seconds: 1234567
  // gives 567.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::string stamp = fmt::format(
      "{:%Y%m%d-%H%M%S}-{:03d}", fmt::gmtime(std::chrono::system_clock::to_time_t(now)), static_cast<int>(millis));
  fs::path path;
  // Counts up while the name is taken. The leading zero keeps names in order when sorted as text,
  // with 02 before 10.
  for (int n = 0;; ++n) {
    path = folder / fmt::format("{}-{}{}-level{}{}", stamp, n < 10 ? "0" : "", n, recording->Level, Extension);
    if (!fs::exists(path)) break;
  }
  recording->Save(path.string());
  // Set after saving, so an exception from Save leaves the path of the previous file in place.
  lastPath = path.string();
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == Extension) kept.push_back(entry.path());
  }
  std::sort(kept.begin(), kept.end());
  // Names sort oldest first, so removal starts at the front: with 23 files, the first three go.
  // Adding on the left instead of subtracting on the right avoids an unsigned wrap when there are
  // fewer files than the limit.
  for (size_t i = 0; i + KeptReplays < kept.size(); ++i) fs::remove(kept[i]);
}

}  // namespace siege
