// GamePorts: the ports a window class reaches the game through. Until the
// game binds its own, and again after every tear-down of a game, they are the
// interface's defaults that do nothing, so a restarted game (or the next test)
// never finds the ports of the one before it.
#pragma once

#include "engine/core/Singleton.h"

#include <memory>

namespace siege {

template <typename Ports>
class GamePorts {
public:
  static std::shared_ptr<Ports>& Slot() {
    static std::shared_ptr<Ports> ports;
    static bool registered = false;
    if (!registered) {
      registered = true;
      // The tear-down consumes this reset, so the next use registers it again.
      engine::SingletonRegistry::Register([] {
        registered = false;
        ports.reset();
      });
    }
    if (!ports) ports = std::make_shared<Ports>();
    return ports;
  }
};

}  // namespace siege
