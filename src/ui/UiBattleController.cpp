/*
 * Drives the battle screen from touches, button clicks and a per-frame update, taking its game
 * data from one shared ports object. GetAllComponent looks up the children and builds a bar
 * segment per side; OpenPanel creates the trail and its wrapper, parks what has no position yet
 * and shows the banner. From then on OnUpdate lays out the bar and keeps the trail on the wrapper,
 * while touches move the wrapper and are then passed to the ports. ClosePanel drops trail and
 * wrapper, so the next open builds new ones.
 */
#include "src/ui/UiBattleController.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UiPackage.h"
#include "engine/ui/UiTransition.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiServices.h"

#include <fmt/format.h>

namespace siege {
namespace {
constexpr const char* PointDataComponent = "Com_PointData";
constexpr const char* PointDataGraph = "PointData";
constexpr const char* IntroTransition = "Show";

}  // namespace

UiBattleController::~UiBattleController() { engine::UnbindService(this); }

// The ports live in a service slot, not in the window, so they can be set before a window exists
// and are shared by all instances.
void UiBattleController::SetPorts(std::shared_ptr<IBattleHudPorts> value) {
  engine::Service<GamePorts<IBattleHudPorts>>().Slot() = std::move(value);
}

// Dereferences the slot without a check: SetPorts must have stored a non-null object before the
// window looks up its components or opens.
IBattleHudPorts& UiBattleController::Ports() { return *engine::Service<GamePorts<IBattleHudPorts>>().Slot(); }

// The binding made here is undone in the destructor, so the service lookup does not keep a pointer
// to a dead window.
void UiBattleController::OnInit() {
  engine::BindService(this);
  BaseUi::OnInit();
}

void UiBattleController::GetAllComponent() {
  Btn_Pause = Find<engine::UiButton>("Btn_Pause");
  Graph_TouchArea = Find<engine::UiGraph>("Graph_TouchArea");
  Com_PlayerPoints = Find<engine::UiComponent>("Com_PlayerPoints");
  Com_PointsValue = Find<engine::UiComponent>("Com_PlayerPoints.Com_PointsValue");
  Text_LevelIndex = Find<engine::UiText>("Text_LevelIndex");
  Com_LevelIntro = Find<engine::UiComponent>("Com_LevelIntro");
  Text_IntroName = Find<engine::UiText>("Com_LevelIntro.Text_IntroName");
  Text_IntroTip = Find<engine::UiText>("Com_LevelIntro.Text_IntroTip");
  Effect = Find<engine::UiGraph>("Effect");
  Btn_Camera = Find<engine::UiButton>("Btn_Cemera");
  // Without the bar's holder no segments are made; the map stays as it is and SetUiPointsData
  // skips any side it cannot find there.
  if (Com_PointsValue == nullptr) return;
  for (int side = FirstSide; side <= LastSide; ++side) {
    auto segment = std::dynamic_pointer_cast<engine::UiComponent>(
        engine::UiPackage::CreateObject(ToString(UiPackageEnum::Battle), PointDataComponent));
    if (!segment) continue;
    // The holder keeps the segment alive once the local pointer goes; the map stores only a plain
    // pointer, valid as long as the segment stays a child.
    Com_PointsValue->AddChild(segment);
    if (auto* graph = segment->GetChild<engine::UiGraph>(PointDataGraph)) {
      engine::UiColor color = Ports().GetGroupColor(side);
      // The bar is drawn opaque whatever alpha the side's colour comes with.
      color.a = 1.0f;
      graph->fillColor = color;
    }
    segment->SetXY(OffScreen, 0.0f);
    uiPointsDatas[side] = segment.get();
  }
}

void UiBattleController::OpenPanel() {
  BaseUi::OpenPanel();
  // A wrapper left from an earlier open is reused; ClosePanel resets it, so a closed window gets a
  // fresh trail here.
  if (!_wrapper) {
    _wrapper = std::make_shared<engine::UiObjectWrapper>();
    _touchEffect = engine::ObjectRef(Ports().LoadTouchEffect());
    _wrapper->SetWrapTarget(_touchEffect.Get());
    _wrapper->placeInWorld = [this](glm::vec2 rootPoint) { return Ports().RootToGround(rootPoint); };
    if (Effect != nullptr) {
      // A graph holds no children, so the wrapper sits beside the placeholder and follows it.
      ContentPane()->AddChildAt(_wrapper, ContentPane()->GetChildIndex(Effect) + 1);
    }
  }
  // No finger is down yet: a trail shown at the placeholder would draw the camera's flight across the map.
  HideTouchEffect();
  // Parks each segment with zero width, so the bar shows no shares until RenderPointsUi sets them.
  for (auto& [side, segment] : uiPointsDatas) SetUiPointsData(side, OffScreen, 0.0f);
  if (Text_LevelIndex != nullptr) {
    Text_LevelIndex->SetText(
        fmt::format("{0} {1}", LanguageHelper::GetLanguage(LevelCaptionText), Ports().LevelIndex()));
  }
  ShowBtn_Pause(Ports().ShowBtn_Pause());
  SyncTouchEffect();
  ShowLevelIntro();
}

void UiBattleController::ShowLevelIntro() { ShowLevelIntro(Ports().LevelNameText(), Ports().LevelTipText()); }

void UiBattleController::ShowLevelIntro(int nameText, int tipText) {
  // Text ids of 0 or below count as no text and are not looked up.
  const std::string levelName = nameText > 0 ? LanguageHelper::GetLanguage(nameText) : std::string();
  const std::string tip = tipText > 0 ? LanguageHelper::GetLanguage(tipText) : std::string();
  // A layout that lacks part of the banner gets a toast instead. With one text empty the sum is
  // just the other one; the line break is added only when both are there.
  if (Com_LevelIntro == nullptr || Text_IntroName == nullptr || Text_IntroTip == nullptr) {
    const std::string text = levelName.empty() || tip.empty() ? levelName + tip : levelName + "\n" + tip;
    if (!text.empty()) engine::Service<UiServices>().ShowToast(text);
    return;
  }
  Com_LevelIntro->SetVisible(!levelName.empty() || !tip.empty());
  if (!Com_LevelIntro->Visible()) return;
  Text_IntroName->SetText(levelName);
  Text_IntroTip->SetText(tip);
  if (engine::UiTransition* show = Com_LevelIntro->GetTransition(IntroTransition)) {
    // The transition may finish after the banner is gone, so the callback holds a weak pointer and
    // hides the banner only if it still exists.
    std::weak_ptr<engine::UiNode> banner = Com_LevelIntro->weak_from_this();
    show->Play([banner] {
      if (auto node = banner.lock()) node->SetVisible(false);
    });
  }
}

// The trail is destroyed while its reference is still set; clearing the reference first would
// leave nothing to destroy it by. Resetting the wrapper afterwards makes the next OpenPanel build
// both again.
void UiBattleController::ClosePanel() {
  HideTouchEffect();
  if (engine::Object* trail = _touchEffect.Get()) engine::World::Destroy(trail);
  _touchEffect = engine::ObjectRef();
  if (_wrapper) _wrapper->RemoveFromParent();
  _wrapper.reset();
  BaseUi::ClosePanel();
}

// Moves placeholder and wrapper together, then syncs at once, so the trail is switched off here
// and not only at the next update.
void UiBattleController::HideTouchEffect() {
  if (Effect != nullptr) Effect->SetXY(OffScreen, 0.0f);
  if (_wrapper) _wrapper->SetXY(OffScreen, 0.0f);
  SyncTouchEffect();
}

// Converts the touch from root to pane coordinates, as placeholder and wrapper are both placed
// within the pane. The trail is cleared last, after the sync has moved it, so the jump from the
// previous swipe's end is not drawn.
void UiBattleController::MoveTouchEffect(glm::vec2 rootPosition, bool startOver) {
  if (ContentPane() == nullptr) return;
  const glm::vec2 local = ContentPane()->GlobalToLocal(rootPosition);
  if (Effect != nullptr) Effect->SetXY(local.x, local.y);
  if (_wrapper) _wrapper->SetXY(local.x, local.y);
  SyncTouchEffect();
  if (!startOver) return;
  // A new swipe starts its own trail instead of joining the last one's end.
  if (engine::Object* trail = _touchEffect.Get()) {
    if (auto* renderer = trail->GetComponentInChildren<engine::TrailRenderer>()) renderer->Clear();
  }
}

void UiBattleController::TouchAreaBegin(engine::UiEventContext& context) {
  MoveTouchEffect(context.position, true);
  Ports().TouchAreaBegin(context);
}

void UiBattleController::TouchAreaMove(engine::UiEventContext& context) {
  MoveTouchEffect(context.position, false);
  Ports().TouchAreaMove(context);
}

// Parks the trail before the ports handle the release, so it is already hidden whatever they do
// with it.
void UiBattleController::TouchAreaEnd(engine::UiEventContext& context) {
  HideTouchEffect();
  Ports().TouchAreaEnd(context);
}

void UiBattleController::AddEvent() {
  if (Btn_Pause != nullptr) Btn_Pause->onClick.Add({this, &UiBattleController::Btn_OptionsDown});
  if (Graph_TouchArea != nullptr) {
    Graph_TouchArea->onTouchBegin.Add({this, &UiBattleController::TouchAreaBegin});
    Graph_TouchArea->onTouchMove.Add({this, &UiBattleController::TouchAreaMove});
    Graph_TouchArea->onTouchEnd.Add({this, &UiBattleController::TouchAreaEnd});
  }
  if (Btn_Camera != nullptr) Btn_Camera->onClick.Add({this, &UiBattleController::Btn_CameraDown});
}

void UiBattleController::DelEvent() {
  if (Btn_Pause != nullptr) Btn_Pause->onClick.Remove({this, &UiBattleController::Btn_OptionsDown});
  if (Graph_TouchArea != nullptr) {
    Graph_TouchArea->onTouchBegin.Remove({this, &UiBattleController::TouchAreaBegin});
    Graph_TouchArea->onTouchMove.Remove({this, &UiBattleController::TouchAreaMove});
    Graph_TouchArea->onTouchEnd.Remove({this, &UiBattleController::TouchAreaEnd});
  }
  if (Btn_Camera != nullptr) Btn_Camera->onClick.Clear();
}

// The hook is added only while the first-game guide is not over. DoFirstGame checks again when it
// fires, because a guide that is not over need not be running.
void UiBattleController::AddGuide() {
  if (!Ports().IsGuideOver(GuideFirstGame)) OnShownAction += {this, &UiBattleController::DoFirstGame};
}

void UiBattleController::RemoveFirstGameHook() { OnShownAction -= {this, &UiBattleController::DoFirstGame}; }

void UiBattleController::DoFirstGame() {
  if (Ports().IsGuideRunning(GuideFirstGame)) Ports().SetShowBtn_Pause(false);
}

void UiBattleController::OnUpdate() {
  RenderPointsUi();
  SyncTouchEffect();
}

void UiBattleController::SyncTouchEffect() {
  engine::Object* trail = _touchEffect.Get();
  if (trail == nullptr || !_wrapper) return;
  // Parked means x = -2000, so halfway, -1000, separates the two states without comparing floats
  // for equality: a finger at x = 0 counts as shown, the parked wrapper does not.
  const bool shown = _wrapper->X() > OffScreen * 0.5f;
  // Sets the active state only when it changes, since this runs every frame as well as on each
  // touch.
  if (trail->ActiveSelf() != shown) trail->SetActive(shown);
  if (shown) _wrapper->SyncTarget();
}

void UiBattleController::ShowBtn_Pause(bool show) {
  if (Btn_Pause != nullptr) Btn_Pause->SetVisible(show);
}

// Sets the width on both the segment and the graph inside it; y is left alone. A side without a
// segment, such as neutral 0, is ignored.
void UiBattleController::SetUiPointsData(int side, float x, float width) {
  auto it = uiPointsDatas.find(side);
  if (it == uiPointsDatas.end()) return;
  engine::UiComponent* segment = it->second;
  segment->SetXY(x, segment->Y());
  segment->SetWidth(width);
  if (auto* graph = segment->GetChild<engine::UiGraph>(PointDataGraph)) graph->SetWidth(width);
}

// Lays the segments side by side from _startPosx, each as wide as its side's share of the total.
// With 30 and 50 soldiers of 80 and a width of 520, the first gets 195 at x = 0 and the second 325
// at x = 195. A side with no soldiers is parked and does not advance x, so it leaves no gap.
void UiBattleController::RenderPointsUi() {
  int total = 0;
  const auto points = Ports().GetGroupsPoints(total);
  float x = static_cast<float>(_startPosx);
  for (const auto& [side, count] : points) {
    if (count > 0 && total > 0) {
      // The casts come before the division; in integers 30 / 80 would be 0 and the segment would
      // vanish.
      const float width = static_cast<float>(count) / static_cast<float>(total) * static_cast<float>(_defaultWidth);
      SetUiPointsData(side, x, width);
      x += width;
    } else {
      SetUiPointsData(side, OffScreen, 0.0f);
    }
  }
}

void UiBattleController::Btn_OptionsDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Pause, UiLayer::Low, UiPackageEnum::Battle, false,
                                           WindowAnimationType::Scale);
}

void UiBattleController::Btn_CameraDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  IBattleHudPorts& ports = Ports();
  // A click during a running camera change still plays its sound but switches nothing.
  if (ports.CameraOnChange()) return;
  // Toggles between views 3 and 4; any other current view goes to 3.
  ports.SetCamera(ports.FVCamera() == CameraBattleModel0 ? CameraBattleModel1 : CameraBattleModel0);
}

}  // namespace siege
