/*
 * Turns touches on the battle map into tower links or line cuts. BattleTouchArea receives begin,
 * move and end, and the begin fixes the mode: a touch that resolves to a tower of group One starts
 * a House drag, and anything else starts a Screen swipe. A drag moves the tail ring and the line
 * through TriggerMove, while a swipe probes for crossed lines through TouchScreenMove. ScreenPos
 * must be set before each ray test, because CheckTouch and GetTouchPos read it. The end of the
 * touch makes or refuses the link, then clears the state so the next begin can choose a mode
 * again.
 */
#include "src/battle/InputController.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "src/base/Define.h"
#include "src/battle/AssetsBundles.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/LineServices.h"
#include "src/battle/ReplayRecorder.h"
#include "src/resources/ResourcesService.h"

namespace siege {
namespace {
constexpr const char* HouseTag = "House";
constexpr const char* RingMesh = "Ring";

// The flat ring that marks where a drag starts and where it points, in the drag line's colour.
void AddRingMarker(engine::Object& ring) {
  auto* renderer = ring.AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshLibrary::Instance().Get(RingMesh);
  renderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit", RingMesh));
  renderer->sortingLayerName = "Line";
  engine::MaterialPropertyBlock block;
  block.SetColor("_Color", IndicatorServices::PlayerUsingColor);
  // The factor scales all four channels, alpha included: (0, 0, 1, 1) becomes (0, 0, 0.6, 0.6).
  block.SetColor("_DarkColor", IndicatorServices::PlayerUsingColor * 0.6f);
  renderer->SetPropertyBlock(block);
}
}  // namespace

InputController& InputController::Ensure(engine::Object& root) {
  // Returning the existing component keeps a second call from adding another one, whose Awake
  // would bind itself as the service too.
  if (InputController* existing = root.GetComponent<InputController>()) return *existing;
  return *root.AddComponent<InputController>();
}

void InputController::Awake() {
  engine::BindService(this);
  // Registration comes before the GetMask calls, which look the layers up by name.
  BattleLayers::Register();
  _layerMask = engine::LayerMask::GetMask("Floor");
  _lineLayerMask = engine::LayerMask::GetMask("Line");
  _effectY = 0.1f;
  _defaultPos = glm::vec3(2000.0f, 0.1f, 0.0f);
  _actionTypeType = MoveActionType::Null;
  _curState = ColorState::Blue;
  for (engine::ObjectRef* marker : {&TouchEffectHead, &TouchEffectTail}) {
    engine::Object* ring = engine::World::Create("Indicator");
    ring->GetTransform().SetParent(&Define::Line()->GetTransform(), false);
    AddRingMarker(*ring);
    *marker = engine::ObjectRef(ring);
  }
  if (!(*engine::FindService<ResourcesService>()).IsABLoaded(ToString(AssetsBundles::Lines)))
    (*engine::FindService<ResourcesService>()).LoadBundle(ToString(AssetsBundles::Lines));
  engine::Object* line = engine::FindService<ResourcesService>()->GetGameObject(ToString(AssetsBundles::Lines), "Bule");
  line->name = "InputConnect";
  line->GetTransform().SetParent(&Define::Line()->GetTransform(), false);
  _inputLineObj = engine::ObjectRef(line);
  // The renderer is expected on the first child. If there is no child, or it has no LineRenderer,
  // one is added to the root, so the colour and clear calls below have a line to work on.
  if (line->GetTransform().ChildCount() > 0) {
    engine::Object& child = line->GetTransform().GetChild(0)->GetObject();
    _inputLine = child.GetComponent<engine::LineRenderer>();
    // With its collider off, the drag line cannot be hit by the ray tests that look for towers,
    // floor and crossed lines.
    if (auto* box = child.GetComponent<engine::Collider>()) box->SetEnabled(false);
  }
  if (!_inputLine) _inputLine = line->AddComponent<engine::LineRenderer>();
  SetLineColor(*_inputLine, IndicatorServices::PlayerUsingColor);
  ClearLineStrip(*_inputLine);
  // Needs _defaultPos, both rings and the line to be set up already, since it parks the rings
  // there and empties the line.
  HideTouchEffect();
}

void InputController::OnDestroy() { engine::UnbindService(this); }

// Gives null when there is no camera controller, when the ray meets nothing on the Build layer, or
// when the object hit lacks the House tag or a BuildAI.
BuildAI* InputController::CheckTouch() const {
  if (!engine::FindService<CameraController>()) return nullptr;
  CameraRay ray = engine::FindService<CameraController>()->ScreenPointToRay(ScreenPos);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.Origin, ray.Direction, RayLength, engine::LayerMask::GetMask("Build"), hit)) {
    return nullptr;
  }
  engine::Object& object = hit.collider->GetObject();
  return object.tag == HouseTag ? object.GetComponent<BuildAI>() : nullptr;
}

