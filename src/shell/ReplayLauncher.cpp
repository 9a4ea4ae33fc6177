/*
 * Plays a recorded battle back in a real game and turns the outcome into an exit code. Run loads
 * the recording, moves the game to a scratch data folder, starts it and hands the recording to a
 * ReplayPlayer, either headless or through the loop of RunInWindow. The scratch folder must be in
 * place before the game starts and must outlast the quit broadcast, since both may touch saved
 * data. WatchInWindow takes the other way in: it starts a second process of the same program with
 * --replay.
 */
#include "src/shell/ReplayLauncher.h"

#include "engine/core/AppPaths.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/OpenUrl.h"
#include "engine/render/RenderSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/ReplayPlayer.h"
#include "src/shell/AutoplayLauncher.h"

#include <unistd.h>

#include <filesystem>

namespace siege {
namespace {

// A fresh data folder per run: the replay's own save, preferences and analytics go there.
class ScratchData {
public:
  // The process id in the name keeps replays running at the same time apart. The folder is emptied
  // first because an id can come round again after a run that left its files behind.
  ScratchData() {
    kept = engine::AppPaths::PersistentDataDir();
    folder = (std::filesystem::temp_directory_path() / ("siegeline-replay-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::AppPaths::SetPersistentDataDir(folder);
  }
  ~ScratchData() {
    engine::AppPaths::SetPersistentDataDir(kept);
    // The overload with an error code does not throw when the removal fails, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

private:
  std::string kept;
  std::string folder;
};

}  // namespace

int ReplayLauncher::Run(engine::Platform& platform, const LaunchOptions& options, std::ostream& out,
                        std::ostream& err) {
  BattleReplay replay;
  try {
    // Loaded before the scratch folder is made, so an unreadable recording ends the run without
    // touching the data folder setting or starting the game.
    replay = BattleReplay::Load(options.ReplayPath);
  } catch (const engine::DataError& error) {
    err << "replay: " << error.what() << "\n";
    return 1;
  }
  // Lives until Run returns on every path below, so the old data folder is restored even after a
  // failed start.
  ScratchData scratch;
  engine::Object* root = nullptr;
  try {
    root = AutoplayLauncher::StartGame();
  } catch (const std::exception& error) {
    engine::Log::Error("start-up failed: {0}", error.what());
    return 2;
  }
  // Has to come before the recording is moved into the player, as it reads its fields.
  engine::Log::Info("replay of level {0} recorded by build {1}: {2} steps", replay.Level, replay.Build,
                    replay.Frames.size());
  if (!platform.HasWindow()) {
    const int code = ReplayPlayer::RunHeadless(*root, std::move(replay), out, err);
    engine::World::Current().BroadcastApplicationQuit();
    return code;
  }
  // RunInWindow looks this component up as a service instead of taking it as a parameter, so it
  // must be added first.
  ReplayPlayer* player = root->AddComponent<ReplayPlayer>();
  player->Play(std::move(replay));
  const int code = RunInWindow(platform, out, err);
  engine::World::Current().BroadcastApplicationQuit();
  return code;
}

bool ReplayLauncher::WatchInWindow(const std::string& file) {
  if (file.empty()) return false;
#ifdef __EMSCRIPTEN__
  // A page cannot start a second game beside itself.
  engine::Log::Warning("replay: a second window is not available in the browser");
  return false;
#else
  std::error_code error;
  // On Linux this link points to the running program, so the viewer is the same build as the game
  // that opened it.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    engine::Log::Warning("replay: cannot find the game's own program ({0})", error.message());
    return false;
  }
  // A folder of its own: the running game holds the lock on its data folder.
  const std::string viewerData = (std::filesystem::path(engine::AppPaths::PersistentDataDir()) / ViewerFolder).string();
  return engine::OpenUrl::SpawnDetached(
      {self.string(), "--replay", file, "--assets", engine::AppPaths::AssetsDir(), "--data-dir", viewerData});
#endif
}

int ReplayLauncher::RunInWindow(engine::Platform& platform, std::ostream& out, std::ostream& err) {
  engine::World& world = engine::World::Current();
  ReplayPlayer& player = *engine::FindService<ReplayPlayer>();
  bool paused = false;
  int speed = 1;
  bool reported = false;
  engine::Log::Info("replay: space pauses, the right and left arrows change the speed");
  while (!platform.QuitRequested()) {
    platform.PollEvents();
    if (engine::Input::GetKeyDown(engine::Key::Space)) paused = !paused;
    // Doubling and halving keep the speed at 1, 2, 4, 8 or 16.
    if (engine::Input::GetKeyDown(engine::Key::Right)) speed = std::min(speed * 2, MaxSpeed);
    if (engine::Input::GetKeyDown(engine::Key::Left)) speed = std::max(speed / 2, 1);
    platform.FrameDelta();
    if (paused || !player.Running()) {
      // Drawn again without a step: the battle stands still exactly where it is.
      world.PrepareRender();
      engine::RenderSystem::Of(world).Render();
    } else {
      // Higher speeds run more recorded steps per picture and leave the steps themselves as
      // recorded. At speed 4 four steps run, and the flag is true for the fourth alone.
      for (int i = 0; i < speed && player.Running(); ++i) world.Frame(player.BeforeFrame(), i + 1 == speed);
    }
    platform.Present();
    // The loop goes on after the battle ends, so the last scene stays on screen until the user
    // quits; the flag keeps the outcome from being printed again on each pass.
    if (!player.Running() && !reported) {
      reported = true;
      if (player.GetState() == ReplayPlayer::State::Diverged) {
        err << player.Problem() << "\n";
        engine::Log::Warning("replay: {0}", player.Problem());
      } else {
        BattleAutoplay::PrintTable({player.Result()}, out);
      }
    }
  }
  return player.GetState() == ReplayPlayer::State::Diverged ? 4 : 0;
}

}  // namespace siege
