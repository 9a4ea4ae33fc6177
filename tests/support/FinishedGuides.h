// FinishAllGuides: makes a started game behave as for a player past every
// tutorial, for tests of windows the first-game guide would hide or hold.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/player/GuideService.h"

namespace siege::test {

inline void FinishAllGuides() {
  GuideService& guide = engine::Service<GuideService>();
  for (int type = static_cast<int>(GuideType::FirstGame); type <= static_cast<int>(GuideType::Evaluate); ++type) {
    guide.Record[static_cast<GuideType>(type)] = true;
  }
  guide.InGuide = false;
  guide.MyGuideType = GuideType::Null;
}

}  // namespace siege::test
