// GamePorts: the ports a window class reaches the game through, one holder per
// port interface in the game context. Until the game binds its own they are
// the interface's defaults that do nothing, so a fresh game (or the next test)
// never finds the ports of the one before it.
#pragma once

#include <memory>

namespace siege {

template <typename Ports>
class GamePorts {
public:
  std::shared_ptr<Ports>& Slot() {
    if (!ports) ports = std::make_shared<Ports>();
    return ports;
  }

private:
  std::shared_ptr<Ports> ports;
};

}  // namespace siege
