/*
 * Answers the battle's tutorial questions by handing each call to the single GuideService, which
 * holds the guide state.
 */
#include "src/shell/GuideView.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BuildAI.h"
#include "src/player/GuideService.h"

#include <cstdint>

namespace siege {

bool GuideView::IsGuideOver(GuideType type) const { return engine::Service<GuideService>().IsGuideOver(type); }

bool GuideView::IsInGuide(GuideType type, int code) const {
  return engine::Service<GuideService>().IsInGuide(type, code);
}

void GuideView::DoGuide(GuideType type, int code) {
  engine::Service<GuideService>().DoStepGuide(type, {static_cast<uint32_t>(code)});
}

void GuideView::StartGuide(GuideType type) { engine::Service<GuideService>().StartGuide(type, true); }

void GuideView::SetEndBuildAI(BuildAI* tower) {
  // Keeps the build id instead of the tower's pointer; null stores NoTower, which clears the
  // target.
  engine::Service<GuideService>().EndBuildAI = tower ? tower->BuildStartData.BuildId : GuideService::NoTower;
}

void GuideView::AddGuideFinished(std::function<void(GuideType)> listener) {
  // Appends without replacing earlier listeners, so whatever a listener captures must outlive its
  // place in the service.
  engine::Service<GuideService>().GuideOverAction += engine::Delegate<void(GuideType)>(std::move(listener));
}

void GuideView::SkipAllGuides() { engine::Service<GuideService>().SkipAllGuides(); }

}  // namespace siege
