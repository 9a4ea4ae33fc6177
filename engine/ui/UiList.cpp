/*
 * Lays out equally sized items along one axis and recycles them instead of rebuilding. Changes of
 * count, scroll position, size or virtual mode go through Relayout, which works out the index
 * range to show, moves the other items to spare and takes items for the missing indices. A Slot
 * ties an attached item to its index, while spare holds detached ones. Dragging ends in
 * SetScrollPosition and so takes the same path.
 */
#include "engine/ui/UiList.h"

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPackage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiList::SetVirtual() {
  isVirtual = true;
  Relayout();
}

// Prefers a spare item and builds one when none is left. The click listener is added at creation,
// so a recycled item does not gain a second one.
UiNodePtr UiList::TakeItem() {
  UiNodePtr item;
  if (!spare.empty()) {
    item = std::move(spare.back());
    spare.pop_back();
  } else {
    item = UiPackage::CreateObjectFromURL(defaultItem);
    if (!item) return nullptr;
    // The item holds this listener, so a shared pointer in the capture would keep the item alive
    // through itself.
    std::weak_ptr<UiNode> weak = item;
    item->onClick.Add(UiNode::TouchEvent::Listener(DelegateKey::Explicit(this, 1), [this, weak](UiEventContext&) {
      if (auto clicked = weak.lock()) onClickItem.Invoke(*clicked);
    }));
  }
  if (itemSize == glm::vec2(0.0f)) itemSize = item->Size();
  AddChild(item);
  return item;
}

void UiList::GiveBack(Slot& slot) {
  if (!slot.Item) return;
  // The slot still owns the item while RemoveChild runs. The move below leaves the pointer null,
  // which makes a second GiveBack do nothing.
  RemoveChild(slot.Item.get());
  spare.push_back(std::move(slot.Item));
  slot.Index = -1;
}

void UiList::SetNumItems(int count) {
  numItems = std::max(count, 0);
  // Index -1 is outside any range, so Relayout recycles these items and refills even the indices
  // that stay in view.
  for (Slot& slot : slots) slot.Index = -1;
  Relayout();
}

UiNode* UiList::ItemAt(int index) const {
  for (const Slot& slot : slots) {
    if (slot.Index == index) return slot.Item.get();
  }
  return nullptr;
}

void UiList::RefreshItems() {
  if (!itemRenderer) return;
  for (Slot& slot : slots) {
    if (slot.Index >= 0) itemRenderer(slot.Index, *slot.Item);
  }
}

float UiList::ItemExtent() const { return (layout == Layout::Column ? itemSize.y : itemSize.x) + lineGap; }
float UiList::ViewLength() const { return layout == Layout::Column ? Height() : Width(); }

// Drops the gap after the last item: 10 items of 50 with a gap of 5 give 10 * 55 - 5 = 545. In a
// view of 200 the scroll limit is then 345.
float UiList::ContentLength() const {
  if (numItems == 0) return 0.0f;
  return static_cast<float>(numItems) * ItemExtent() - lineGap;
}

void UiList::SetScrollPosition(float value) {
  const float limit = std::max(0.0f, ContentLength() - ViewLength());
  const float next = std::clamp(value, 0.0f, limit);
  if (next == scroll) return;
  scroll = next;
  Relayout();
}

void UiList::ScrollToView(int index) {
  if (index < 0 || index >= numItems) return;
  if (itemSize == glm::vec2(0.0f)) Relayout();
  const float start = static_cast<float>(index) * ItemExtent();
  const float end = start + ItemExtent() - lineGap;
  if (start < scroll) {
    SetScrollPosition(start);
  } else if (end > scroll + ViewLength()) {
    SetScrollPosition(end - ViewLength());
  }
}

void UiList::Relayout() {
  if (defaultItem.empty()) return;
  if (numItems > 0 && itemSize == glm::vec2(0.0f)) {
    // The first item tells the extent of all of them.
    if (slots.empty()) slots.push_back(Slot{TakeItem(), -1});
    if (!slots.front().Item) {
      slots.clear();
      return;
    }
  }
  int first = 0;
  int last = numItems - 1;
  const float extent = ItemExtent();
  // With an extent of 55, scroll 100 and a view of 200, first is floor(1.8) = 1 and last is
  // floor(5.45) = 5. A zero extent cannot be divided by, so the full range is used then.
  if (isVirtual && extent > 0.0f) {
    first = std::max(0, static_cast<int>(std::floor(scroll / extent)));
    last = std::min(numItems - 1, static_cast<int>(std::floor((scroll + ViewLength()) / extent)));
  }
  // Slots out of range go back; each index in range gets a slot (reusing the freed ones).
  for (Slot& slot : slots) {
    if (slot.Index >= 0 && (slot.Index < first || slot.Index > last)) GiveBack(slot);
  }
  std::vector<Slot> kept;
  std::vector<bool> shown(static_cast<size_t>(std::max(0, last - first + 1)), false);
  // Slots emptied above have no item and drop out here. Kept ones are not rendered again;
  // RefreshItems does that.
  for (Slot& slot : slots) {
    if (slot.Item && slot.Index >= first && slot.Index <= last) {
      shown[static_cast<size_t>(slot.Index - first)] = true;
      kept.push_back(std::move(slot));
    } else if (slot.Item) {
      GiveBack(slot);
    }
  }
  slots = std::move(kept);
  for (int index = first; index <= last; ++index) {
    if (shown[static_cast<size_t>(index - first)]) continue;
    UiNodePtr item = TakeItem();
    if (!item) break;
    slots.push_back(Slot{item, index});
    if (itemRenderer) itemRenderer(index, *item);
  }
  for (Slot& slot : slots) {
    const float offset = static_cast<float>(slot.Index) * extent - scroll;
    if (layout == Layout::Column) {
      slot.Item->SetXY(0.0f, offset);
    } else {
      slot.Item->SetXY(offset, 0.0f);
    }
  }
}

UiNode* UiList::HitTestLocal(glm::vec2 local) {
  if (!ContainsLocal(local)) return nullptr;
  if (UiNode* hit = UiComponent::HitTestLocal(local)) return hit;
  // The empty part of a list still scrolls it.
  return IsShown() && Touchable() ? this : nullptr;
}

void UiList::TouchBeganInternal(UiEventContext& context) {
  dragging = false;
  const glm::vec2 local = GlobalToLocal(context.position);
  dragStart = layout == Layout::Column ? local.y : local.x;
  scrollAtStart = scroll;
}

void UiList::TouchMovedInternal(UiEventContext& context) {
  const glm::vec2 local = GlobalToLocal(context.position);
  const float along = layout == Layout::Column ? local.y : local.x;
  if (!dragging && std::abs(along - dragStart) > DragThreshold) dragging = true;
  // Measured from the start of the touch, not the last move: from 100 to 80 with scrollAtStart 50
  // gives 70. Clamping at an end therefore adds no drift.
  if (dragging) SetScrollPosition(scrollAtStart - (along - dragStart));
}

// dragging stays set, so CancelsClick still answers true until the next touch begins.
void UiList::TouchEndedInternal(UiEventContext& /*context*/) {}

void UiList::DrawSelf(UiDrawList& list, const glm::mat3& matrix, float parentAlpha, bool parentGrayed) const {
  const glm::vec2 a = glm::vec2(matrix * glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec2 b = glm::vec2(matrix * glm::vec3(Size(), 1.0f));
  list.PushClip(glm::vec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)));
  UiComponent::DrawSelf(list, matrix, parentAlpha, parentGrayed);
  list.PopClip();
}

}  // namespace engine
