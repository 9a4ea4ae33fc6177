/*
 * Shows one guide step at a time: a hole in a dark layer over a target, or a looping hand with its
 * own hole, plus an optional tip. A mask request opens the overlay and either masks at once or
 * parks the request, which OnUpdate retries until the target is usable or the wait runs out.
 * OnUpdate then keeps the hole on the target and the hand on its projected points, so moving
 * windows and cameras are followed. Masks and hands share Com_Mask, the hole and maskKind, so
 * ShowHand clears the mask first. Steps that end go through CloseWhenIdle, which closes the window
 * once no mask, wait, shrink, hand or blocker is left.
 */
#include "src/ui/UiGuideController.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiText.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiServices.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <sstream>

namespace siege {
namespace {

// One untouchable ancestor is enough to keep touches from the node, so the whole parent chain is
// checked.
bool TouchableInHierarchy(const engine::UiNode& node) {
  for (const engine::UiNode* at = &node; at != nullptr; at = at->Parent()) {
    if (!at->Touchable()) return false;
  }
  return true;
}

// Why a node cannot be the target of a mask, or null when it can.
const char* Unusable(const engine::UiNode* node) {
  // The null test must come first. The returned words are string literals that callers put into
  // their warnings, so the pointer stays valid after the node is gone.
  if (node == nullptr) return "missing";
  if (!node->OnStage() || !node->VisibleInHierarchy()) return "hidden";
  if (!TouchableInHierarchy(*node)) return "not touchable";
  return nullptr;
}

// Builds a readable path for the warnings. The loop stops before the topmost node and skips
// unnamed ancestors: root, Panel_Main, an unnamed group and Btn_A give "Panel_Main/Btn_A".
std::string PathOf(const engine::UiNode* node) {
  if (node == nullptr) return "(none)";
  std::string path = node->name;
  for (const engine::UiNode* at = node->Parent(); at != nullptr && at->Parent() != nullptr; at = at->Parent()) {
    if (!at->name.empty()) path = at->name + "/" + path;
  }
  return path;
}

// Breadth-first search: the queue goes through the tree level by level, so of two nodes with the
// same name the shallower one wins, and among siblings the earlier child. The starting node itself
// never matches.
engine::UiNode* FindDescendant(engine::UiNode& from, const std::string& name) {
  std::deque<engine::UiNode*> queue{&from};
  while (!queue.empty()) {
    engine::UiNode* node = queue.front();
    queue.pop_front();
    if (node != &from && node->name == name) return node;
    if (auto* component = dynamic_cast<engine::UiComponent*>(node)) {
      for (const auto& child : component->Children()) queue.push_back(child.get());
    }
  }
  return nullptr;
}

}  // namespace

// The target can outlive the overlay, and its click handler holds a raw pointer to this object, so
// it is unhooked before the overlay dies.
UiGuideController::~UiGuideController() {
  UnhookTarget();
  engine::UnbindService(this);
}

void UiGuideController::SetPorts(std::shared_ptr<IGuidePorts> value) {
  engine::Service<GamePorts<IGuidePorts>>().Slot() = std::move(value);
}

// Dereferences the slot without a check, so SetPorts must have run before the first hand is
// projected.
IGuidePorts& UiGuideController::Ports() { return *engine::Service<GamePorts<IGuidePorts>>().Slot(); }

UiGuideController* UiGuideController::Open() {
  BaseUi* window = engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Guide, UiLayer::Middle, UiPackageEnum::Public,
                                                            false, WindowAnimationType::None);
  return dynamic_cast<UiGuideController*>(window);
}

// The first part must equal the id of an open window; each later part is looked for at any depth
// below the node found so far. Empty parts are skipped, an empty path gives null, and a window id
// alone gives the window's content pane.
engine::UiNode* UiGuideController::ResolveTarget(const std::string& path) {
  if (!engine::HasService<UiServices>()) return nullptr;
  std::stringstream parts(path);
  std::string name;
  if (!std::getline(parts, name, '/')) return nullptr;
  engine::UiNode* node = nullptr;
  for (UiEnum id : AllUiEnums()) {
    BaseUi* window = nullptr;
    if (ToString(id) == name && engine::Service<UiServices>().TryGetOpeningWindow(id, window))
      node = window->ContentPane();
  }
  while (node != nullptr && std::getline(parts, name, '/')) {
    if (!name.empty()) node = FindDescendant(*node, name);
  }
  return node;
}

