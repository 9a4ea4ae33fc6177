/*
 * Hands the player services their four collaborators from one set of shared pointers kept in the
 * game context. A missing clock or windows object is filled in on first use, while missing tuning
 * or host stops the caller with an exception, so those two must be set before a service asks for
 * them.
 */
#include "src/player/PlayerBindings.h"

#include "engine/core/ServiceSet.h"
#include "src/player/NetworkPlayerClock.h"

#include <stdexcept>

namespace siege {
namespace {

struct Bindings {
  std::shared_ptr<IPlayerClock> clock;
  std::shared_ptr<const IProgressionTuning> tuning;
  std::shared_ptr<IPlayerHost> host;
  std::shared_ptr<IPlayerWindows> windows;
};

// Held in the game context, so a fresh game starts unbound.
Bindings& State() { return engine::Service<Bindings>(); }

}  // namespace

IPlayerClock& PlayerBindings::Clock() {
  Bindings& state = State();
  if (!state.clock) state.clock = std::make_shared<NetworkPlayerClock>();
  return *state.clock;
}

const IProgressionTuning& PlayerBindings::Tuning() {
  Bindings& state = State();
  if (!state.tuning) throw std::logic_error("the player services' tuning is not bound");
  return *state.tuning;
}

IPlayerHost& PlayerBindings::Host() {
  Bindings& state = State();
  if (!state.host) throw std::logic_error("the player services' host is not bound");
  return *state.host;
}

IPlayerWindows& PlayerBindings::Windows() {
  Bindings& state = State();
  if (!state.windows) state.windows = std::make_shared<NullPlayerWindows>();
  return *state.windows;
}

// Replacing a binding releases this store's hold on the old object, so do not keep a reference
// from a getter across its setter. Setting null brings the default back on the next Clock().
void PlayerBindings::SetClock(std::shared_ptr<IPlayerClock> clock) { State().clock = std::move(clock); }
void PlayerBindings::SetTuning(std::shared_ptr<const IProgressionTuning> tuning) { State().tuning = std::move(tuning); }
void PlayerBindings::SetHost(std::shared_ptr<IPlayerHost> host) { State().host = std::move(host); }
void PlayerBindings::SetWindows(std::shared_ptr<IPlayerWindows> windows) { State().windows = std::move(windows); }

}  // namespace siege
