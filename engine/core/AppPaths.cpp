/*
 * Keeps the asset and data folders in one process-wide state and works out their defaults. The
 * asset folder starts as the source tree's data and changes only through its setter, while the
 * data folder is worked out on first use if none was set. The getters return references into that
 * state, so a later setter also changes what an earlier caller's reference shows.
 */
#include "engine/core/AppPaths.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

struct PathState {
  std::string assets = SIEGELINE_SOURCE_DATA_DIR;
  std::string data;
};

PathState& State() {
  static PathState state;
  return state;
}

}  // namespace

const std::string& AppPaths::AssetsDir() { return State().assets; }

const std::string& AppPaths::PersistentDataDir() {
  PathState& state = State();
  if (state.data.empty()) state.data = DefaultPersistentDataDir();
  return state.data;
}

void AppPaths::SetAssetsDir(std::string dir) { State().assets = std::move(dir); }
void AppPaths::SetPersistentDataDir(std::string dir) { State().data = std::move(dir); }

std::string AppPaths::DefaultPersistentDataDir() {
  // A variable that is set but empty counts as missing, so the next choice is tried.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (std::filesystem::path(xdg) / "siegeline").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (std::filesystem::path(home) / ".local" / "share" / "siegeline").string();
  }
  return (std::filesystem::temp_directory_path() / "siegeline").string();
}

std::string AppPaths::DefaultAssetsDir(const std::string& executablePath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The running binary's own file; argv[0] only where /proc is missing, since it may be a bare name.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = fs::weakly_canonical(fs::path(executablePath), ec);
  if (ec || exe.empty()) return SIEGELINE_SOURCE_DATA_DIR;
  // Two steps up from the binary give the prefix: /usr/local/bin/game leads to /usr/local.
  const fs::path installed = exe.parent_path().parent_path() / SIEGELINE_INSTALL_DATA_DIR;
  if (fs::exists(installed / "bundles", ec)) return installed.string();
  // Only a binary inside its build tree may use the source tree's data.
  const fs::path build = fs::weakly_canonical(fs::path(SIEGELINE_BUILD_DIR), ec);
  // For a binary outside the build tree this path starts with "..", and it is empty when the two
  // paths cannot be related.
  const fs::path relative = fs::weakly_canonical(exe, ec).lexically_relative(build);
  if (!ec && !relative.empty() && *relative.begin() != "..") return SIEGELINE_SOURCE_DATA_DIR;
  return installed.string();
}

}  // namespace engine
