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
  fs::path exe = fs::weakly_canonical(fs::path(executablePath), ec);
  if (!ec && !exe.empty()) {
    fs::path installed = exe.parent_path().parent_path() / SIEGELINE_INSTALL_DATA_DIR;
    if (fs::exists(installed / "bundles", ec)) return installed.string();
  }
  return SIEGELINE_SOURCE_DATA_DIR;
}

}  // namespace engine
