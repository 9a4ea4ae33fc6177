// Log: the engine's logging front end. Game code logs its fixed texts through
// Info/Warning/Error with fmt positional formats ("{0}"); sinks are the console,
// a rotating file under <data-dir>/logs/ and, in tests, a LogCapture.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogRecord {
  LogLevel Level;
  std::string Text;
};

class Log {
public:
  template <typename... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  static void Write(LogLevel level, std::string_view text);

  // Console output is on by default; the file sink starts once the data folder is known.
  static void SetConsole(bool enabled);
  static void SetLevel(LogLevel level);
  static LogLevel GetLevel();
  static void OpenFile(const std::string& directory);
  static void CloseFile();
  static LogLevel ParseLevel(std::string_view name);
};

// Records every message written while it lives (nesting allowed); for tests.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogRecord>& Records() const { return records; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  size_t Count(LogLevel level) const;
  void Clear() { records.clear(); }

private:
  friend class Log;
  std::vector<LogRecord> records;
};

}  // namespace engine
