// AppPaths: where the game reads its shipped data (assets) and writes its
// persistent data (saves, preferences, logs). Set once by the app from its
// flags before anything loads.
#pragma once

#include <string>

namespace engine {

class AppPaths {
public:
  static const std::string& AssetsDir();
  static const std::string& PersistentDataDir();
  static void SetAssetsDir(std::string dir);
  static void SetPersistentDataDir(std::string dir);

  // $XDG_DATA_HOME/siegeline, else ~/.local/share/siegeline.
  static std::string DefaultPersistentDataDir();
  // The installed data folder of the running binary (<prefix>/bin -> <prefix>/share/siegeline); the
  // source tree's data/ only for a binary inside the build tree that has no installed data.
  static std::string DefaultAssetsDir(const std::string& executablePath);
};

}  // namespace engine