bool UiGuideController::ShowGuideMask(engine::UiNode* target, int maskType, std::function<void()> clickAction,
                                      const std::string& tip) {
  // Tested before Open, so a missing target does not bring up an empty overlay.
  if (target == nullptr) {
    engine::Log::Warning("guide mask target (none) is missing; the step shows no mask");
    return false;
  }
  UiGuideController* overlay = Open();
  if (overlay == nullptr) return false;
  if (Unusable(target) != nullptr) {
    // A window that is still opening holds its buttons back for a moment.
    overlay->HideMask();
    // Stored after HideMask, which clears pendingMask. The weak pointer lets the wait notice that
    // the node was destroyed. The false returned below therefore also means "not yet".
    overlay->pendingMask = PendingMask{target->weak_from_this(), maskType, std::move(clickAction), tip};
    return false;
  }
  overlay->ShowMask(target, maskType, true, false, nullptr, std::move(clickAction));
  overlay->SetTip(tip);
  // ShowMask gives up a target that lies off the screen, so the result is read back instead of
  // assumed.
  return overlay->IsMasking();
}

// With no click action, a tap still ends the mask through OnTargetClick.
bool UiGuideController::ShowTapMask(engine::UiNode* target, int maskType) {
  return ShowGuideMask(target, maskType, nullptr, LanguageHelper::GetLanguage(TapTipText));
}

// Retries the parked request on each update. The locked pointer keeps the node alive while
// ShowMask works on it.
void UiGuideController::UpdatePendingMask(float dt) {
  if (!pendingMask) return;
  std::shared_ptr<engine::UiNode> node = pendingMask->target.lock();
  const char* why = node ? Unusable(node.get()) : "gone";
  if (why == nullptr) {
    // The request is moved out and cleared before ShowMask runs; otherwise CloseWhenIdle would
    // still see a waiting target and keep the overlay open.
    PendingMask pending = std::move(*pendingMask);
    pendingMask.reset();
    ShowMask(node.get(), pending.maskType, true, false, nullptr, std::move(pending.clickAction));
    SetTip(pending.tip);
    return;
  }
  pendingMask->waited += dt;
  // A hidden target is given PendingMaskSeconds, while a destroyed one is given up at once since
  // it cannot come back.
  if (node && pendingMask->waited < PendingMaskSeconds) return;
  engine::Log::Warning("guide mask target {0} is {1}; the step shows no mask", PathOf(node.get()), why);
  pendingMask.reset();
  CloseWhenIdle();
}

bool UiGuideController::ShowGuideMask(const std::string& path, int maskType, std::function<void()> clickAction,
                                      const std::string& tip) {
  engine::UiNode* target = ResolveTarget(path);
  if (target == nullptr) {
    engine::Log::Warning("guide mask target {0} is missing; the step shows no mask", path);
    return false;
  }
  return ShowGuideMask(target, maskType, std::move(clickAction), tip);
}

// Registers the overlay as a service; the destructor undoes this.
void UiGuideController::OnInit() {
  engine::BindService(this);
  BaseUi::OnInit();
}

void UiGuideController::GetAllComponent() {
  Obstruct = Find<engine::UiGraph>("Obstruct");
  Com_Mask = Find<engine::UiComponent>("Com_Mask");
  Mask = Find<engine::UiGraph>("Com_Mask.Mask");
  Mask_Box = Find<engine::UiGraph>("Com_Mask.Mask_Box");
  Mask_Circle = Find<engine::UiGraph>("Com_Mask.Mask_Cricle");
  Image_BoxFake = Find("Image_BoxFake");
  Image_CircleFake = Find("Image_CricleFake");
  Hand = Find<engine::UiImage>("Hand");
  Com_Tip = Find<engine::UiComponent>("Com_Tip");
  Text_Tip = Find<engine::UiText>("Com_Tip.Text_Tip");
  // Remembers where the layout puts the blocker, then moves it aside. X equal to ObstructAwayX is
  // the sole mark of a lowered blocker, see IsObstructing.
  if (Obstruct != nullptr) {
    obstructPosition = glm::vec3(Obstruct->X(), Obstruct->Y(), 0.0f);
    Obstruct->SetXY(ObstructAwayX, obstructPosition.y);
  }
  if (Com_Mask != nullptr) {
    maskLayer = std::make_shared<GuideMaskLayer>();
    maskLayer->name = "MaskLayer";
    maskLayer->SetSize(Com_Mask->Width(), Com_Mask->Height());
    // The new layer goes directly above Mask, so children that lay over Mask stay over the layer
    // too. Mask is hidden and just lends its size and colour; without it the layer goes to the
    // bottom with the size of Com_Mask.
    int index = 0;
    if (Mask != nullptr) {
      maskLayer->SetSize(Mask->Width(), Mask->Height());
      maskLayer->color = Mask->Color();
      Mask->SetVisible(false);
      index = Com_Mask->GetChildIndex(Mask) + 1;
    }
    Com_Mask->AddChildAt(maskLayer, index);
  }
  // These lie over or near the hole and would otherwise catch the touches meant for the target
  // beneath.
  for (engine::UiNode* decoration :
       {static_cast<engine::UiNode*>(Mask_Box), static_cast<engine::UiNode*>(Mask_Circle),
        static_cast<engine::UiNode*>(Image_BoxFake), static_cast<engine::UiNode*>(Image_CircleFake),
        static_cast<engine::UiNode*>(Hand), static_cast<engine::UiNode*>(Com_Tip)}) {
    if (decoration != nullptr) decoration->SetTouchable(false);
  }
  if (Hand != nullptr) Hand->SetVisible(false);
  ParkMask();
  SetTip("");
}

