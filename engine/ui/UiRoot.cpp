/*
 * Keeps the root of the UI tree, sizes it to a fixed design width and places a dimming layer
 * directly beneath the topmost modal window. Showing or hiding a window changes the child list
 * first and then derives the layer's place from that list, so there is no separate modal stack to
 * keep in step.
 */
#include "engine/ui/UiRoot.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiWindow.h"

namespace engine {
namespace {
struct RootHolder {
  std::shared_ptr<UiRoot> root = std::make_shared<UiRoot>();
};
}  // namespace

UiRoot& UiRoot::Instance() {
  UiRoot& root = *engine::Service<RootHolder>().root;
  UiSystem::Ensure();
  return root;
}

bool UiRoot::Exists() { return engine::HasService<RootHolder>(); }

UiRoot::UiRoot() : modalLayer(std::make_shared<UiGraph>()) {
  name = "GRoot";
  modalLayer->name = "ModalLayer";
  RefreshSize();
}

float UiRoot::ContentScale() const {
  const int width = Screen::Width();
  return width > 0 ? static_cast<float>(width) / UiDesignWidth : 1.0f;
}

void UiRoot::RefreshSize() {
  const float contentScale = ContentScale();
  const int height = Screen::Height();
  // A 1500 by 3000 screen gives a scale of 2 and a root of 750 by 1500.
  SetSize(UiDesignWidth, height > 0 ? static_cast<float>(height) / contentScale : UiDesignHeight);
  modalLayer->SetSize(Width(), Height());
  modalLayer->fillColor = modalLayerColor;
}

void UiRoot::ShowWindow(UiWindow& window) {
  if (window.Parent() != this) AddChild(window.shared_from_this());
  AdjustModalLayer();
}

void UiRoot::HideWindowImmediately(UiWindow& window) {
  if (window.Parent() == this) RemoveChild(&window);
  AdjustModalLayer();
}

bool UiRoot::HasModalWindow() const { return modalLayer->Parent() == this; }

void UiRoot::AdjustModalLayer() {
  UiWindow* top = nullptr;
  for (const auto& child : Children()) {
    // The last modal child in the list wins.
    if (auto* window = dynamic_cast<UiWindow*>(child.get()); window != nullptr && window->IsModal()) top = window;
  }
  if (top == nullptr) {
    if (modalLayer->Parent() == this) RemoveChild(modalLayer.get());
    return;
  }
  modalLayer->SetSortingOrder(top->SortingOrder());
  modalLayer->fillColor = modalLayerColor;
  // The layer leaves before the index is read: with layer at 2 and window at 3, the window drops
  // to 2, and inserting there puts the layer just below it.
  if (modalLayer->Parent() == this) RemoveChild(modalLayer.get());
  AddChildAt(modalLayer, GetChildIndex(top));
}

UiNode* UiRoot::HitTest(glm::vec2 rootPoint) {
  if (Touchable()) return HitTestLocal(rootPoint);
  // The reference is weak, so an exempt layer that has been destroyed simply yields no hit.
  const std::shared_ptr<UiComponent> layer = switchExempt.lock();
  if (!layer || layer->Parent() != this || !layer->IsShown() || !layer->Touchable()) return nullptr;
  return layer->HitTestLocal(glm::vec2(glm::inverse(layer->LocalMatrix()) * glm::vec3(rootPoint, 1.0f)));
}

}  // namespace engine
