/*
 * Runs the UI's share of a frame: touches are delivered first, then transitions advance, then
 * showing windows update, while drawing records the tree and hands the record to a GL renderer. A
 * touch lives from Begin to End under its finger id, as weak references from the hit node up to,
 * but not including, the root. Handlers may drop nodes or close windows, so the loops run over
 * strong copies instead of the live lists.
 */
#include "engine/ui/UiSystem.h"

#include "engine/platform/Input.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGlRenderer.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiTransition.h"
#include "engine/ui/UiWindow.h"

namespace engine {
namespace {
// A node counts as within itself, and null is within nothing, which End relies on when the finger
// lifts over empty space.
bool IsWithin(const UiNode* node, const UiNode* ancestor) {
  for (const UiNode* n = node; n != nullptr; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

UiEventContext MakeContext(UiNode& sender, UiNode* initiator, int fingerId, glm::vec2 screen) {
  UiEventContext context;
  context.sender = &sender;
  context.initiator = initiator;
  context.position = UiRoot::Instance().ScreenToRoot(screen);
  context.screenPosition = screen;
  context.touchId = fingerId;
  return context;
}

// The strong references keep nodes alive while their handlers run. Nodes already gone are skipped,
// so the first entry, used as the initiator by Move and End, can be a parent of the node first
// touched.
std::vector<UiNodePtr> Lock(const std::vector<std::weak_ptr<UiNode>>& chain) {
  std::vector<UiNodePtr> nodes;
  for (const auto& weak : chain) {
    if (auto node = weak.lock()) nodes.push_back(std::move(node));
  }
  return nodes;
}
}  // namespace

UiSystem& UiSystem::Ensure() {
  World& world = World::Current();
  if (auto* system = world.GetSystem<UiSystem>()) return *system;
  return *world.AddSystem(std::make_unique<UiSystem>());
}

UiSystem* UiSystem::Get() { return World::Current().GetSystem<UiSystem>(); }

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::LateFrame(float dt, float unscaledDt) {
  // Exists is asked first because Instance would create the root; transitions advance either way.
  if (!UiRoot::Exists()) {
    UiTransition::AdvanceAll(dt, unscaledDt);
    return;
  }
  UiRoot::Instance().RefreshSize();
  DispatchTouches();
  UiTransition::AdvanceAll(dt, unscaledDt);
  // A copy: a window's update may open or close windows.
  const std::vector<UiNodePtr>& children = UiRoot::Instance().Children();
  updating.assign(children.begin(), children.end());
  for (const UiNodePtr& node : updating) {
    // Showing is tested at each window's turn, so one closed by an earlier window's update is
    // skipped.
    if (auto* window = dynamic_cast<UiWindow*>(node.get()); window != nullptr && window->IsShowing())
      window->OnUpdate();
  }
  // Cleared at once so that closed windows are not kept alive until the next frame.
  updating.clear();
}

void UiSystem::DispatchTouches() {
  for (int i = 0; i < Input::TouchCount(); ++i) {
    const Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began: Begin(touch.fingerId, touch.position); break;
      case TouchPhase::Moved: Move(touch.fingerId, touch.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: End(touch.fingerId, touch.position, false); break;
      case TouchPhase::Canceled: End(touch.fingerId, touch.position, true); break;
    }
  }
}

void UiSystem::Begin(int fingerId, glm::vec2 screen) {
  // Any older chain of this finger goes first; otherwise a press on empty space, which returns
  // below, would leave Move and End acting on the previous press.
  touches.erase(fingerId);
  UiRoot& root = UiRoot::Instance();
  UiNode* hit = root.HitTest(root.ScreenToRoot(screen));
  if (hit == nullptr || hit == &root) return;
  TouchState state;
  for (UiNode* node = hit; node != nullptr && node != &root; node = node->Parent()) {
    state.Chain.push_back(node->weak_from_this());
  }
  // The chain is locked before the state is moved into the map, since the move empties the local
  // one.
  std::vector<UiNodePtr> chain = Lock(state.Chain);
  touches[fingerId] = std::move(state);
  bool stopped = false;
  for (const UiNodePtr& node : chain) {
    UiEventContext context = MakeContext(*node, hit, fingerId, screen);
    node->TouchBeganInternal(context);
    // Stopping propagation withholds only the public event from the parents; their internal
    // handler still runs. Move and End follow the same rule.
    if (!stopped) node->onTouchBegin.Invoke(context);
    stopped = stopped || context.isPropagationStopped;
  }
}

void UiSystem::Move(int fingerId, glm::vec2 screen) {
  auto it = touches.find(fingerId);
  if (it == touches.end()) return;
  std::vector<UiNodePtr> chain = Lock(it->second.Chain);
  UiNode* initiator = chain.empty() ? nullptr : chain.front().get();
  bool stopped = false;
  for (const UiNodePtr& node : chain) {
    UiEventContext context = MakeContext(*node, initiator, fingerId, screen);
    node->TouchMovedInternal(context);
    if (!stopped) node->onTouchMove.Invoke(context);
    stopped = stopped || context.isPropagationStopped;
  }
}

void UiSystem::End(int fingerId, glm::vec2 screen, bool canceled) {
  auto it = touches.find(fingerId);
  if (it == touches.end()) return;
  std::vector<UiNodePtr> chain = Lock(it->second.Chain);
  // The touch is forgotten before any handler runs, and the iterator is not used afterwards.
  touches.erase(it);
  UiNode* initiator = chain.empty() ? nullptr : chain.front().get();
  bool stopped = false;
  bool clickCancelled = canceled;
  for (const UiNodePtr& node : chain) {
    UiEventContext context = MakeContext(*node, initiator, fingerId, screen);
    node->TouchEndedInternal(context);
    if (!stopped) node->onTouchEnd.Invoke(context);
    stopped = stopped || context.isPropagationStopped;
    // One node that cancels the click cancels it for the whole chain, but the remaining nodes
    // still get their touch end.
    clickCancelled = clickCancelled || node->CancelsClick();
  }
  UiRoot& root = UiRoot::Instance();
  if (clickCancelled) return;
  // The global switch also keeps a press made before it turned off from clicking: nothing is hit then.
  UiNode* over = root.HitTest(root.ScreenToRoot(screen));
  for (const UiNodePtr& node : chain) {
    // Tested for each node: pressing one button and lifting over its sibling clicks neither
    // button, but does click their common parent. The stage check drops nodes that a touch-end or
    // earlier click handler removed.
    if (!node->OnStage() || !IsWithin(over, node.get())) continue;
    UiEventContext context = MakeContext(*node, initiator, fingerId, screen);
    node->ClickedInternal(context);
    node->onClick.Invoke(context);
    // Unlike the touch events, a stopped click also skips the internal handlers of the parents.
    if (context.isPropagationStopped) break;
  }
}

void UiSystem::Render() {
  if (UiRoot::Exists()) BuildDrawList(UiRoot::Instance().ContentScale());
}

void UiSystem::BuildDrawList(float pixelScale) {
  drawList.Clear();
  drawList.pixelScale = pixelScale;
  if (UiRoot::Exists()) UiRoot::Instance().Draw(drawList, glm::mat3(1.0f), 1.0f, false);
}

void UiSystem::DrawFrame(int viewportX, int viewportY, int width, int height) {
  UiSystem* system = Get();
  if (system == nullptr || width <= 0 || height <= 0) return;
  const float pixelScale = static_cast<float>(width) / UiDesignWidth;
  // Recorded anew for this viewport's scale, replacing what Render recorded; 1500 pixels over 750
  // units gives 2.
  system->BuildDrawList(pixelScale);
  // Created at the first draw, because the renderer needs a current GL context that may not exist
  // when the system is built.
  if (!system->gl) system->gl = std::make_unique<UiGlRenderer>();
  system->gl->Draw(system->drawList, viewportX, viewportY, width, height, pixelScale);
}

}  // namespace engine
