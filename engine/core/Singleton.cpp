#include "engine/core/Singleton.h"

namespace engine {
namespace {

std::vector<std::function<void()>>& Destroyers() {
  static std::vector<std::function<void()>> destroyers;
  return destroyers;
}

}  // namespace

void SingletonRegistry::Register(std::function<void()> destroy) { Destroyers().push_back(std::move(destroy)); }

void SingletonRegistry::TearDownAll() {
  auto& destroyers = Destroyers();
  // A service's destructor may touch another service and so register a new one;
  // keep going until nothing is left.
  while (!destroyers.empty()) {
    auto destroy = std::move(destroyers.back());
    destroyers.pop_back();
    destroy();
  }
}

size_t SingletonRegistry::Count() { return Destroyers().size(); }

}  // namespace engine
