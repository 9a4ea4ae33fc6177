// Routine: a C++20 coroutine that spans frames, started on a host object and
// resumed by the world on the main thread. It stops when the host is destroyed
// or deactivated. Awaiters: NextFrame, EndOfFrame, NextFixedStep, Seconds
// (game time), RealSeconds, Until(pred); a Routine can also await another.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Object;
struct RoutineState;

enum class RoutineWait { None, NextFrame, EndOfFrame, NextFixedStep, Seconds, RealSeconds, Until };

class Routine {
public:
  struct promise_type {
    RoutineState* state = nullptr;  // the top-level routine this frame belongs to
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() { return std::exchange(handle, {}); }

  // Awaiting a routine runs it as part of the awaiting one, on the same host.
  // Control passes between the two through the scheduler's trampoline
  // (RoutineState::Transfer) rather than a tail call, which WebAssembly
  // engines without tail calls cannot make.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  bool await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
  void await_resume();

private:
  Handle handle;
};

// The scheduler's record of one started routine.
struct RoutineState {
  uint64_t Id = 0;
  uint64_t HostId = 0;
  Routine::Handle Top;
  std::coroutine_handle<> Current;   // innermost frame to resume
  std::coroutine_handle<> Transfer;  // frame to resume next within the same resume, if any
  RoutineWait Wait = RoutineWait::None;
  double ResumeAt = 0.0;
  int64_t RegisteredFrame = 0;
  uint64_t RegisteredFixedStep = 0;
  std::function<bool()> Predicate;
  bool Finished = false;
  bool Running = false;
  bool StopRequested = false;
};

// Handle for StopRoutine; 0 means none.
using RoutineId = uint64_t;

namespace detail {
struct WaitAwaiter {
  RoutineWait Kind;
  double Amount = 0.0;
  std::function<bool()> Predicate;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0.0, nullptr}; }
inline detail::WaitAwaiter EndOfFrame() { return {RoutineWait::EndOfFrame, 0.0, nullptr}; }
inline detail::WaitAwaiter NextFixedStep() { return {RoutineWait::NextFixedStep, 0.0, nullptr}; }
inline detail::WaitAwaiter Seconds(double seconds) { return {RoutineWait::Seconds, seconds, nullptr}; }
inline detail::WaitAwaiter RealSeconds(double seconds) { return {RoutineWait::RealSeconds, seconds, nullptr}; }
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
  return {RoutineWait::Until, 0.0, std::move(predicate)};
}

}  // namespace engine