void UiGuideController::ShowMask(engine::UiNode* node, int maskType, bool showAni, bool /*isBattleScene*/,
                                 std::function<void()> complete, std::function<void()> action) {
  // Checked before the running mask is touched: with an unusable new target an earlier mask stays,
  // because CloseWhenIdle does nothing while IsMasking is true.
  if (const char* why = Unusable(node)) {
    engine::Log::Warning("guide mask target {0} is {1}; the step shows no mask", PathOf(node), why);
    CloseWhenIdle();
    return;
  }
  UnhookTarget();
  shrink.Kill();
  shrinking = false;
  // Other values keep the kind used last, which may also have been set by ProjectHand.
  if (maskType == MaskCircle || maskType == MaskBox) maskKind = maskType;
  target = node->weak_from_this();
  maskActive = true;
  clickAction = std::move(action);
  // Must come before TargetRect, which measures in the space of Com_Mask: measured while parked,
  // the hole would be shifted by the parking offset.
  if (Com_Mask != nullptr) Com_Mask->SetXY(0.0f, 0.0f);
  glm::vec2 targetAt{0.0f};
  glm::vec2 targetExtent{0.0f};
  TargetRect(targetAt, targetExtent);
  holeRadiusAtTarget = maskKind == MaskCircle ? std::min(targetExtent.x, targetExtent.y) * 0.5f : BoxCornerRadius;
  // Without the animation the click is hooked at once and the blocker is not raised.
  if (!showAni) {
    PlaceHole(targetAt, targetExtent, holeRadiusAtTarget);
    hookedTarget = node;
    hookedTargetRef = target;
    node->onClick.Add({this, &UiGuideController::OnTargetClick});
    if (complete) complete();
    return;
  }
  UseObstruct(true);
  // UseObstruct sets this flag when a battle is open. It is cleared because this blocker belongs
  // to the shrink, so AbandonMask may lower it and OnUpdate does not tie it to the battle.
  obstructForBattle = false;
  // A box shrinks from the whole mask area, a circle from a large square centred on the target:
  // for a centre at (350, 550) it starts at (350 - 812, 550 - 812) = (-462, -262).
  if (maskKind == MaskBox) {
    shrinkFromPosition = glm::vec2(0.0f);
    shrinkFromSize = Com_Mask != nullptr ? Com_Mask->Size() : glm::vec2(engine::UiDesignWidth, engine::UiDesignHeight);
  } else {
    shrinkFromSize = glm::vec2(CircleStartSize);
    shrinkFromPosition = targetAt + targetExtent * 0.5f - shrinkFromSize * 0.5f;
  }
  shrinking = true;
  shrinkProgress = 0.0f;
  // Places the starting hole now instead of leaving the old one until the next update.
  FollowTarget();
  // The tween callbacks hold a weak pointer, so a tween that outlasts the overlay does nothing.
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  shrink = engine::Tween::To(0.0f, 1.0f, ShrinkSeconds,
                             [self](float t) {
                               if (auto overlay = std::dynamic_pointer_cast<UiGuideController>(self.lock())) {
                                 // The tween moves just the progress; FollowTarget computes the
                                 // hole from it, so the shrink ends on the target even if that
                                 // moves meanwhile.
                                 overlay->shrinkProgress = t;
                               }
                             })
               .SetIgnoreTimeScale(true)
               .SetTarget(this)
               .OnComplete([self, complete = std::move(complete)] {
                 auto overlay = std::dynamic_pointer_cast<UiGuideController>(self.lock());
                 // HideMask clears shrinking, so a mask taken away in the meantime does not
                 // complete.
                 if (!overlay || !overlay->shrinking) return;
                 overlay->shrinking = false;
                 overlay->shrinkProgress = 1.0f;
                 overlay->FollowTarget();
                 // FollowTarget above may have abandoned the mask; target is then empty and no
                 // click is hooked.
                 if (auto overlayNode = overlay->target.lock()) {
                   overlay->hookedTarget = overlayNode.get();
                   overlay->hookedTargetRef = overlayNode;
                   overlayNode->onClick.Add({overlay.get(), &UiGuideController::OnTargetClick});
                 }
                 if (complete) complete();
                 // Comes last because lowering the blocker calls CloseWhenIdle, which must see
                 // whatever the completion callback has started.
                 overlay->UseObstruct(false);
               });
}

