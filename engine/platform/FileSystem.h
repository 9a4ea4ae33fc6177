// FileSystem: the few file operations the persistent data needs. Saves,
// preferences and offline records go through WriteFileAtomic so that a crash
// or power cut leaves either the old file or the new one, never a torn mix.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSystem {
public:
  // Creates the folder and its parents; true when it exists afterwards. Failures are logged.
  static bool EnsureDirectory(const std::string& path);
  // Writes a temporary file beside `path`, flushes it to disk, renames it over `path`
  // and flushes the folder. On failure the old file is untouched, the temporary file is
  // removed, the error is logged and false is returned. The folder must exist.
  static bool WriteFileAtomic(const std::string& path, std::string_view bytes);
  // The whole file; nothing when it does not exist or cannot be read.
  static std::optional<std::string> ReadFile(const std::string& path);
  static bool Exists(const std::string& path);
  // Renames a file that must not be overwritten (a damaged save, say) to
  // "<path>.<tag>-<yyyymmdd-hhmmss>" (with a counter when that is taken).
  // Returns the new path, or nothing when the rename failed (logged).
  static std::optional<std::string> KeepAside(const std::string& path, const std::string& tag);
};

}  // namespace engine
