/*
 * Turns a main-menu slot value into readable text, one case for each enumerator.
 */
#include "src/base/BackMainMeg.h"

namespace siege {

std::string BackMainPriorityTypeName(BackMainPriorityType type) {
  switch (type) {
    case BackMainPriorityType::N: return "N";
    case BackMainPriorityType::IDFA: return "IDFA";
    case BackMainPriorityType::Flyitem: return "Flyitem";
    case BackMainPriorityType::ShowAutoGold: return "ShowAutoGold";
    case BackMainPriorityType::OpenSuperReward: return "OpenSuperReward";
    case BackMainPriorityType::Guide: return "Guide";
    case BackMainPriorityType::SkipPowerUp: return "SkipPowerUp";
    case BackMainPriorityType::CheckIDFA: return "CheckIDFA";
  }
  // Reached only by a value without an enumerator, so 9 gives "9". It stands outside the switch,
  // which lets compilers warn about a forgotten case.
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace siege
