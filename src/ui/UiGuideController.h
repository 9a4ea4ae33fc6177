// UiGuideController: the tutorial overlay (Panel_Guide, package Public, layer
// Middle). It darkens the screen around one highlighted node (a box or a round
// hole) and lets touches through only inside the hole, draws a looping hand
// from one point to another (a tap or a drag, projected from the battle map),
// shows a short hint, and can block every touch while a step waits. The guide
// service and the windows drive it; it ends a step by itself instead of
// leaving the screen untouchable when its target goes away.
#pragma once

#include "engine/ui/UiGraph.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"
#include "src/ui/GuideMaskLayer.h"
#include "src/ui/IGuidePorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace siege {

class UiGuideController : public BaseUi {
public:
  // MaskType numbers.
  static constexpr int MaskCircle = 0;
  static constexpr int MaskBox = 1;
  static constexpr glm::vec2 ParkPosition{1624.0f, 1624.0f};
  static constexpr float ObstructAwayX = 1000.0f;
  static constexpr float ShrinkSeconds = 0.4f;
  static constexpr float CircleStartSize = 1624.0f;
  // The hand moves 4 units a frame at 60 frames a second and starts over within 5 of its end.
  static constexpr float HandSpeed = 240.0f;
  static constexpr float HandLoopDistance = 5.0f;
  // Room left around the target inside the hole, and the box hole's corner radius.
  static constexpr float HolePadding = 12.0f;
  // How far at a time the tip moves away from the hole to find room beside no other button.
  static constexpr float TipStep = 40.0f;
  static constexpr float BoxCornerRadius = 28.0f;
  // The round hole a battle drag must begin in, and the margin of the swipe's box hole.
  static constexpr float DragHoleSize = 220.0f;
  static constexpr float SwipeHoleMargin = 90.0f;
  // How far inside the screen's edge a swipe gesture starts and ends.
  static constexpr float ScreenMargin = 60.0f;

  // Seconds a mask waits for a target that is still hidden or not yet touchable (a window opening).
  static constexpr float PendingMaskSeconds = 3.0f;
  // The hint of a mask that asks for a tap.
  static constexpr int TapTipText = 100254;

  engine::UiGraph* Obstruct = nullptr;
  engine::UiComponent* Com_Mask = nullptr;
  engine::UiGraph* Mask = nullptr;
  engine::UiGraph* Mask_Box = nullptr;
  engine::UiGraph* Mask_Circle = nullptr;
  // The outlines drawn round the hole (graphs, so their line keeps its width at any size).
  engine::UiNode* Image_BoxFake = nullptr;
  engine::UiNode* Image_CircleFake = nullptr;
  engine::UiImage* Hand = nullptr;
  engine::UiComponent* Com_Tip = nullptr;
  engine::UiText* Text_Tip = nullptr;
  // The dark layer with the hole; it takes the place of "Mask", which gives it its colour.
  std::shared_ptr<GuideMaskLayer> maskLayer;

  ~UiGuideController() override;

  static void SetPorts(std::shared_ptr<IGuidePorts> value);
  static IGuidePorts& Ports();

  // Opens the overlay (layer Middle, package Public, no animation); null when it cannot be made.
  static UiGuideController* Open();
  // The node at a path of an open window, such as "Panel_Main/Btn_PowerUp": the window's id,
  // then names looked for among all its descendants, nearest first. Null when missing.
  static engine::UiNode* ResolveTarget(const std::string& path);
  // Opens the overlay and masks the target; `clickAction` runs once when the target is clicked,
  // `tip` is shown next to the hole. A target that is hidden or not yet touchable is waited for
  // up to PendingMaskSeconds with nothing masked; a missing one, or one that stays unusable, logs
  // a warning and masks nothing, so the screen stays usable. True when the mask shows at once.
  static bool ShowGuideMask(engine::UiNode* target, int maskType, std::function<void()> clickAction = nullptr,
                            const std::string& tip = "");
  static bool ShowGuideMask(const std::string& path, int maskType, std::function<void()> clickAction = nullptr,
                            const std::string& tip = "");
  // The windows' guide masks: the target is to be tapped, with the tap hint.
  static bool ShowTapMask(engine::UiNode* target, int maskType);

  void GetAllComponent() override;
  void ClosePanel() override;
  void OnUpdate() override;

  void ShowMask(engine::UiNode* target, int maskType, bool showAni, bool isBattleScene, std::function<void()> complete,
                std::function<void()> clickAction);
  void HideMask();
  void UseObstruct(bool b);
  // The hand from one world point to another under the battle camera; the drag must begin in a
  // round hole at the start, a swipe (`isSwipe`) anywhere in a box around both points.
  void ShowHand(const glm::vec3& start, const glm::vec3& end, bool isSwipe = false);
  void CloseHand();
  // The hint next to the hole or the hand; empty hides it.
  void SetTip(const std::string& text);

  bool IsMasking() const { return maskActive; }
  bool IsWaitingForTarget() const { return pendingMask.has_value(); }
  bool IsHandMoving() const { return handMoving; }
  bool IsObstructing() const;
  // Root-space points of the hand's path (valid while it moves).
  glm::vec2 HandStart() const { return handStart; }
  glm::vec2 HandEnd() const { return handEnd; }

protected:
  void OnInit() override;

private:
  void PlaceHole(glm::vec2 position, glm::vec2 size, float radius);
  // The target's rectangle in the overlay's space, grown by the padding.
  bool TargetRect(glm::vec2& position, glm::vec2& size) const;
  void FollowTarget();
  void OnTargetClick(engine::UiEventContext& context);
  void UnhookTarget();
  void ParkMask();
  void PlaceTip(glm::vec2 position, glm::vec2 size);
  struct ScreenRect {
    glm::vec2 low;
    glm::vec2 high;
  };
  // Every shown button and text on screen in root space, but the masked button and the overlay's.
  std::vector<ScreenRect> OtherButtonsAndTexts() const;
  // Whether the moving hand would pass under the tip placed at `tipAt`.
  bool HandPassesUnder(glm::vec2 tipAt) const;
  void UpdateHand(float dt);
  bool ProjectHand();
  static void ClipToScreen(glm::vec2& start, glm::vec2& end);
  void CloseWhenIdle();
  // Ends the masking without its click: the target went away.
  void AbandonMask(const char* why);

  std::weak_ptr<engine::UiNode> target;
  bool maskActive = false;
  engine::UiNode* hookedTarget = nullptr;
  std::weak_ptr<engine::UiNode> hookedTargetRef;
  int maskKind = MaskBox;
  float holeRadiusAtTarget = BoxCornerRadius;
  std::function<void()> clickAction;
  engine::TweenHandle shrink;
  bool shrinking = false;
  float shrinkProgress = 1.0f;
  glm::vec2 shrinkFromPosition{0.0f};
  glm::vec2 shrinkFromSize{0.0f};

  bool handMoving = false;
  bool handSwipe = false;
  std::optional<std::pair<glm::vec3, glm::vec3>> handWorld;
  glm::vec2 handStart{0.0f};
  glm::vec2 handEnd{0.0f};
  bool obstructForBattle = false;
  glm::vec3 obstructPosition{0.0f};

  struct PendingMask {
    std::weak_ptr<engine::UiNode> target;
    int maskType = MaskBox;
    std::function<void()> clickAction;
    std::string tip;
    float waited = 0.0f;
  };
  std::optional<PendingMask> pendingMask;
  void UpdatePendingMask(float dt);
};

}  // namespace siege
