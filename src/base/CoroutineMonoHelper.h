// CoroutineMonoHelper: the host for delayed calls and other routines whose
// caller has no scene object of its own. Instance() makes the object
// "CoroutineMonoHelper" on first use, bound in the game context while it
// lives; it survives scene loads.
#pragma once

#include "engine/core/Component.h"

namespace siege {

class CoroutineMonoHelper : public engine::Component {
public:
  inline static const char* const ObjectName = "CoroutineMonoHelper";

  // The game's host; made again only after the world destroyed the previous one.
  static CoroutineMonoHelper& Instance();

  void OnDestroy() override;
};

}  // namespace siege
