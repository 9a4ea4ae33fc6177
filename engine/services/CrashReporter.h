// CrashReporter: the desktop stand-in of the crash-reporting service. Once
// started it catches fatal signals and std::terminate and writes a report with
// a backtrace to <data-dir>/crashes/, using only async-signal-safe calls in the
// signal handler. TrackEvent starts it at start-up.
#pragma once

#include <string>

namespace engine {

class CrashReporter {
public:
  static constexpr const char* FolderName = "crashes";

  // Installs the handlers; the report folder is fixed at this call.
  static void Init(const std::string& appKey, bool debug, bool catchUnhandledExceptions);
  static bool IsInitialized();
  // <data-dir>/crashes/
  static std::string FolderPath();
};

}  // namespace engine
