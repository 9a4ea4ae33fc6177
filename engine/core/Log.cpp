/*
 * Passes each message to the captures, then to the console and the file. Captures get it before
 * the level filter, which covers both sinks. The console logger is made on first use, while the
 * file logger exists only between OpenFile and CloseFile. Nothing here takes a lock and the sinks
 * are spdlog's single-threaded kind, so calls must not overlap across threads.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

struct LogState {
  bool console = true;
  LogLevel level = LogLevel::Info;
  std::shared_ptr<spdlog::logger> consoleLogger;
  std::shared_ptr<spdlog::logger> fileLogger;
  std::vector<LogCapture*> captures;
};

// Built on the first call, so logging works even from static initialisers in other source files.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    case LogLevel::Off: return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  // Captures see everything so tests can check messages whatever the console level.
  for (LogCapture* capture : state.captures) {
    capture->records.push_back({level, std::string(text)});
  }
  // One threshold for console and file: at Warning (2), Info (1) stops here; at Off (4), Error (3)
  // does too.
  if (level < state.level) {
    return;
  }
  if (state.console) {
    if (!state.consoleLogger) {
      state.consoleLogger = spdlog::stderr_color_st("siegeline");
      state.consoleLogger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
      // Lets everything through, as the level was checked above; spdlog's default of info would
      // drop debug messages.
      state.consoleLogger->set_level(spdlog::level::trace);
    }
    state.consoleLogger->log(ToSpd(level), "{}", text);
  }
  if (state.fileLogger) {
    state.fileLogger->log(ToSpd(level), "{}", text);
  }
}

void Log::SetConsole(bool enabled) { State().console = enabled; }
void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::GetLevel() { return State().level; }

// A folder that cannot be created is not reported through ec; opening the sink then throws and the
// catch block turns that into a warning.
void Log::OpenFile(const std::string& directory) {
  LogState& state = State();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(
        (std::filesystem::path(directory) / "siegeline.log").string(), 2 * 1024 * 1024, 3);
    state.fileLogger = std::make_shared<spdlog::logger>("siegeline-file", sink);
    state.fileLogger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    state.fileLogger->set_level(spdlog::level::trace);
    // Warnings and errors are flushed at once; lower levels may stay buffered until then or until
    // CloseFile.
    state.fileLogger->flush_on(spdlog::level::warn);
  } catch (const spdlog::spdlog_ex& ex) {
    state.fileLogger.reset();
    // The file logger is already reset, so this reaches only captures and console.
    Write(LogLevel::Warning, fmt::format("log file not opened in {0}: {1}", directory, ex.what()));
  }
}

void Log::CloseFile() {
  LogState& state = State();
  if (state.fileLogger) {
    state.fileLogger->flush();
    state.fileLogger.reset();
  }
}

LogLevel Log::ParseLevel(std::string_view name) {
  if (name == "debug") return LogLevel::Debug;
  if (name == "info") return LogLevel::Info;
  if (name == "warning" || name == "warn") return LogLevel::Warning;
  if (name == "error") return LogLevel::Error;
  if (name == "off") return LogLevel::Off;
  throw std::invalid_argument("unknown log level '" + std::string(name) +
                              "' (expected debug, info, warning, error or off)");
}

// Registers its own address, so the destructor must take it out again or Write would use a dead
// pointer.
LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(records.begin(), records.end(),
                     [&](const LogRecord& r) { return r.Text.find(text) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(records.begin(), records.end(),
                     [&](const LogRecord& r) { return r.Level == level && r.Text.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
  return static_cast<size_t>(
      std::count_if(records.begin(), records.end(), [&](const LogRecord& r) { return r.Level == level; }));
}

}  // namespace engine
