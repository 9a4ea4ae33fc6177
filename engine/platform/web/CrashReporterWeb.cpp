// The browser's crash reporter: WebAssembly has no signals, so a crash is
// caught where the runtime aborts (Module.onAbort, which also sees traps and
// std::abort) and at std::terminate. The report goes to <data-dir>/crashes/
// in the same layout as the desktop's, with the JavaScript stack as the
// backtrace, and is written to the page's storage at once.
#include "engine/services/CrashReporter.h"

#include "engine/core/AppPaths.h"
#include "engine/platform/FileSystem.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace engine {
namespace {

bool initialized = false;

// Runs in JavaScript, so it still works after the WebAssembly instance has aborted.
// clang-format off
EM_JS(void, siegeline_crash_install, (const char* folder), {
  var directory = UTF8ToString(folder);
  Module.siegelineCrashReport = function(kind, detail) {
    if (Module.siegelineCrashReported) return;
    Module.siegelineCrashReported = true;
    var now = Date.now();
    var text = "crash: " + kind + "\ndetail: " + detail + "\ntime: " + Math.floor(now / 1000) + "\nbacktrace:\n" +
               (new Error().stack || "");
    try {
      FS.writeFile(directory + "/crash-" + now + "-" + kind + ".txt", text);
      if (Module.siegelinePersist) Module.siegelinePersist();
    } catch (error) {
      console.error("crash report not written", error);
    }
  };
  var previous = Module.onAbort;
  Module.onAbort = function(what) {
    Module.siegelineCrashReport("abort", String(what));
    if (previous) previous(what);
  };
});
// clang-format on

// clang-format off
EM_JS(void, siegeline_crash_report, (const char* kind, const char* detail), {
  if (Module.siegelineCrashReport) Module.siegelineCrashReport(UTF8ToString(kind), UTF8ToString(detail));
});
// clang-format on

void OnTerminate() {
  std::string detail = "std::terminate without an active exception";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      detail = std::string("uncaught exception: ") + error.what();
    } catch (...) {
      detail = "uncaught exception of unknown type";
    }
  }
  siegeline_crash_report("terminate", detail.c_str());
  std::abort();
}

}  // namespace

void CrashReporter::Init(const std::string& /*appKey*/, bool /*debug*/, bool catchUnhandledExceptions) {
  const std::string path = FolderPath();
  FileSystem::EnsureDirectory(path);
  siegeline_crash_install(path.c_str());
  if (catchUnhandledExceptions) std::set_terminate(OnTerminate);
  initialized = true;
}

bool CrashReporter::IsInitialized() { return initialized; }

std::string CrashReporter::FolderPath() {
  return (std::filesystem::path(AppPaths::PersistentDataDir()) / FolderName).string();
}

}  // namespace engine
