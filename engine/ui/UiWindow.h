// UiWindow: a top-level component with a content pane, shown on the root at
// its sorting order. The first show runs OnInit; show and hide run through
// DoShowAnimation / DoHideAnimation, which subclasses override, and OnShown /
// OnHide report the ends. A modal window puts the modal layer under itself.
#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

class UiWindow : public UiComponent {
public:
  UiWindow();

  UiComponent* ContentPane() const { return contentPane.get(); }
  void SetContentPane(std::shared_ptr<UiComponent> pane);

  bool IsModal() const { return modal; }
  void SetModal(bool value);
  // On the root, from Show until the hide has finished.
  bool IsShowing() const;

  void Show();
  // Runs DoHideAnimation while showing; nothing otherwise.
  void Hide();
  void HideImmediately();
  // Called once a frame by the UI system while the window is on the root.
  virtual void OnUpdate() {}

protected:
  virtual void OnInit() {}
  virtual void OnShown() {}
  virtual void OnHide() {}
  virtual void DoShowAnimation() { OnShown(); }
  virtual void DoHideAnimation() { HideImmediately(); }

private:
  std::shared_ptr<UiComponent> contentPane;
  bool modal = false;
  bool inited = false;
};

}  // namespace engine
