// Signals: turns SIGINT and SIGTERM into a quit request that the loop sees
// through Platform::QuitRequested(), so the game saves and ends normally.
// The handler only sets a flag; a second signal while one is pending ends
// the process the default way, so a stuck game can still be stopped.
#pragma once

namespace engine {

class Signals {
public:
  // Installs the handlers; true when this call installed them (false when already installed).
  static bool Install();
  // Puts back the handlers that were in place before Install().
  static void Restore();
  static bool Installed();

  static bool QuitRequested();
  // The signal number behind the request, 0 when none.
  static int LastSignal();
  static void ClearQuitRequest();
};

}  // namespace engine