// Drops the mask without running its click action and without closing the window, since
// ShowGuideMask and ShowHand go on using the overlay right afterwards.
void UiGuideController::HideMask() {
  pendingMask.reset();
  UnhookTarget();
  shrink.Kill();
  // Just the blocker raised by a running shrink is lowered here; one raised through UseObstruct by
  // a caller stays up.
  if (shrinking) {
    shrinking = false;
    if (Obstruct != nullptr) Obstruct->SetXY(ObstructAwayX, obstructPosition.y);
  }
  target.reset();
  maskActive = false;
  clickAction = nullptr;
  ParkMask();
  SetTip("");
}

void UiGuideController::ClosePanel() {
  // Closing the overlay ends whatever it showed; nothing of it may keep taking touches.
  HideMask();
  handMoving = false;
  handWorld.reset();
  obstructForBattle = false;
  if (Hand != nullptr) Hand->SetVisible(false);
  // HideMask leaves a blocker that a caller raised, so it is lowered here as well.
  if (Obstruct != nullptr) Obstruct->SetXY(ObstructAwayX, obstructPosition.y);
  BaseUi::ClosePanel();
}

void UiGuideController::UseObstruct(bool b) {
  if (Obstruct == nullptr) return;
  Obstruct->SetXY(b ? obstructPosition.x : ObstructAwayX, obstructPosition.y);
  // A blocker raised during a battle is remembered, so that OnUpdate can lower it when the battle
  // window closes.
  obstructForBattle = b && engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle);
  if (!b) CloseWhenIdle();
}

// The exact comparison works because the blocker is moved aside with this same constant; the
// layout position must not have that x.
bool UiGuideController::IsObstructing() const { return Obstruct != nullptr && Obstruct->X() != ObstructAwayX; }

void UiGuideController::ShowHand(const glm::vec3& start, const glm::vec3& end, bool isSwipe) {
  HideMask();
  handWorld = std::make_pair(start, end);
  handSwipe = isSwipe;
  if (!ProjectHand()) {
    engine::Log::Warning("the guide's hand has no place on the screen; no hand is shown");
    handWorld.reset();
    CloseWhenIdle();
    return;
  }
  handMoving = true;
  if (Hand != nullptr) {
    Hand->SetXY(handStart.x, handStart.y);
    Hand->SetVisible(true);
  }
  if (Com_Mask != nullptr) Com_Mask->SetXY(0.0f, 0.0f);
  // The first projection placed the hole relative to Com_Mask where it stood then, possibly
  // parked. Now that it is at the origin, the hole must be placed again.
  ProjectHand();
}

void UiGuideController::CloseHand() {
  const bool hadHand = handMoving;
  handMoving = false;
  handWorld.reset();
  if (Hand != nullptr) {
    Hand->SetVisible(false);
    Hand->SetXY(ParkPosition.x, ParkPosition.y);
  }
  // A mask shown while the hand was moving uses the same hole and tip, so they are put away only
  // when no mask is active.
  if (hadHand && !IsMasking()) {
    ParkMask();
    SetTip("");
  }
  CloseWhenIdle();
}

void UiGuideController::SetTip(const std::string& text) {
  if (Text_Tip != nullptr) Text_Tip->SetText(text);
  if (Com_Tip != nullptr) Com_Tip->SetVisible(!text.empty());
  // PlaceHole moves only a visible tip, so a tip that has just been shown must be placed here
  // beside the current hole.
  if (maskLayer != nullptr && !text.empty()) PlaceTip(maskLayer->HolePosition(), maskLayer->HoleSize());
}

