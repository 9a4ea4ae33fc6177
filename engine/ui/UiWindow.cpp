/*
 * Keeps a window's content pane, modal flag and visibility in step with the root, which holds the
 * window while it shows.
 */
#include "engine/ui/UiWindow.h"

#include "engine/ui/UiRoot.h"

namespace engine {

UiWindow::UiWindow() = default;

void UiWindow::SetContentPane(std::shared_ptr<UiComponent> pane) {
  if (contentPane) RemoveChild(contentPane.get());
  contentPane = std::move(pane);
  if (contentPane) {
    SetSize(contentPane->Width(), contentPane->Height());
    AddChild(contentPane);
  }
}

void UiWindow::SetModal(bool value) {
  if (modal == value) return;
  modal = value;
  if (IsShowing()) UiRoot::Instance().AdjustModalLayer();
}

bool UiWindow::IsShowing() const { return UiRoot::Exists() && Parent() == &UiRoot::Instance(); }

void UiWindow::Show() {
  UiRoot::Instance().ShowWindow(*this);
  if (!inited) {
    // Set before the call, so a Show made inside OnInit does not run it again.
    inited = true;
    OnInit();
  }
  DoShowAnimation();
}

void UiWindow::Hide() {
  if (IsShowing()) DoHideAnimation();
}

void UiWindow::HideImmediately() {
  // Keeps OnHide from running for a window already off the root.
  if (!IsShowing()) return;
  UiRoot::Instance().HideWindowImmediately(*this);
  OnHide();
}

}  // namespace engine
