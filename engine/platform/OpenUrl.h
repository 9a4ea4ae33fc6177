// OpenUrl: hands a web address (store page, policies) to the desktop's
// browser through xdg-open. Only http and https addresses made of URL
// characters are accepted; the launcher gets an argument vector, never a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class OpenUrl {
public:
  // Receives the argument vector ({"xdg-open", url}); true when the program started.
  using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

  // False (with a logged warning) when the address is refused or nothing could be started.
  static bool Open(const std::string& url);
  static bool IsAllowed(std::string_view url);
  static std::vector<std::string> BuildArguments(const std::string& url);

  // Replaces the real launcher (tests); an empty function puts the real one back.
  static void SetLauncher(Launcher launcher);
#ifdef __EMSCRIPTEN__
  // The browser build has no programs to start: the address opens in a new tab (window.open).
  static bool OpenInBrowser(const std::string& url);
#else
  // Starts the program without waiting for it; its exit is collected on a helper thread.
  static bool SpawnDetached(const std::vector<std::string>& arguments);
#endif
};

}  // namespace engine
