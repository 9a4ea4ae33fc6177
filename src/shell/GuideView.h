// GuideView: the battle's view of the tutorial guides, answered by the guide
// service: whether a guide is over or at a step, the step codes the battle
// reports, the first battle's target tower and the guide-finished listeners.
#pragma once

#include "src/battle/BattleHooks.h"

namespace siege {

class GuideView : public IGuideView {
public:
  bool IsGuideOver(GuideType type) const override;
  bool IsInGuide(GuideType type, int code) const override;
  void DoGuide(GuideType type, int code) override;
  void StartGuide(GuideType type) override;
  void SetEndBuildAI(BuildAI* tower) override;
  void AddGuideFinished(std::function<void(GuideType)> listener) override;
  void SkipAllGuides() override;
};

}  // namespace siege
