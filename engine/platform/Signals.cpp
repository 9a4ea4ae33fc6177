/*
 * Swaps the process's SIGINT and SIGTERM actions and keeps the number of the first such signal in
 * one atomic int, which the query methods read and ClearQuitRequest() resets.
 */
#include "engine/platform/Signals.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<int> pendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal flag must be lock-free to be set from a handler");

struct SavedHandlers {
  bool installed = false;
  struct sigaction interrupt {};
  struct sigaction terminate {};
};

SavedHandlers& Saved() {
  static SavedHandlers saved;
  return saved;
}

// The exchange succeeds only while the flag is 0. If SIGTERM follows an uncleared SIGINT, it fails
// and SIGTERM is raised again with its default action, which takes effect once this handler
// returns.
extern "C" void OnQuitSignal(int signal) {
  int expected = 0;
  if (!pendingSignal.compare_exchange_strong(expected, signal)) {
    // The first request was not acted on: give the user the default behaviour.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

}  // namespace

bool Signals::Install() {
  SavedHandlers& saved = Saved();
  // Installing twice would save OnQuitSignal as the previous handler, and Restore() could then not
  // bring back the original.
  if (saved.installed) return false;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  pendingSignal.store(0);
  sigaction(SIGINT, &action, &saved.interrupt);
  sigaction(SIGTERM, &action, &saved.terminate);
  saved.installed = true;
  return true;
}

void Signals::Restore() {
  SavedHandlers& saved = Saved();
  if (!saved.installed) return;
  sigaction(SIGINT, &saved.interrupt, nullptr);
  sigaction(SIGTERM, &saved.terminate, nullptr);
  saved.installed = false;
}

bool Signals::Installed() { return Saved().installed; }
bool Signals::QuitRequested() { return pendingSignal.load() != 0; }
int Signals::LastSignal() { return pendingSignal.load(); }
void Signals::ClearQuitRequest() { pendingSignal.store(0); }

}  // namespace engine
