/*
 * Checks a web address and passes it to a launcher. Open refuses what IsAllowed rejects, then
 * builds the argument vector and gives it to the replacement launcher if one is set. Otherwise the
 * address goes to a new browser tab or to a spawned process, depending on the build. The
 * replacement launcher is shared by the whole process.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;
#endif

namespace engine {
namespace {

constexpr size_t MaxUrlLength = 4096;

OpenUrl::Launcher& CustomLauncher() {
  static OpenUrl::Launcher launcher;
  return launcher;
}

// The characters RFC 3986 allows in a URL; anything else must arrive percent-encoded.
bool IsUrlCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero of its list, so the second test is what refuses a zero
  // byte.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string_view SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  // A colon after position 16 is not taken as the end of a scheme, which keeps the logged text to
  // 16 characters at most.
  if (colon == std::string_view::npos || colon > 16) return {};
  return url.substr(0, colon);
}

}  // namespace

bool OpenUrl::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > MaxUrlLength) return false;
  size_t hostStart = 0;
  if (StartsWithIgnoringCase(url, "https://")) {
    hostStart = 8;
  } else if (StartsWithIgnoringCase(url, "http://")) {
    hostStart = 7;
  } else {
    return false;
  }
  if (hostStart >= url.size() || url[hostStart] == '/') return false;
  for (char c : url) {
    if (!IsUrlCharacter(c)) return false;
  }
  return true;
}

std::vector<std::string> OpenUrl::BuildArguments(const std::string& url) { return {"xdg-open", url}; }

bool OpenUrl::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    // Only the scheme is logged: the rest of a refused address is outside input.
    std::string scheme(SchemeOf(url));
    for (char& c : scheme) {
      if (!IsUrlCharacter(c)) c = '?';
    }
    Log::Warning("refused to open an address that is not a plain http or https URL (scheme \"{0}\")", scheme);
    return false;
  }
  const std::vector<std::string> arguments = BuildArguments(url);
  // The replacement is consulted after the check, so it too receives only addresses that passed.
  // An empty function tests false and falls through to the real launcher.
  if (const Launcher& launcher = CustomLauncher()) return launcher(arguments);
#ifdef __EMSCRIPTEN__
  return OpenInBrowser(url);
#else
  return SpawnDetached(arguments);
#endif
}

void OpenUrl::SetLauncher(Launcher launcher) { CustomLauncher() = std::move(launcher); }

#ifdef __EMSCRIPTEN__
// A new tab that cannot reach back into the game's page; a blocked pop-up is a failure.
// clang-format off
EM_JS(int, siegeline_open_window, (const char* url), {
  var opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  return opened == null ? 0 : 1;
});
// clang-format on

bool OpenUrl::OpenInBrowser(const std::string& url) {
  if (siegeline_open_window(url.c_str()) != 0) return true;
  Log::Warning("the browser did not open a new tab for the address");
  return false;
}
#else
bool OpenUrl::SpawnDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers refer to the strings in arguments, which outlive the spawn call; the cast only
  // meets the C signature.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The browser must not read the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A spawned program inherits the caller's blocked and ignored signals. An empty mask and default
  // actions let the browser react normally to an interrupt, a broken pipe or the end of its own
  // children.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  // The program is looked up on PATH. The result is an error number, not -1 with errno, hence
  // strerror(result) below.
  const int result = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    Log::Warning("cannot start {0}: {1}", arguments[0], std::strerror(result));
    return false;
  }
  // The opener may live as long as the browser does; wait for it off the main thread.
  std::thread([child] {
    int status = 0;
    // Collecting the exit status keeps the ended child from staying a zombie; a wait interrupted
    // by a signal is repeated. The thread holds its own copy of the process id because this
    // function has returned by then.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
#endif

}  // namespace engine
