/*
 * Holds a node's children in one list whose order serves both drawing and touch: drawing runs
 * front to back through the list, so later children lie on top, and the hit test runs the other
 * way to find the topmost first. AddChild picks a place by sorting order and hands over to
 * AddChildAt, which detaches the child from any parent before taking it, so a node has one parent
 * at a time. Controllers and transitions belong to the component and are found by name.
 */
#include "engine/ui/UiComponent.h"

#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

UiComponent::UiComponent() = default;

UiComponent::~UiComponent() {
  // Children are shared pointers and may outlive this component, so their raw parent pointers are
  // cleared to keep them from dangling.
  for (auto& child : children) child->parent = nullptr;
}

std::string UiComponent::Text() const {
  const UiNode* title = GetChild("title");
  return title == nullptr ? std::string() : title->Text();
}

void UiComponent::SetText(const std::string& value) {
  if (UiNode* title = GetChild("title")) title->SetText(value);
}

std::string UiComponent::Icon() const {
  const UiNode* icon = GetChild("icon");
  return icon == nullptr ? std::string() : icon->Icon();
}

void UiComponent::SetIcon(const std::string& url) {
  if (UiNode* icon = GetChild("icon")) icon->SetIcon(url);
}

UiNode* UiComponent::AddChild(UiNodePtr child) {
  if (!child) return nullptr;
  const int order = child->SortingOrder();
  // Walks back from the end past higher orders only, so equal orders keep insertion order: adding
  // order 0 to 0, 0, 5 gives index 2. This relies on the list being sorted already.
  int index = NumChildren();
  while (index > 0 && children[static_cast<size_t>(index - 1)]->SortingOrder() > order) --index;
  return AddChildAt(std::move(child), index);
}

// Does not look at the sorting order; a caller giving an index answers for it until SortChildren
// runs.
UiNode* UiComponent::AddChildAt(UiNodePtr child, int index) {
  if (!child) return nullptr;
  // Within the same parent the index counts the children left after removal: moving A to 2 in A,
  // B, C gives B, C, A.
  if (child->parent == this) {
    UiNodePtr keep = RemoveChild(child.get());
    index = std::min(index, NumChildren());
    child = std::move(keep);
  } else if (child->parent != nullptr) {
    // `child` still holds a reference here, so leaving the old parent cannot destroy the node.
    child->parent->RemoveChild(child.get());
  }
  index = std::clamp(index, 0, NumChildren());
  child->parent = this;
  // Read before the move below, which leaves `child` empty.
  UiNode* raw = child.get();
  children.insert(children.begin() + index, std::move(child));
  return raw;
}

UiNodePtr UiComponent::RemoveChild(UiNode* child) {
  auto it = std::find_if(children.begin(), children.end(), [child](const UiNodePtr& c) { return c.get() == child; });
  if (it == children.end()) return nullptr;
  // Keeps the node alive past the erase. If the caller drops the result and nobody else holds the
  // node, it is destroyed.
  UiNodePtr owned = std::move(*it);
  children.erase(it);
  owned->parent = nullptr;
  return owned;
}

UiNode* UiComponent::GetChildAt(int index) const {
  if (index < 0 || index >= NumChildren()) return nullptr;
  return children[static_cast<size_t>(index)].get();
}

int UiComponent::GetChildIndex(const UiNode* child) const {
  for (int i = 0; i < NumChildren(); ++i) {
    if (children[static_cast<size_t>(i)].get() == child) return i;
  }
  return -1;
}

UiNode* UiComponent::GetChild(const std::string& childName) const {
  for (const auto& child : children) {
    if (child->name == childName) return child.get();
  }
  return nullptr;
}

// Each name must be a direct child of the one before. A missing name, or a name in the middle that
// is not a component, gives null.
UiNode* UiComponent::GetChildByPath(const std::string& path) const {
  const UiComponent* current = this;
  size_t start = 0;
  while (true) {
    const size_t dot = path.find('.', start);
    UiNode* child = current->GetChild(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (child == nullptr || dot == std::string::npos) return child;
    current = dynamic_cast<UiComponent*>(child);
    if (current == nullptr) return nullptr;
    start = dot + 1;
  }
}

void UiComponent::SortChildren() {
  // The sort must be stable, or children of equal order would lose their insertion order and
  // change who is on top.
  std::stable_sort(children.begin(), children.end(),
                   [](const UiNodePtr& a, const UiNodePtr& b) { return a->SortingOrder() < b->SortingOrder(); });
}

UiController* UiComponent::AddController(const std::string& controllerName, std::vector<std::string> pageNames) {
  // Held by unique_ptr, so the returned pointer stays valid when the vector grows. Names are not
  // checked for duplicates; GetController returns the first.
  controllers.push_back(std::make_unique<UiController>(*this, controllerName, std::move(pageNames)));
  return controllers.back().get();
}

UiController* UiComponent::GetController(const std::string& controllerName) const {
  for (const auto& controller : controllers) {
    if (controller->Name() == controllerName) return controller.get();
  }
  return nullptr;
}

UiController* UiComponent::GetControllerAt(int index) const {
  if (index < 0 || index >= NumControllers()) return nullptr;
  return controllers[static_cast<size_t>(index)].get();
}

void UiComponent::ApplyController(const UiController& controller) {
  // The component's own gears come first, then those of its direct children; deeper nodes are not
  // visited from here.
  ApplyGears(controller);
  // A copy, because a gear's text or icon change may rebuild children.
  std::vector<UiNodePtr> snapshot = children;
  for (auto& child : snapshot) child->ApplyGears(controller);
}

UiTransition* UiComponent::AddTransition(const std::string& transitionName) {
  transitions.push_back(std::make_unique<UiTransition>(*this, transitionName));
  return transitions.back().get();
}

UiTransition* UiComponent::GetTransition(const std::string& transitionName) const {
  for (const auto& transition : transitions) {
    if (transition->Name() == transitionName) return transition.get();
  }
  return nullptr;
}

UiTransition* UiComponent::GetTransitionAt(int index) const {
  if (index < 0 || index >= NumTransitions()) return nullptr;
  return transitions[static_cast<size_t>(index)].get();
}

UiNode* UiComponent::HitTestLocal(glm::vec2 local) {
  if (!IsShown() || !Touchable()) return nullptr;
  // The component's own rectangle is not tested first, so children that stick out of it can still
  // be hit.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    UiNode* child = it->get();
    if (!child->IsShown() || !child->Touchable()) continue;
    // Brings the point into the child's space: for a child only shifted by (100, 50), the point
    // (120, 60) becomes (20, 10).
    const glm::vec2 inChild = glm::vec2(glm::inverse(child->LocalMatrix()) * glm::vec3(local, 1.0f));
    if (auto* component = dynamic_cast<UiComponent*>(child)) {
      // A component that reports no hit does not end the search; the siblings beneath it get their
      // turn.
      if (UiNode* hit = component->HitTestLocal(inChild)) return hit;
    } else if (child->ContainsLocal(inChild)) {
      return child;
    }
  }
  // A component that is not opaque lets a touch between its children through to whatever lies
  // behind it.
  return opaque && ContainsLocal(local) ? this : nullptr;
}

void UiComponent::DrawSelf(UiDrawList& list, const glm::mat3& matrix, float parentAlpha, bool parentGrayed) const {
  for (const auto& child : children) child->Draw(list, matrix, parentAlpha, parentGrayed);
}

}  // namespace engine
