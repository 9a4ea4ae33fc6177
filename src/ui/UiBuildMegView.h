// UiBuildMegView: the battle's tower widget drawn by the Battle package's
// Com_BuildMegView. It hands the view the tower's figures from the battle's
// Com_BuildMeg, passes on each change the tower reports and keeps the view
// over the tower inside the battle window.
#pragma once

#include "src/battle/BattleHooks.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/ui/Com_BuildMegView.h"

#include <memory>

namespace siege {

class UiBuildMegView : public IBuildMegView, public IBuildMegSource {
public:
  UiBuildMegView(const Com_BuildMeg& widget, std::shared_ptr<Com_BuildMegView> view);

  // IBuildMegView
  void InitData() override { view->InitData(*this); }
  void SetData() override;
  void SyncNumber() override { view->SyncNumber(); }
  void SyncExitNumber() override { view->SyncExitNumber(); }
  void SyncExitState(int index) override { view->SyncExitState(index); }
  void SetShowDot(bool show) override { view->SetShowDot(show); }
  // Parents the view in the battle window and puts it on the point's projection, in design units.
  void Follow(const glm::vec3& world) override;
  void Hide() override;

  // IBuildMegSource
  int Number() const override { return widget.Number(); }
  int MaxNumber() const override { return widget.MaxNumber(); }
  int GainType() const override { return static_cast<int>(widget.GainType()); }
  int MaxExit() const override { return widget.MaxExit(); }
  int ExitState(int index) const override { return widget.ExitState(index); }
  engine::UiColor SideColor() const override;

  Com_BuildMegView& Widget() const { return *view; }

private:
  const Com_BuildMeg& widget;
  std::shared_ptr<Com_BuildMegView> view;
  // The last placement: while the point and the pane stay, the widget stays (no inverse each frame).
  glm::vec2 placedAt{0.0f};
  glm::mat3 placedIn{0.0f};
  const engine::UiComponent* placedPane = nullptr;
};

}  // namespace siege
