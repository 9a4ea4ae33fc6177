// FileSystem: the few file operations the persistent data needs. Saves,
// preferences and offline records go through WriteFileAtomic so that a crash
// or power cut leaves either the old file or the new one, never a torn mix.
#pragma once

#include <functional>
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
  // Appends to `path` (created when missing). A failed append is cut back off, so the file
  // never ends in part of the bytes; the error is logged and false is returned.
  static bool AppendFile(const std::string& path, std::string_view bytes);
  // The whole file; nothing when it does not exist, cannot be read or is larger than MaxReadBytes.
  static std::optional<std::string> ReadFile(const std::string& path);
  // Far beyond any save, preference or settings file; a larger one is damage, not data.
  static constexpr size_t MaxReadBytes = size_t{64} << 20;
  static bool Exists(const std::string& path);
  // Renames a file that must not be overwritten (a damaged save, say) to
  // "<path>.<tag>-<yyyymmdd-hhmmss>" (with a counter when that is taken).
  // Returns the new path, or nothing when the rename failed (logged).
  static std::optional<std::string> KeepAside(const std::string& path, const std::string& tag);

  // Fault injection for tests: while set, every write above first asks it about the path, and a
  // non-zero errno fails the write as the system would (ENOSPC: a full disk, EROFS: read-only).
  using WriteFault = std::function<int(const std::string& path)>;
  static void SetWriteFault(WriteFault fault);
  // Whether writes wait for the disk (on by default). Fuzzing turns it off: it writes thousands of
  // throw-away files a second, and no power cut can hurt them.
  static void SetDurable(bool durable);
};

}  // namespace engine