void UiGuideController::OnUpdate() {
  // Unscaled time keeps the hand and the target wait running while the game's time scale is zero.
  const float dt = engine::Time::unscaledDeltaTime;
  UpdatePendingMask(dt);
  if (maskActive) FollowTarget();
  UpdateHand(dt);
  // The hand and a battle blocker live only as long as Panel_Battle is open; a hand shown without
  // it is released on the next update.
  const bool waitsInBattle = handMoving || obstructForBattle;
  if (waitsInBattle && !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle)) {
    engine::Log::Warning("the guide's hand and blocker are released: the battle they waited in has ended");
    handMoving = false;
    obstructForBattle = false;
    if (Obstruct != nullptr) Obstruct->SetXY(ObstructAwayX, obstructPosition.y);
    CloseHand();
  }
}

// Takes the hole in the space of Com_Mask. The graph and outline of the kind not in use are
// parked, so a change of kind leaves no old shape behind.
void UiGuideController::PlaceHole(glm::vec2 holeAt, glm::vec2 holeExtent, float radius) {
  if (maskLayer != nullptr) maskLayer->SetHole(holeAt, holeExtent, radius);
  engine::UiGraph* hole = maskKind == MaskCircle ? Mask_Circle : Mask_Box;
  engine::UiGraph* other = maskKind == MaskCircle ? Mask_Box : Mask_Circle;
  engine::UiNode* outline = maskKind == MaskCircle ? Image_CircleFake : Image_BoxFake;
  engine::UiNode* otherOutline = maskKind == MaskCircle ? Image_BoxFake : Image_CircleFake;
  if (hole != nullptr) {
    hole->SetXY(holeAt.x, holeAt.y);
    hole->SetSize(holeExtent.x, holeExtent.y);
  }
  if (other != nullptr) other->SetXY(ParkPosition.x, ParkPosition.y);
  // The outline lies in the overlay's own space; the mask component sits at its origin while shown.
  const glm::vec2 offset = Com_Mask != nullptr ? Com_Mask->XY() : glm::vec2(0.0f);
  if (outline != nullptr) {
    outline->SetXY(holeAt.x + offset.x, holeAt.y + offset.y);
    outline->SetSize(holeExtent.x, holeExtent.y);
  }
  if (otherOutline != nullptr) otherOutline->SetXY(ParkPosition.x * 2.0f, ParkPosition.y * 2.0f);
  // Keeps a visible tip beside the hole as it shrinks or follows its target.
  if (Com_Tip != nullptr && Com_Tip->Visible()) PlaceTip(holeAt, holeExtent);
}

// On false the outputs keep the caller's values. Taking the minimum and the absolute difference of
// two converted corners gives a proper rectangle even if the node is mirrored.
bool UiGuideController::TargetRect(glm::vec2& targetAt, glm::vec2& targetExtent) const {
  auto node = target.lock();
  if (!node || Com_Mask == nullptr) return false;
  const glm::vec2 a = Com_Mask->GlobalToLocal(node->LocalToGlobal(glm::vec2(0.0f)));
  const glm::vec2 b = Com_Mask->GlobalToLocal(node->LocalToGlobal(node->Size()));
  // With a padding of 12, a 100 by 60 node at (200, 300) gives (188, 288) and 124 by 84. For a
  // circle this becomes 124 by 124 at (188, 268), still centred on the node.
  targetAt = glm::min(a, b) - glm::vec2(HolePadding);
  targetExtent = glm::abs(b - a) + glm::vec2(HolePadding * 2.0f);
  if (maskKind == MaskCircle) {
    // A round hole around the whole node: its diameter is the node's longer side.
    const float diameter = std::max(targetExtent.x, targetExtent.y);
    targetAt += (targetExtent - glm::vec2(diameter)) * 0.5f;
    targetExtent = glm::vec2(diameter);
  }
  return true;
}

// Places the hole for this moment, or abandons the mask when the target is gone, unusable or
// wholly off the screen, so the dark layer never stays without something to tap.
void UiGuideController::FollowTarget() {
  auto node = target.lock();
  if (!node) {
    if (maskActive) AbandonMask("gone");
    return;
  }
  if (const char* why = Unusable(node.get())) {
    AbandonMask(why);
    return;
  }
  glm::vec2 targetAt{0.0f};
  glm::vec2 targetExtent{0.0f};
  if (!TargetRect(targetAt, targetExtent)) return;
  const glm::vec2 screen(engine::UiRoot::Instance().Width(), engine::UiRoot::Instance().Height());
  // A hole that is still partly visible is kept: with a width of 124, x = -100 leaves 24 on
  // screen, while x = -130 ends the mask.
  if (targetAt.x + targetExtent.x <= 0.0f || targetAt.y + targetExtent.y <= 0.0f || targetAt.x >= screen.x ||
      targetAt.y >= screen.y) {
    AbandonMask("off the screen");
    return;
  }
  holeRadiusAtTarget = maskKind == MaskCircle ? targetExtent.x * 0.5f : BoxCornerRadius;
  if (!shrinking) {
    PlaceHole(targetAt, targetExtent, holeRadiusAtTarget);
    return;
  }
  // Halfway, a circle going from 1624 to 124 is 874 wide with radius 437, and a box has corner
  // radius 14 of 28.
  const float t = std::clamp(shrinkProgress, 0.0f, 1.0f);
  const glm::vec2 now = glm::mix(shrinkFromPosition, targetAt, t);
  const glm::vec2 nowSize = glm::mix(shrinkFromSize, targetExtent, t);
  const float radius = maskKind == MaskCircle ? nowSize.x * 0.5f : BoxCornerRadius * t;
  PlaceHole(now, nowSize, radius);
}

