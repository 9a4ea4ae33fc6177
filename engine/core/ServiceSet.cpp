/*
 * Stores services in a table indexed by a per-type slot number, with a second list of the owned
 * ones in creation order that drives their destruction. Sets nest through previous, so an inner
 * set hands the active place back when it ends.
 */
#include "engine/core/ServiceSet.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace engine {

ServiceSet* ServiceSet::active = nullptr;

ServiceSet::ServiceSet() : previous(active) { active = this; }

ServiceSet::~ServiceSet() {
  Clear();
  if (active == this) active = previous;
}

void ServiceSet::Clear() {
  while (!owned.empty()) {
    auto [slot, destroy] = owned.back();
    // Removed before the call, so a service made again during it is appended and ended by a later
    // pass.
    owned.pop_back();
    // Still reachable while it ends, as its own destructor and those it calls may ask for it.
    destroy(slots[slot]);
    slots[slot] = nullptr;
  }
}

ServiceSet& ServiceSet::Active() {
  if (active == nullptr) throw std::logic_error("no game context is active");
  return *active;
}

size_t ServiceSet::NextSlot() {
  // Shared by all sets, so a type has the same slot in each.
  static std::atomic<size_t> next{0};
  return next++;
}

void ServiceSet::Adopt(size_t slot, void* service, Destroy destroy) {
  Place(slot, service);
  owned.emplace_back(slot, destroy);
}

void ServiceSet::Place(size_t slot, void* service) {
  if (slot >= slots.size()) slots.resize(slot + 1, nullptr);
  slots[slot] = service;
}

void ThrowMissingService(const char* kind) { throw std::logic_error(std::string("the game has no ") + kind + " yet"); }

}  // namespace engine
