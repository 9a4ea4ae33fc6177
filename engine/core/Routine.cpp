/*
 * Runs coroutines across frames. Start takes over a routine's frame, records it in a RoutineState
 * and resumes it until it suspends; a wait awaiter writes into that record what to wait for, and
 * the Run methods resume the records whose wait is due. Nested routines share the top one's
 * record: Current names the innermost frame, and Transfer passes control between frames inside
 * Resume's loop. Finished records are only marked, and Collect frees them once no routine of this
 * scheduler is running.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {
RoutineScheduler* currentScheduler = nullptr;
}

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& promise = h.promise();
  // Without a state the awaiting frame resumed this one itself and continues when it returns.
  if (promise.continuation && promise.state) {
    promise.state->Current = promise.continuation;
    // Resume's loop picks this up after the finished frame has suspended, so the awaiting one goes
    // on within the same call.
    promise.state->Transfer = promise.continuation;
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

bool Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
  promise_type& child = handle.promise();
  child.state = awaiting.promise().state;
  child.continuation = awaiting;
  if (!child.state) {
    handle.resume();
    // False lets the awaiting coroutine go on at once when the child ran to its end.
    return !handle.done();
  }
  child.state->Current = handle;
  child.state->Transfer = handle;
  return true;
}

void Routine::await_resume() {
  // Carries the child's exception into the awaiting coroutine, at its co_await.
  if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
}

bool detail::WaitAwaiter::await_ready() const noexcept { return false; }

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  RoutineState* state = h.promise().state;
  if (!state) return;
  state->Current = h;
  state->Wait = Kind;
  // With frameCount 10, a wait made inside the frame records 10, so RunFrame(10) skips it and
  // RunFrame(11) may resume it; one made between frames records 9 and may resume in 10.
  state->RegisteredFrame = Time::inFrame ? Time::frameCount : Time::frameCount - 1;
  state->RegisteredFixedStep = Time::fixedStepCount;
  if (Kind == RoutineWait::Seconds) {
    // With time at 5, Seconds(2) is due at 7. Seconds(0) still waits for the next frame's pass,
    // because of the frame check in RunFrame.
    state->ResumeAt = static_cast<double>(Time::time) + Amount;
  } else if (Kind == RoutineWait::RealSeconds) {
    state->ResumeAt = Time::realtimeSinceStartup + Amount;
  }
  state->Predicate = Predicate;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineScheduler* RoutineScheduler::Current() { return currentScheduler; }

RoutineId RoutineScheduler::Start(Object& host, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  auto state = std::make_unique<RoutineState>();
  state->Id = nextId++;
  state->HostId = host.Id();
  state->Top = handle;
  state->Current = handle;
  // Must precede the first resume, as the awaiters find the record through the promise.
  handle.promise().state = state.get();
  RoutineState* raw = state.get();
  states.push_back(std::move(state));
  ++host.hostedRoutines;
  // Copied now, since Collect may free the record before the return.
  RoutineId id = raw->Id;
  if (!host.ActiveInHierarchy() || host.IsDestroyed()) {
    // A routine cannot start on an inactive host.
    raw->Finished = true;
    Collect();
    return 0;
  }
  Resume(*raw);
  Collect();
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& state : states) {
    if (state->Id == id && !state->Finished) {
      if (state->Running) {
        // A running frame cannot be destroyed while it executes; Resume marks it finished once
        // control comes back.
        state->StopRequested = true;
      } else {
        state->Finished = true;
      }
    }
  }
  Collect();
}

void RoutineScheduler::StopAllOn(uint64_t hostId) {
  for (auto& state : states) {
    if (state->HostId == hostId && !state->Finished) {
      if (state->Running) {
        state->StopRequested = true;
      } else {
        state->Finished = true;
      }
    }
  }
  Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(states.begin(), states.end(),
                     [&](const auto& s) { return s->Id == id && !s->Finished && !s->StopRequested; });
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(states.begin(), states.end(), [](const auto& s) { return !s->Finished; }));
}

bool RoutineScheduler::HostAlive(const RoutineState& state) const {
  Object* host = World::Current().FindById(state.HostId);
  return host && !host->IsDestroyed() && host->ActiveInHierarchy();
}

void RoutineScheduler::Resume(RoutineState& state) {
  if (state.Finished) return;
  if (!HostAlive(state)) {
    state.Finished = true;
    return;
  }
  // Cleared before resuming, as the next awaiter writes its own wait here.
  state.Wait = RoutineWait::None;
  state.Predicate = nullptr;
  state.Running = true;
  RoutineScheduler* previous = currentScheduler;
  currentScheduler = this;
  state.Current.resume();
  // The trampoline: a frame that awaited another, or finished back into its awaiter, left the next one here.
  while (state.Transfer) std::exchange(state.Transfer, {}).resume();
  // A routine may start another from its body, which nests Resume; restoring the outer value keeps
  // Collect blocked until the outermost call ends.
  currentScheduler = previous;
  state.Running = false;
  if (state.StopRequested || state.Top.done()) {
    state.Finished = true;
    // Nothing awaits a top-level routine, so its exception ends here in the log.
    if (state.Top.done() && state.Top.promise().error) {
      try {
        std::rethrow_exception(state.Top.promise().error);
      } catch (const std::exception& ex) {
        Log::Error("routine stopped by an exception: {0}", ex.what());
      } catch (...) {
        Log::Error("routine stopped by an unknown exception");
      }
    }
  }
}

void RoutineScheduler::RunFixedStep(uint64_t fixedStep) {
  // Taken before the loop, so routines started by a resumed one wait for a later pass. Indexing is
  // needed because a start may grow the vector.
  size_t n = states.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& state = *states[i];
    if (!state.Finished && state.Wait == RoutineWait::NextFixedStep && state.RegisteredFixedStep < fixedStep) {
      Resume(state);
    }
  }
  Collect();
}

void RoutineScheduler::RunFrame(int64_t frame, double gameTime, double realTime) {
  size_t n = states.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& state = *states[i];
    if (state.Finished || state.RegisteredFrame >= frame) continue;
    bool ready = false;
    switch (state.Wait) {
      case RoutineWait::NextFrame: ready = true; break;
      case RoutineWait::Seconds: ready = gameTime >= state.ResumeAt; break;
      case RoutineWait::RealSeconds: ready = realTime >= state.ResumeAt; break;
      case RoutineWait::Until: ready = !state.Predicate || state.Predicate(); break;
      default: break;
    }
    if (ready) Resume(state);
  }
  Collect();
}

// Unlike RunFrame, this accepts a wait made in the same frame: one recorded in frame 10 resumes in
// RunEndOfFrame(10).
void RoutineScheduler::RunEndOfFrame(int64_t frame) {
  size_t n = states.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState& state = *states[i];
    // A routine that asked for the end of frame during this frame's end-of-frame pass waits a frame.
    if (!state.Finished && state.Wait == RoutineWait::EndOfFrame && state.RegisteredFrame <= frame) {
      Resume(state);
    }
  }
  Collect();
}

void RoutineScheduler::Collect() {
  // Never while a routine runs: the phase loops index into the list.
  if (collecting || currentScheduler == this) return;
  collecting = true;
  World* world = nullptr;
  for (auto it = states.begin(); it != states.end();) {
    RoutineState& state = **it;
    if (state.Finished && !state.Running) {
      if (!world) world = &World::Current();
      if (Object* host = world->FindById(state.HostId)) --host->hostedRoutines;
      Routine::Handle top = state.Top;
      state.Top = {};
      // Taken out of the list before the frame is destroyed, because destructors of the
      // coroutine's locals may call back into Stop. The record itself outlives the frame, whose
      // promise points to it.
      std::unique_ptr<RoutineState> owned = std::move(*it);
      it = states.erase(it);
      if (top) top.destroy();
    } else {
      ++it;
    }
  }
  collecting = false;
}

void RoutineScheduler::Clear() {
  for (auto& state : states) {
    if (state->Top) state->Top.destroy();
    state->Top = {};
  }
  states.clear();
}

}  // namespace engine