void UiGuideController::OnTargetClick(engine::UiEventContext& context) {
  // A click that began while an earlier mask was shown still reaches the earlier target's handler.
  if (context.sender != hookedTarget || hookedTarget == nullptr) return;
  // The mask is fully cleared before the action runs, so an action that shows the next mask does
  // not have it wiped afterwards.
  UnhookTarget();
  ParkMask();
  SetTip("");
  target.reset();
  maskActive = false;
  // Moved into a local because the action may call ShowMask, which assigns clickAction and would
  // destroy the function while it runs.
  std::function<void()> action = std::move(clickAction);
  clickAction = nullptr;
  if (action) action();
  // If the action started another step, the overlay stays open.
  CloseWhenIdle();
}

// The raw pointer may dangle once the node is destroyed, so the weak reference is asked before it
// is used.
void UiGuideController::UnhookTarget() {
  if (hookedTarget != nullptr && !hookedTargetRef.expired()) {
    hookedTarget->onClick.Remove({this, &UiGuideController::OnTargetClick});
  }
  hookedTarget = nullptr;
  hookedTargetRef.reset();
}

void UiGuideController::ParkMask() {
  if (Com_Mask != nullptr) Com_Mask->SetXY(ParkPosition.x, ParkPosition.y);
  if (maskLayer != nullptr) maskLayer->SetHole(glm::vec2(0.0f), glm::vec2(0.0f), 0.0f);
  // The outlines are not children of Com_Mask and do not move away with it.
  for (engine::UiNode* outline :
       {static_cast<engine::UiNode*>(Image_BoxFake), static_cast<engine::UiNode*>(Image_CircleFake)}) {
    if (outline != nullptr) outline->SetXY(ParkPosition.x * 2.0f, ParkPosition.y * 2.0f);
  }
}

