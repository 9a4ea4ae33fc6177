// UiGroup: a named handle over several siblings; hiding the group hides them
// all (each member points at its group). It draws nothing itself.
#pragma once

#include "engine/ui/UiNode.h"

namespace engine {

class UiGroup : public UiNode {
public:
  UiGroup() { SetTouchable(false); }
  bool ContainsLocal(glm::vec2 /*local*/) const override { return false; }
};

}  // namespace engine
