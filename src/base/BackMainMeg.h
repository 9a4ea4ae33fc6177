// BackMainMeg: one main-menu task of BackMainServices, and the slots
// (BackMainPriorityType) the tasks sit in, in the order they are tried.
// Services fill the slots through BackMainServices::AddDo.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace siege {

enum class BackMainPriorityType : int32_t {
  N = -1,  // never a slot
  IDFA = 0,
  Flyitem = 1,
  ShowAutoGold = 2,
  OpenSuperReward = 3,
  Guide = 4,
  SkipPowerUp = 5,
  CheckIDFA = 6,
};

// The slots in the order OnBackMain tries them.
inline constexpr std::array<BackMainPriorityType, 7> BackMainSlotOrder = {
    BackMainPriorityType::IDFA,         BackMainPriorityType::Flyitem,
    BackMainPriorityType::ShowAutoGold, BackMainPriorityType::OpenSuperReward,
    BackMainPriorityType::Guide,        BackMainPriorityType::SkipPowerUp,
    BackMainPriorityType::CheckIDFA,
};

// The slot's name ("ShowAutoGold"); a value outside the list is written as its number.
std::string BackMainPriorityTypeName(BackMainPriorityType type);

// A task's action: true when it did something (showed a window, started a guide).
using BackMainDel = std::function<bool()>;

struct BackMainMeg {
  // UseState of a task that may run any number of times.
  static constexpr int Unlimited = -10;

  BackMainDel DoAction;
  BackMainPriorityType MyPriority = BackMainPriorityType::N;
  int UseState = Unlimited;  // runs left
  bool AutoNext = false;     // after a run, try the queue again instead of ending
  bool InGuildEnd = false;   // may not run while a tutorial guide is active
};

}  // namespace siege
