// RoutineScheduler: owns every started Routine and resumes each at the frame
// phase its awaiter asked for. Part of the World; game code uses
// World::StartRoutine / StopRoutine.
#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait, as a started routine does.
  RoutineId Start(Object& host, Routine routine);
  void Stop(RoutineId id);
  void StopAllOn(uint64_t hostId);
  bool IsRunning(RoutineId id) const;
  size_t Count() const;

  void RunFixedStep(uint64_t fixedStep);
  void RunFrame(int64_t frame, double gameTime, double realTime);
  void RunEndOfFrame(int64_t frame);
  void Clear();

  // Set by the awaiter while a routine is suspending.
  static RoutineScheduler* Current();

private:
  void Resume(RoutineState& state);
  void Collect();
  bool HostAlive(const RoutineState& state) const;

  std::vector<std::unique_ptr<RoutineState>> states;
  uint64_t nextId = 1;
  bool collecting = false;
};

}  // namespace engine
