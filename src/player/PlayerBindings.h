// PlayerBindings: where the player services find the clock, the tuning, the
// rest of the game and the windows. The shell binds the tuning and the host
// at start-up (used unbound they throw std::logic_error); the clock is the
// device's and the windows are none until set. Tests set fakes.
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
