// PlayerBindings: where the player services find the clock, the tuning, the
// rest of the game and the windows. Each starts as a stand-in (device clock,
// shipped tuning, table-backed host, no windows) until the shell sets the real
// one; tests set fakes. A fresh game goes back to the stand-ins.
#pragma once

#include "src/player/IPlayerClock.h"
#include "src/player/IPlayerHost.h"
#include "src/player/IPlayerWindows.h"
#include "src/player/IProgressionTuning.h"

#include <memory>

namespace siege {

class PlayerBindings {
public:
  static IPlayerClock& Clock();
  static const IProgressionTuning& Tuning();
  static IPlayerHost& Host();
  static IPlayerWindows& Windows();

  static void SetClock(std::shared_ptr<IPlayerClock> clock);
  static void SetTuning(std::shared_ptr<const IProgressionTuning> tuning);
  static void SetHost(std::shared_ptr<IPlayerHost> host);
  static void SetWindows(std::shared_ptr<IPlayerWindows> windows);
};

}  // namespace siege
