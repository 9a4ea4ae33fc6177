#include "src/shell/GuideView.h"

#include "src/battle/BuildAI.h"
#include "src/player/GuideService.h"

#include <cstdint>

namespace siege {

bool GuideView::IsGuideOver(GuideType type) const { return GuideService::Instance().IsGuideOver(type); }

bool GuideView::IsInGuide(GuideType type, int code) const { return GuideService::Instance().IsInGuide(type, code); }

void GuideView::DoGuide(GuideType type, int code) {
  GuideService::Instance().DoStepGuide(type, {static_cast<uint32_t>(code)});
}

void GuideView::StartGuide(GuideType type) { GuideService::Instance().StartGuide(type, true); }

void GuideView::SetEndBuildAI(BuildAI* tower) {
  GuideService::Instance().EndBuildAI = tower ? tower->BuildStartData.BuildId : GuideService::NoTower;
}

void GuideView::AddGuideFinished(std::function<void(GuideType)> listener) {
  GuideService::Instance().GuideOverAction += engine::Delegate<void(GuideType)>(std::move(listener));
}

void GuideView::SkipAllGuides() { GuideService::Instance().SkipAllGuides(); }

}  // namespace siege
