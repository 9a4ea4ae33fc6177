/*
 * Maps event codes to their names for messages.
 */
#include "src/base/CustomEventType.h"

namespace siege {

std::string CustomEventTypeName(CustomEventType type) {
  switch (type) {
    case CustomEventType::BuildChangeGroup: return "BuildChangeGroup";
    case CustomEventType::HintProperty: return "HintProperty";
    case CustomEventType::HintSkin: return "HintSkin";
    case CustomEventType::RefreshGold: return "RefreshGold";
    case CustomEventType::IsShowLogo: return "IsShowLogo";
    case CustomEventType::DoGuide: return "DoGuide";
  }
  // There is no default case above, so a code cast from an unlisted number ends here: 42 gives
  // "42".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace siege
