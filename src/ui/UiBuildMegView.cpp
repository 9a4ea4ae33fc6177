#include "src/ui/UiBuildMegView.h"

#include "src/battle/BattleServices.h"

#include <utility>

namespace siege {

UiBuildMegView::UiBuildMegView(const Com_BuildMeg& widget, std::shared_ptr<Com_BuildMegView> view)
    : widget(widget), view(std::move(view)) {}

void UiBuildMegView::SetData() {
  view->SetData(*this);
  // A side change recolours the dots in use.
  for (int i = 0; i < Com_BuildMegView::DotCount; ++i) view->SyncExitState(i);
}

engine::UiColor UiBuildMegView::SideColor() const {
  return BattleServices::Instance().GetGroupColor(widget.Group(), 0);
}

}  // namespace siege