// The origin stands for "no floor point", both without a camera and on a miss; callers get no
// separate failure signal.
glm::vec3 InputController::GetTouchPos() const {
  if (!engine::FindService<CameraController>()) return glm::vec3(0.0f);
  CameraRay ray = engine::FindService<CameraController>()->ScreenPointToRay(ScreenPos);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.Origin, ray.Direction, RayLength, _layerMask, hit)) return glm::vec3(0.0f);
  return hit.point;
}

uint64_t InputController::GetLineObject(const glm::vec3& point, glm::vec3& crossing) {
  glm::vec3 direction = point - _lastPos;
  // A move of 0.3 squares to 0.09 and is raised to MinProbe, 0.5; a move of 3 probes 9 units.
  float squared = glm::dot(direction, direction);
  // The probe reaches the squared distance the finger moved, so a fast swipe probes ahead of it.
  float length = squared > MinProbe ? squared : MinProbe;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(_lastPos, direction, length, _lineLayerMask, hit)) {
    // The start point advances on a miss. After a hit it stays, so the next probe leaves from the
    // same place.
    _lastPos = point;
    return 0;
  }
  crossing = hit.point;
  // The collider normally sits on a child of the line, as in Awake, so the parent's id names the
  // whole line.
  engine::Transform* parent = hit.collider->GetTransform().Parent();
  return parent ? parent->GetObject().Id() : hit.collider->GetObject().Id();
}

void InputController::ShowTouchEffectPos(const glm::vec3& point) {
  if (engine::Object* head = TouchEffectHead.Get()) {
    // The ring keeps its own height, and the resulting _headPos becomes the fixed start of the
    // drag line.
    float y = head->GetTransform().Position().y;
    _headPos = glm::vec3(point.x, y, point.z);
    head->GetTransform().SetPosition(_headPos);
  }
}

// The rings are moved far off the map rather than disabled. Clearing _linkStart is what lets the
// next LinkStart take effect.
void InputController::HideTouchEffect() {
  for (engine::ObjectRef* marker : {&TouchEffectHead, &TouchEffectTail}) {
    if (engine::Object* ring = marker->Get()) ring->GetTransform().SetPosition(_defaultPos);
  }
  if (_inputLine) ClearLineStrip(*_inputLine);
  _linkStart = false;
  if (_actionTypeType != MoveActionType::Null) SetMoveAction(MoveActionType::Null);
}

void InputController::LinkStart(MoveActionType type) {
  // The first mode chosen holds for the whole touch; later calls are ignored until
  // HideTouchEffect.
  if (_linkStart) return;
  _linkStart = true;
  SetMoveAction(type);
}

void InputController::SetMoveAction(MoveActionType type) {
  _actionTypeType = type;
  // House is the one mode with a move handler. In the others TriggerMove does nothing, and swipes
  // go through TouchScreenMove instead.
  if (type == MoveActionType::House) {
    _moveToPos = [this](const glm::vec3& point) { TouchHouseMove(point); };
  } else {
    _moveToPos = nullptr;
  }
}

void InputController::TriggerMove(const glm::vec3& point) {
  if (_moveToPos) _moveToPos(point);
}

void InputController::TouchHouseMove(const glm::vec3& point) {
  glm::vec3 tail(point.x, _effectY, point.z);
  if (engine::Object* ring = TouchEffectTail.Get()) ring->GetTransform().SetPosition(tail);
  // Skips the update when both ends coincide, which would give a line of no length.
  if (tail != _headPos && _inputLine) SetLineStrip(*_inputLine, _headPos, tail);
}

void InputController::TouchScreenMove(const glm::vec3& point) {
  glm::vec3 crossing(0.0f);
  uint64_t hash = GetLineObject(point, crossing);
  if (hash != 0) engine::Service<LineServices>().SliceLineFormHash(hash, crossing);
}

void InputController::ChangeColor(ColorState state) {
  // Relies on _curState matching the colour on the line, which Awake establishes by setting Blue
  // together with PlayerUsingColor.
  if (state == _curState) return;
  if (_inputLine) {
    SetLineColor(*_inputLine,
                 state == ColorState::Blue ? IndicatorServices::PlayerUsingColor : IndicatorServices::WarningColor);
  }
  _curState = state;
}

void InputController::Vibrate() {
  if (engine::Service<BattleHooks>().PlayerData().IsShake()) engine::Service<BattleHooks>().Effects().Vibrate();
}

