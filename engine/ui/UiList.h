// UiList: a scrolling column (or row) of items made from one package item.
// Items are filled through an item renderer; in virtual mode only the items
// in view exist and are refilled as the list scrolls. Dragging scrolls it, a
// click on an item is reported with the item.
#pragma once

#include "engine/ui/UiComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UiList : public UiComponent {
public:
  enum class Layout { Column, Row };
  // A drag longer than this (design pixels) scrolls instead of clicking.
  static constexpr float DragThreshold = 12.0f;

  Layout layout = Layout::Column;
  float lineGap = 0.0f;
  // "ui://Package/Item" the items are made from.
  std::string defaultItem;
  std::function<void(int index, UiNode& item)> itemRenderer;
  Event<UiNode&> onClickItem;

  void SetVirtual();
  // Makes (or, virtual, accounts for) that many items and fills them through the renderer.
  void SetNumItems(int count);
  // The item showing this index, or null when it is not made (virtual and out of view).
  UiNode* ItemAt(int index) const;
  // Re-runs the renderer over the items that exist.
  void RefreshItems();

  float ScrollPosition() const { return scroll; }
  void SetScrollPosition(float value);
  float ContentLength() const;
  // Scrolls the least needed so that the item lies in view.
  void ScrollToView(int index);

  UiNode* HitTestLocal(glm::vec2 local) override;
  void TouchBeganInternal(UiEventContext& context) override;
  void TouchMovedInternal(UiEventContext& context) override;
  void TouchEndedInternal(UiEventContext& context) override;
  bool CancelsClick() const override { return dragging; }

protected:
  void OnSizeChanged() override { Relayout(); }
  void DrawSelf(UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;

private:
  struct Slot {
    UiNodePtr Item;
    int Index = -1;
  };

  UiNodePtr TakeItem();
  void GiveBack(Slot& slot);
  void Relayout();
  float ItemExtent() const;
  float ViewLength() const;

  bool isVirtual = false;
  int numItems = 0;
  float scroll = 0.0f;
  glm::vec2 itemSize{0.0f};
  std::vector<Slot> slots;
  std::vector<UiNodePtr> spare;
  bool dragging = false;
  float dragStart = 0.0f;
  float scrollAtStart = 0.0f;
};

}  // namespace engine
