/*
 * Holds the geometry, visibility and drawing rules that the node kinds build on. Position, pivot,
 * rotation and scale meet in LocalMatrix; GlobalMatrix chains it up the parents for touch
 * conversion, while Draw receives the parent's matrix and multiplies downwards. Matrices are
 * computed on each call, so the setters have no cache to refresh. Controllers change a node
 * through ApplyGears, which uses the same setters as other callers.
 */
#include "engine/ui/UiNode.h"

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRoot.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

UiNode::UiNode() = default;

UiNode::~UiNode() = default;

void UiNode::SetXY(float x, float y) { position = glm::vec2(x, y); }

void UiNode::SetSize(float width, float height) {
  const glm::vec2 next(std::max(width, 0.0f), std::max(height, 0.0f));
  if (next == size) return;
  // Stored before the call so that an override reads the new size. Equal sizes return above, which
  // spares a needless relayout.
  size = next;
  OnSizeChanged();
}

void UiNode::SetPivot(float x, float y, bool asAnchor) {
  pivot = glm::vec2(x, y);
  pivotAsAnchor = asAnchor;
}

void UiNode::SetScale(float x, float y) { scale = glm::vec2(x, y); }
void UiNode::SetRotation(float degrees) { rotation = degrees; }
void UiNode::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

bool UiNode::IsShown() const { return visible && !gearHidden && (group == nullptr || group->VisibleInHierarchy()); }

bool UiNode::VisibleInHierarchy() const {
  for (const UiNode* node = this; node != nullptr; node = node->parent) {
    if (!node->IsShown()) return false;
  }
  return true;
}

void UiNode::SetSortingOrder(int value) {
  if (sortingOrder == value) return;
  sortingOrder = value;
  if (parent != nullptr) parent->SortChildren();
}

void UiNode::RemoveFromParent() {
  if (parent != nullptr) parent->RemoveChild(this);
}

bool UiNode::OnStage() const {
  const UiNode* node = this;
  while (node->parent != nullptr) node = node->parent;
  return UiRoot::Exists() && node == &UiRoot::Instance();
}

// Rounds to whole units and ignores scale. A 100x50 node in an 800x600 parent lands at (350, 275),
// or at (400, 300) when a 0.5 pivot is the anchor.
void UiNode::Center() {
  const glm::vec2 area = parent != nullptr ? parent->Size() : UiRoot::Instance().Size();
  glm::vec2 offset = pivotAsAnchor ? pivot * size : glm::vec2(0.0f);
  SetXY(std::round((area.x - size.x) * 0.5f + offset.x), std::round((area.y - size.y) * 0.5f + offset.y));
}

glm::mat3 UiNode::LocalMatrix() const {
  const glm::vec2 pivotPoint = pivot * size;
  const glm::vec2 origin = pivotAsAnchor ? position - pivotPoint : position;
  const float radians = glm::radians(rotation);
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // translate(origin + pivot) * rotate * scale * translate(-pivot), written out column by column.
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
  // Keeps the pivot in place while scaling. For position (10, 20), size 100x40, pivot 0.5 without
  // anchor and scale 2, moved is (-100, -40) and the translation (-40, 0), so the pivot (50, 20)
  // still maps to (60, 40).
  const glm::vec2 moved = glm::vec2(m[0]) * -pivotPoint.x + glm::vec2(m[1]) * -pivotPoint.y;
  m[2] = glm::vec3(origin + pivotPoint + moved, 1.0f);
  return m;
}

glm::mat3 UiNode::GlobalMatrix() const {
  glm::mat3 m = LocalMatrix();
  for (const UiNode* node = parent; node != nullptr; node = node->parent) m = node->LocalMatrix() * m;
  return m;
}

glm::vec2 UiNode::LocalToGlobal(glm::vec2 local) const { return glm::vec2(GlobalMatrix() * glm::vec3(local, 1.0f)); }

// Needs a non-zero scale on the node and its parents, since a flattened matrix has no inverse.
glm::vec2 UiNode::GlobalToLocal(glm::vec2 global) const {
  return glm::vec2(glm::inverse(GlobalMatrix()) * glm::vec3(global, 1.0f));
}

// The right and bottom edges are excluded, so two touching nodes do not both claim their shared
// edge.
bool UiNode::ContainsLocal(glm::vec2 local) const {
  return local.x >= 0.0f && local.y >= 0.0f && local.x < size.x && local.y < size.y;
}

// A page without an entry leaves that property as it was; it does not restore a default. Gears of
// other controllers are skipped, but their Hidden flags still count at the end, so one hiding gear
// is enough to hide the node.
void UiNode::ApplyGears(const UiController& controller) {
  const int page = controller.SelectedIndex();
  for (UiGear& gear : gears) {
    if (gear.Controller != controller.Name()) continue;
    if (gear.VisiblePages) gear.Hidden = gear.VisiblePages->count(page) == 0;
    if (auto it = gear.Position.find(page); it != gear.Position.end()) SetXY(it->second.x, it->second.y);
    if (auto it = gear.Size.find(page); it != gear.Size.end()) SetSize(it->second.x, it->second.y);
    if (auto it = gear.Scale.find(page); it != gear.Scale.end()) SetScale(it->second.x, it->second.y);
    if (auto it = gear.Looks.find(page); it != gear.Looks.end()) {
      SetAlpha(it->second.Alpha);
      SetRotation(it->second.Rotation);
      SetGrayed(it->second.Grayed);
      SetTouchable(it->second.Touchable);
    }
    if (auto it = gear.Colors.find(page); it != gear.Colors.end()) SetColor(it->second);
    if (auto it = gear.Texts.find(page); it != gear.Texts.end()) SetText(it->second);
    if (auto it = gear.Icons.find(page); it != gear.Icons.end()) SetIcon(it->second);
  }
  gearHidden = std::any_of(gears.begin(), gears.end(), [](const UiGear& gear) { return gear.Hidden; });
}

TweenHandle UiNode::TweenValue(float from, float to, float duration, std::function<void(UiNode&, float)> step) {
  // The weak pointer lets the node die while the tween runs. A node not owned by a shared pointer
  // gives an empty one, and step would not run.
  std::weak_ptr<UiNode> weak = weak_from_this();
  TweenHandle handle = Tween::To(from, to, duration, [weak, step = std::move(step)](float value) {
    if (auto node = weak.lock()) step(*node, value);
  });
  handle.SetTarget(this);
  return handle;
}

TweenHandle UiNode::TweenFade(float to, float duration) {
  return TweenValue(alpha, to, duration, [](UiNode& node, float value) { node.SetAlpha(value); });
}

TweenHandle UiNode::TweenScale(glm::vec2 to, float duration) {
  const glm::vec2 from = scale;
  // One progress value drives both axes: from (1, 1) to (2, 3), t = 0.5 gives (1.5, 2).
  return TweenValue(0.0f, 1.0f, duration, [from, to](UiNode& node, float t) {
    const glm::vec2 value = from + (to - from) * t;
    node.SetScale(value.x, value.y);
  });
}

void UiNode::Draw(UiDrawList& list, const glm::mat3& parentMatrix, float parentAlpha, bool parentGrayed) const {
  if (!IsShown()) return;
  const float drawAlpha = parentAlpha * alpha;
  // Alpha multiplies down the tree, 0.5 inside 0.5 giving 0.25. At zero DrawSelf is skipped, and
  // with it whatever it would draw.
  if (drawAlpha <= 0.0f) return;
  DrawSelf(list, parentMatrix * LocalMatrix(), drawAlpha, parentGrayed || grayed);
}

}  // namespace engine