void BattleTouchArea::TouchAreaBegin(const glm::vec2& screen) {
  engine::Service<ReplayRecorder>().Touch(ReplayInput::Kind::Begin, screen);
  InputController& input = *engine::FindService<InputController>();
  input.ScreenPos = screen;
  sourceBuildAi = nullptr;
  _movePos = input.GetTouchPos() + glm::vec3(0.0f, TouchLift, 0.0f);
  BuildAI* touched = input.CheckTouch();
  // A touch that misses every tower's collider can still pick up a tower near the floor point.
  if (!touched) touched = engine::Service<BuildServices>().GetClosestBuildAi(_movePos);
  if (touched && touched->IsGroup(GroupType::One)) {
    sourceBuildAi = touched;
    engine::Service<BattleHooks>().Sound().PlaySound(TouchSound);
    input.ShowTouchEffectPos(touched->Pos());
    engine::Service<BattleServices>().SetConnectSource(touched);
    _touchStart = true;
    input.LinkStart(MoveActionType::House);
  } else {
    input.LinkStart(MoveActionType::Screen);
    // Starts the probe at this touch, so the first move does not cut lines between the previous
    // swipe and this one.
    input._lastPos = _movePos;
    TrailPos = screen;
  }
}

void BattleTouchArea::TouchAreaMove(const glm::vec2& screen) {
  engine::Service<ReplayRecorder>().Touch(ReplayInput::Kind::Move, screen);
  InputController& input = *engine::FindService<InputController>();
  input.ScreenPos = screen;
  _movePos = input.GetTouchPos() + glm::vec3(0.0f, TouchLift, 0.0f);
  if (!_touchStart) {
    TrailPos = screen;
    input.TouchScreenMove(_movePos);
    return;
  }
  BattleServices& battle = engine::Service<BattleServices>();
  BuildAI* source = battle.ConnectSource;
  BuildAI* hit = input.CheckTouch();
  // A direct hit counts if it is a tower other than the source; otherwise the lookup by floor
  // position decides.
  _target =
      (hit && source && !hit->IsBuildAI(*source)) ? hit : engine::Service<BuildServices>().GetClosestBuildAi(_movePos);
  if (_target) {
    input.TriggerMove(_target->Pos());
    // Snaps to the tower's own position, so the cover check here and the one in TouchAreaEnd test
    // the path to the tower, not to the finger.
    _movePos = _target->Pos();
  } else {
    input.TriggerMove(_movePos);
  }
  // Red is the starting assumption, and it stands when the source cannot take another path.
  ColorState color = ColorState::Red;
  if (source && source->CanAddPath()) {
    glm::vec3 cover = battle.CheckBuildPathCover(_movePos);
    // The path is open when nothing covers it, or when the cover reported is the target itself.
    // Any other obstacle drops the target.
    if (cover == BattleServices::DefaultCover || (_target && cover == _target->Pos())) {
      color = ColorState::Blue;
    } else {
      input.ChangeColor(ColorState::Red);
      _target = nullptr;
      return;
    }
  }
  // A tower the level keeps apart (a wall between) is refused before the finger lets go.
  if (_target && source && !_target->IsBuildAI(*source) && !CheckCanLink(_target->BuildStartData.BuildId)) {
    color = ColorState::Red;
  }
  input.ChangeColor(color);
}

void BattleTouchArea::TouchAreaEnd(const glm::vec2& screen) {
  engine::Service<ReplayRecorder>().Touch(ReplayInput::Kind::End, screen);
  InputController& input = *engine::FindService<InputController>();
  input.ScreenPos = screen;
  BattleServices& battle = engine::Service<BattleServices>();
  // _movePos is still the one from the last begin or move. With a clear path the target is looked
  // up afresh; with a covered one, the target left by the last move stands, which is null if that
  // move found the way blocked.
  if (_touchStart && battle.CheckBuildPathCover(_movePos) == BattleServices::DefaultCover) {
    _target = engine::Service<BuildServices>().GetClosestBuildAi(_movePos);
  }
  if (CanConnect()) {
    if (CheckCanLink(_target->BuildStartData.BuildId)) {
      if (battle.ConnectSource->CanAddPath()) engine::Service<BattleHooks>().Sound().PlaySound(LinkSound);
      battle.SetConnectTarget(_target);
    } else {
      engine::Service<BattleHooks>().Window().ShowToast(WallToastText);
      input.Vibrate();
    }
  } else if (_touchStart) {
    // A failed drag vibrates, but a swipe that began without a source tower ends quietly.
    input.Vibrate();
  }
  _target = nullptr;
  _touchStart = false;
  TrailPos = glm::vec2(-2000.0f, 0.0f);
  // Comes after the link decision, because CanConnect and SetConnectTarget work with the source
  // held by the battle service.
  battle.ResetConnectData();
  input.HideTouchEffect();
}

bool BattleTouchArea::CanConnect() const {
  BuildAI* source = engine::Service<BattleServices>().ConnectSource;
  // The group is tested again at release, as the source tower may have changed sides during the
  // drag.
  return source && source->IsGroup(GroupType::One) && _target && !_target->IsBuildAI(*source);
}

bool BattleTouchArea::CheckCanLink(int id) const { return sourceBuildAi && sourceBuildAi->IsCanLink(id); }

}  // namespace siege
