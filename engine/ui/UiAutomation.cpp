/*
 * Resolves slash-separated paths to nodes under the UI root and plays touches on them. A click
 * finds the node, takes its centre, then presses and releases there; each touch step converts the
 * point to screen space, injects it and runs one frame, so the UI has a frame to react before the
 * next step. Press picks the finger number that MoveTo and Release reuse, so it must come first
 * and only one gesture can run at a time.
 */
#include "engine/ui/UiAutomation.h"

#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiText.h"

#include <cmath>
#include <deque>

namespace engine {
namespace {
// Breadth first, so the shallowest match wins; `shownOnly` skips nodes not on screen.
UiNode* FindDescendant(const UiComponent& start, const std::string& name, bool shownOnly = false) {
  std::deque<const UiComponent*> queue{&start};
  while (!queue.empty()) {
    const UiComponent* component = queue.front();
    queue.pop_front();
    for (const auto& child : component->Children()) {
      // A hidden match is passed over, yet its own children are still queued and searched. The
      // start component itself is never compared.
      if (child->name == name && (!shownOnly || (child->OnStage() && child->VisibleInHierarchy()))) return child.get();
      if (auto* nested = dynamic_cast<const UiComponent*>(child.get())) queue.push_back(nested);
    }
  }
  return nullptr;
}
}  // namespace

UiNode* UiAutomation::Find(const std::string& path) {
  UiNode* current = &UiRoot::Instance();
  size_t start = 0;
  bool first = true;
  // The `<=` lets a trailing slash count as one more, empty name: for "A/" the second round starts
  // at 2, the path's size, and looks for a descendant whose name is empty.
  while (current != nullptr && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    auto* component = dynamic_cast<UiComponent*>(current);
    if (component == nullptr) return nullptr;
    current = first ? component->GetChild(name) : FindDescendant(*component, name);
    first = false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current;
}

// Only the last name is chosen by being shown. The parent comes from Find, which takes the first
// match even when it is hidden.
UiNode* UiAutomation::FindShown(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return IsShown(path) ? Find(path) : nullptr;
  auto* parent = dynamic_cast<UiComponent*>(Find(path.substr(0, slash)));
  if (parent == nullptr) return nullptr;
  return FindDescendant(*parent, path.substr(slash + 1), true);
}

std::string UiAutomation::ReadText(const std::string& path) {
  // What a player reads: the shown node of that name before a hidden one.
  UiNode* node = FindShown(path);
  if (node == nullptr) node = Find(path);
  if (node == nullptr) return {};
  if (auto* text = dynamic_cast<UiText*>(node)) return text->PlainText();
  return node->Text();
}

bool UiAutomation::IsShown(const std::string& path) {
  UiNode* node = Find(path);
  return node != nullptr && node->OnStage() && node->VisibleInHierarchy();
}

// With a content scale of 2, the root point (100, 50) becomes (200, 100) on screen.
glm::vec2 UiAutomation::RootToScreen(glm::vec2 root) { return root * UiRoot::Instance().ContentScale(); }

glm::vec2 UiAutomation::CentreOf(const UiNode& node) { return node.LocalToGlobal(node.Size() * 0.5f); }

bool UiAutomation::Click(const std::string& path) {
  UiNode* node = Find(path);
  return node != nullptr && Click(*node);
}

bool UiAutomation::Click(const UiNode& node) {
  if (!node.OnStage() || !node.VisibleInHierarchy()) return false;
  // Taken once before the press, so the release lands on the same point even if the press moves or
  // scales the node, and the node is not read after frames have run.
  const glm::vec2 centre = CentreOf(node);
  Press(centre);
  Release(centre);
  return true;
}

void UiAutomation::Drag(glm::vec2 from, glm::vec2 delta, int steps) {
  Press(from);
  // Counting from 1 makes the last move land on the end point: a delta of 60 in 6 steps gives
  // offsets 10, 20 and so on to 60. With no steps the loop is skipped and only the release reaches
  // the end.
  for (int i = 1; i <= steps; ++i) MoveTo(from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
  Release(from + delta);
}

void UiAutomation::Press(glm::vec2 root) {
  finger = nextFinger++;
  Input::InjectTouch(finger, TouchPhase::Began, RootToScreen(root));
  RunFrames(1);
}

void UiAutomation::MoveTo(glm::vec2 root) {
  Input::InjectTouch(finger, TouchPhase::Moved, RootToScreen(root));
  RunFrames(1);
}

void UiAutomation::Release(glm::vec2 root) {
  Input::InjectTouch(finger, TouchPhase::Ended, RootToScreen(root));
  RunFrames(1);
}

void UiAutomation::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    Input::BeginFrame();
    World::Current().Frame(frameTime, false);
  }
}

bool UiAutomation::WaitUntil(const std::function<bool()>& condition, float seconds) {
  // Two seconds at 60 frames a second make 120 frames, however long they really take. `frameTime`
  // must be above zero. The condition is asked before each frame and once after the last, so zero
  // seconds still asks once.
  const int frames = static_cast<int>(std::ceil(seconds / frameTime));
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    RunFrames(1);
  }
  return condition();
}

// Looks only among the root's direct children and accepts a window that is there but hidden.
bool UiAutomation::WaitForWindow(const std::string& name, float seconds) {
  return WaitUntil([&name] { return UiRoot::Instance().GetChild(name) != nullptr; }, seconds);
}

}  // namespace engine