namespace {

// The share [enter, leave] of the segment from `start` to `end` that lies inside the box; false when none does.
bool SegmentInBox(glm::vec2 start, glm::vec2 end, glm::vec2 low, glm::vec2 high, float& enter, float& leave) {
  // For each axis this finds the shares of the way at which the line crosses the two box edges,
  // then keeps the latest entry and the earliest exit. From (0, 0) to (100, 0) with a box from
  // (20, -10) to (60, 10) the result is 0.2 to 0.6.
  const glm::vec2 d = end - start;
  enter = 0.0f;
  leave = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    // A segment with almost no length on this axis would divide by nearly zero; it is either
    // within the box's range there or misses the box.
    if (std::abs(d[axis]) < 1e-4f) {
      if (start[axis] < low[axis] || start[axis] > high[axis]) return false;
      continue;
    }
    float a = (low[axis] - start[axis]) / d[axis];
    float b = (high[axis] - start[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
  }
  // Merely touching a corner does not count, while a single point inside the box does, with the
  // shares 0 and 1.
  return enter < leave;
}

}  // namespace

bool UiGuideController::HandPassesUnder(glm::vec2 tipAt) const {
  if (!handMoving || Hand == nullptr || Com_Tip == nullptr) return false;
  // The hand's picture around its point, then every point of its way where that picture meets the tip.
  const glm::vec2 handSize = Hand->Size();
  const glm::vec2 corner = Hand->PivotAsAnchor() ? -Hand->Pivot() * handSize : glm::vec2(0.0f);
  // Growing the tip by the hand's picture reduces the test to a line against a box. Without a
  // pivot, an 80 by 100 hand and a 300 by 90 tip at (50, 400) give the box (-30, 300) to (350,
  // 490).
  const glm::vec2 low = tipAt - corner - handSize;
  const glm::vec2 high = tipAt + Com_Tip->Size() - corner;
  float enter = 0.0f;
  float leave = 0.0f;
  return SegmentInBox(handStart, handEnd, low, high, enter, leave);
}

void UiGuideController::PlaceTip(glm::vec2 targetAt, glm::vec2 targetExtent) {
  if (Com_Tip == nullptr || Com_Mask == nullptr) return;
  const glm::vec2 offset = Com_Mask->XY();
  const float screenHeight = engine::UiRoot::Instance().Height();
  const float centreX = targetAt.x + offset.x + targetExtent.x * 0.5f;
  constexpr float Gap = 36.0f;
  constexpr float Margin = 24.0f;
  // Centred on the hole but kept within the margins. The inner max keeps the upper limit from
  // falling below the lower one when the tip is too wide, which std::clamp does not allow.
  float x = std::clamp(centreX - Com_Tip->Width() * 0.5f, Margin,
                       std::max(Margin, engine::UiDesignWidth - Com_Tip->Width() - Margin));
  const auto onScreen = [&](float y) {
    return std::clamp(y, Margin, std::max(Margin, screenHeight - Com_Tip->Height() - Margin));
  };
  // For a hole at y 300 with height 84 and a tip 90 high, below is 300 + 84 + 36 = 420 and above
  // is 300 - 36 - 90 = 174, before clamping.
  const float below = onScreen(targetAt.y + offset.y + targetExtent.y + Gap);
  const float above = onScreen(targetAt.y + offset.y - Gap - Com_Tip->Height());
  // Below a hole in the upper half of the screen, above one in the lower half; on the other side
  // when the hand's gesture would pass under the tip there.
  const bool upperHalf = targetAt.y + offset.y + targetExtent.y * 0.5f < screenHeight * 0.5f;
  const float preferred = upperHalf ? below : above;
  const float other = upperHalf ? above : below;
  // Then further away on the preferred side, then the screen's ends (a gesture across most of a
  // tall board leaves only those free): a tip must never hide a button, a text or the hand's way.
  std::vector<float> candidates = {preferred, other};
  const float away = upperHalf ? TipStep : -TipStep;
  float further = preferred + away;
  // Clamping leaves a value unchanged only while it is on screen, so this ends at the first step
  // past the edge. If the preferred place was itself clamped to that edge, no further places are
  // added.
  while (onScreen(further) == further) {
    candidates.push_back(further);
    further += away;
  }
  candidates.push_back(onScreen(screenHeight));
  candidates.push_back(onScreen(0.0f));
  std::vector<ScreenRect> buttons = OtherButtonsAndTexts();
  // Nor may it sit over the hole it points at.
  buttons.push_back({targetAt + offset, targetAt + offset + targetExtent});
  const auto fits = [&](float y) {
    const ScreenRect tip{{x, y}, glm::vec2(x, y) + Com_Tip->Size()};
    const bool coversButton = std::any_of(buttons.begin(), buttons.end(), [&](const ScreenRect& button) {
      return tip.low.x < button.high.x && button.low.x < tip.high.x && tip.low.y < button.high.y &&
             button.low.y < tip.high.y;
    });
    return !coversButton && !HandPassesUnder({x, y});
  };
  // The first place that fits wins, so the order of the candidates is their priority.
  const auto chosen = std::find_if(candidates.begin(), candidates.end(), fits);
  float y = chosen != candidates.end() ? *chosen : preferred;
  if (chosen == candidates.end()) {
    // Every place covers a button: at least keep the tip off the hand's way.
    for (float place : candidates) {
      // Once y is clear of the hand the condition stays false, so the first clear place is kept;
      // if there is none, the preferred place remains.
      if (HandPassesUnder({x, y}) && !HandPassesUnder({x, place})) y = place;
    }
  }
  Com_Tip->SetXY(x, y);
}

// Walks the tree from the root. A visible tip brings it here with each PlaceHole, so on each
// update while a mask is followed; extra work here is paid per frame.
std::vector<UiGuideController::ScreenRect> UiGuideController::OtherButtonsAndTexts() const {
  std::vector<ScreenRect> buttons;
  if (!engine::UiRoot::Exists()) return buttons;
  const std::shared_ptr<engine::UiNode> masked = target.lock();
  std::vector<const engine::UiNode*> open = {&engine::UiRoot::Instance()};
  while (!open.empty()) {
    const engine::UiNode* node = open.back();
    open.pop_back();
    // The overlay itself and the masked button (with what it holds) are not in the tip's way.
    if (!node->Visible() || node == this || node == masked.get()) continue;
    // Untouchable ones too: a button waiting for its advertisement is still one the player reads,
    // and so is a text beside the target (the level a start button plays).
    const auto* text = dynamic_cast<const engine::UiText*>(node);
    if (dynamic_cast<const engine::UiButton*>(node) != nullptr || (text != nullptr && !text->PlainText().empty())) {
      buttons.push_back({node->LocalToGlobal({0.0f, 0.0f}), node->LocalToGlobal(node->Size())});
      // A button's rectangle stands for its contents, so its children are not visited.
      continue;
    }
    if (const auto* component = dynamic_cast<const engine::UiComponent*>(node)) {
      for (const auto& child : component->Children()) open.push_back(child.get());
    }
  }
  return buttons;
}

void UiGuideController::ClipToScreen(glm::vec2& start, glm::vec2& end) {
  // The gesture keeps its line but is cut to the part a finger can reach.
  const glm::vec2 low(ScreenMargin);
  const glm::vec2 high =
      glm::vec2(engine::UiRoot::Instance().Width(), engine::UiRoot::Instance().Height()) - glm::vec2(ScreenMargin);
  float enter = 0.0f;
  float leave = 1.0f;
  // A gesture with no part inside the margins is left as it was.
  if (!SegmentInBox(start, end, low, high, enter, leave)) return;
  // The old start is kept because the new end is also measured from it. With a margin of 60, a
  // swipe from (-40, 500) to (360, 500) enters at share 0.25 and then starts at (60, 500).
  const glm::vec2 from = start;
  const glm::vec2 d = end - start;
  start = from + d * enter;
  end = from + d * leave;
}

bool UiGuideController::ProjectHand() {
  if (!handWorld) return false;
  glm::vec2 start{0.0f};
  glm::vec2 end{0.0f};
  // Both points must project before anything is changed, so a failure leaves the last path and
  // hole in place.
  if (!Ports().WorldToRoot(handWorld->first, start) || !Ports().WorldToRoot(handWorld->second, end)) return false;
  const glm::vec2 offset = Com_Mask != nullptr ? Com_Mask->XY() : glm::vec2(0.0f);
  // Only swipes are cut; a drag has to begin at its real start point, where its round hole is.
  if (handSwipe) ClipToScreen(start, end);
  handStart = start;
  handEnd = end;
  if (handSwipe) {
    // Set before PlaceHole, which picks the graph and outline by it. A swipe from (100, 500) to
    // (500, 500) gets a hole at (10, 410) of 580 by 180.
    maskKind = MaskBox;
    const glm::vec2 low = glm::min(start, end) - glm::vec2(SwipeHoleMargin);
    const glm::vec2 high = glm::max(start, end) + glm::vec2(SwipeHoleMargin);
    PlaceHole(low - offset, high - low, BoxCornerRadius);
  } else {
    maskKind = MaskCircle;
    PlaceHole(start - offset - glm::vec2(DragHoleSize * 0.5f), glm::vec2(DragHoleSize), DragHoleSize * 0.5f);
  }
  return true;
}

void UiGuideController::UpdateHand(float dt) {
  if (!handMoving || Hand == nullptr) return;
  const glm::vec2 lastStart = handStart;
  ProjectHand();
  // Carries the hand along with its path when the camera moves. If the projection fails, handStart
  // is unchanged and the shift is zero.
  glm::vec2 at = Hand->XY() + (handStart - lastStart);
  const glm::vec2 toEnd = handEnd - at;
  const float distance = glm::length(toEnd);
  const float step = HandSpeed * dt;
  // Also guards the division below against a zero distance: a tap, whose start and end are the
  // same, simply stays at its start.
  if (distance < HandLoopDistance) {
    at = handStart;
  } else {
    // The step is limited to the distance left, so a long frame cannot carry the hand past the
    // end.
    at += toEnd / distance * std::min(step, distance);
  }
  Hand->SetXY(at.x, at.y);
}

// Any new state that must keep the overlay open has to be added to this condition, otherwise the
// end of another step closes the window under it.
void UiGuideController::CloseWhenIdle() {
  if (IsMasking() || pendingMask || shrinking || handMoving || IsObstructing()) return;
  if (engine::HasService<UiServices>()) engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Guide);
}

void UiGuideController::AbandonMask(const char* why) {
  auto node = target.lock();
  // Logged before HideMask, which clears the target whose path is named here.
  engine::Log::Warning("guide mask target {0} is {1}; the mask is taken away", PathOf(node.get()), why);
  HideMask();
  // A blocker that belongs to the battle stays up; OnUpdate lowers it when the battle window
  // closes.
  if (Obstruct != nullptr && !obstructForBattle) Obstruct->SetXY(ObstructAwayX, obstructPosition.y);
  CloseWhenIdle();
}

}  // namespace siege
