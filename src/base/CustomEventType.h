// CustomEventType: the codes of the event bus. Each code carries one listener
// signature (see EventServices); the name function gives the code's name for
// the bus's log messages.
#pragma once

#include <cstdint>
#include <string>

namespace siege {

enum class CustomEventType : int32_t {
  BuildChangeGroup = 0,  // old GroupType, new GroupType, the tower
  HintProperty = 1,      // no arguments
  HintSkin = 2,          // no arguments
  RefreshGold = 3,       // no arguments
  IsShowLogo = 4,        // bool
  DoGuide = 5,           // GuideType, int (the step's function index)
};

// The code's name ("BuildChangeGroup"); a value outside the list is written as its number.
std::string CustomEventTypeName(CustomEventType type);

}  // namespace siege
