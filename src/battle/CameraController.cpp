/*
 * Flies the camera between views and hands the battle over around each flight. SetCamera picks the
 * targets for a view and starts a tween that writes the pose on every step, while onChange blocks
 * further requests. LateUpdate then raises AcTimeOver once early in the flight and AcMoveOver once
 * after the tween has completed. PlayGame starts the level paused on the first event, and MoveOver
 * lifts that pause on the second. FVCamera remembers which of the two battle views was used last,
 * so the next flight into battle can end in it.
 */
#include "src/battle/CameraController.h"

#include "engine/render/ShaderProperties.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "src/base/CustomEventType.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleFraming.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildServices.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LevelServices.h"
#include "src/battle/MenuLogo.h"

#include <algorithm>
#include <memory>

namespace siege {
namespace {
// The top view sits half a cell further on maps with an even number of rows.
constexpr float EvenRowShift = 0.5f;
constexpr int FirstGameArriveCode = 2;
constexpr const char* MainCameraTag = "MainCamera";
constexpr const char* MenuSceneryMesh = "MenuScenery";
// The castle hill stands beyond the battle grid, its lawn just under the map's ground.
constexpr glm::vec3 MenuSceneryPos{3.5f, -0.1f, 12.0f};

// The main menu's scenery and logo, shown in the menu and hidden in battle.
engine::Object* CreateMenuScenery() {
  engine::Object* scenery = engine::World::Create("MenuScenery");
  engine::World::SetDontDestroyOnLoad(scenery);
  scenery->GetTransform().SetPosition(MenuSceneryPos);
  auto* renderer = scenery->AddComponent<engine::MeshRenderer>();
  renderer->mesh = engine::MeshLibrary::Instance().Get(MenuSceneryMesh);
  renderer->SetSharedMaterial(std::make_shared<engine::Material>("Lit", MenuSceneryMesh));
  MenuLogo::Create(*scenery);
  return scenery;
}

// The factor is not clamped, so a curve that rises above 1 carries the value past its target: from
// 0 to 10 with t = 1.1 gives 11.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
}  // namespace

// Awake binds the new controller as a service, which is how later calls find it instead of making
// a second one.
CameraController& CameraController::Ensure() {
  if (CameraController* live = engine::FindService<CameraController>()) return *live;
  engine::Object* object = engine::World::Create("CameraController");
  engine::World::SetDontDestroyOnLoad(object);
  return *object->AddComponent<CameraController>();
}

void CameraController::Awake() {
  engine::BindService(this);
  GetObject().tag = MainCameraTag;
  sceneCamera = GetObject().GetComponent<engine::Camera>();
  // A camera already on the object is reused, so the object keeps a single one.
  if (!sceneCamera) sceneCamera = GetObject().AddComponent<engine::Camera>();
  if (!ShowObj.Get()) ShowObj = engine::ObjectRef(CreateMenuScenery());
  AcTimeOver += engine::Delegate<void(CameraType)>(this, &CameraController::OnTimeOver);
  AcMoveOver += engine::Delegate<void(CameraType)>(this, &CameraController::MoveOver);
  if (engine::Object* show = ShowObj.Get()) show->SetActive(true);
  // The delay in y is one millisecond, so a normal frame of 0.016 s passes it at once and
  // AcTimeOver fires in the flight's first LateUpdate.
  timer = glm::vec2(0.0f, TimerDelay);
  FVCamera = CameraType::BattleModel_1;
}

void CameraController::OnDestroy() {
  engine::UnbindService(this);
  // The tween's callbacks hold a raw pointer to this controller, so they must not outlive it.
  engine::Tween::Kill(this);
}

void CameraController::Start() {
  FVCamera = CameraType::BattleModel_1;
  setRatio = SetRatioValue;
  GameConfigService& config = engine::Service<GameConfigService>();
  float y = config.GetCameraMeg(CameraType::SkinShop).Pos.y;
  oneH = y / setRatio;
  // Scales the shop's height by how far the fixed screen ratio lies from setRatio. 450 / 975 is
  // about 0.46154 against 0.46182, so a preset height of 10 becomes about 10.006.
  targetY = y - oneH * (ScreenWidth / ScreenHeight - setRatio);
  IGuideView& guide = engine::Service<BattleHooks>().Guide();
  // The guide handlers are added only for guides still open at this point, and they act only when
  // the arriving view is Battle itself.
  if (!guide.IsGuideOver(GuideType::FirstGame)) {
    AcMoveOver += engine::Delegate<void(CameraType)>(this, &CameraController::DoFirstGame);
  }
  if (!guide.IsGuideOver(GuideType::UnitMeg)) {
    AcMoveOver += engine::Delegate<void(CameraType)>(this, &CameraController::DoUnitMeg);
  }
  CameraMeg main = config.GetCameraMeg(CameraType::Main);
  if (engine::Object* show = ShowObj.Get()) {
    if (auto* logo = show->GetComponentInChildren<MenuLogo>()) logo->PlaceFor(main);
  }
  // A flight asked for in the frame this controller was made (a bot starts at once) owns the pose and the map.
  if (!onChange) {
    GetTransform().SetPosition(main.Pos);
    GetTransform().SetEulerAngles(main.Angle);
    FieldOfView = main.FieldOfView;
    ShadowDistance = static_cast<float>(main.ShadowDistance);
    engine::Service<BuildServices>().MapMoveUp(true);
    // 0 is the value at which a flight to BattleModel_1 ends, matching the FVCamera set above.
    SetVertexPosOffset(0.0f);
  }
  // Gives the scene camera its field of view now, without waiting for the first LateUpdate.
  SyncCamera();
}

engine::Camera& CameraController::SceneCamera() const { return *sceneCamera; }

void CameraController::SyncCamera() { sceneCamera->fieldOfView = FieldOfView; }

// Member and shader global are written together so that they stay equal; change the offset through
// here only.
void CameraController::SetVertexPosOffset(float value) {
  VertexPosOffset = value;
  engine::ShaderProperties::SetGlobalFloat(VertexPosOffsetName, value);
}

// Returns false and changes nothing while a flight is running. Otherwise it sets the targets for
// the view, starts the tween and returns true; arrival is reported later through AcMoveOver.
bool CameraController::SetCamera(CameraType target) {
  if (onChange) return false;
  // The view being left later selects the flight's duration from the preset's ChangeTime.
  OldCameraType = MyCameraType;
  MyCameraType = target;
  BattleServices& battle = engine::Service<BattleServices>();
  battle.CurGameType = GameType::N;
  GameConfigService& config = engine::Service<GameConfigService>();
  CameraMeg preset = config.GetCameraMeg(target);
  switch (target) {
    case CameraType::Main:
      engine::Service<BuildServices>().MapMoveUp(true);
      PosTarget = preset.Pos;
      AngleTarget = preset.Angle;
      nowFieldOfView = preset.FieldOfView;
      engine::Service<BattleHooks>().Skins().ShowRole(true);
      if (engine::Object* show = ShowObj.Get()) show->SetActive(true);
      break;
    case CameraType::Battle: {
      battle.SetShowBtn_Pause(false);
      engine::Service<BuildServices>().MapMoveUp(false);
      const CameraSaveData& record = engine::Service<LevelServices>().CurLevelConfig().CameraSaveData;
      // Without a framed position, which happens headless or when the level has no towers, the
      // position stored in the level is used.
      PosTarget = ScreenFramed(record.Rotation).value_or(record.Position);
      AngleTarget = record.Rotation;
      engine::Service<BattleHooks>().Skins().ShowRole(false);
      if (engine::Object* show = ShowObj.Get()) show->SetActive(false);
      nowFieldOfView = CurCameraFieldView;
      // If the top view was used last, the flight goes straight there. The nested call is accepted
      // because onChange is still false, and it starts the only tween. By then MyCameraType is
      // Battle, so the duration is looked up under Battle and not under the view the player came
      // from.
      if (FVCamera == CameraType::BattleModel_0) {
        usePlayGame = true;
        // Set at once because the tween leaves the field of view alone on flights to
        // BattleModel_0.
        FieldOfView = nowFieldOfView;
        return SetCamera(CameraType::BattleModel_0);
      }
      break;
    }
    case CameraType::SkinShop:
      EventServices::Broadcast<bool>(CustomEventType::IsShowLogo, false);
      // The height is the one worked out in Start, not the preset's own.
      PosTarget = glm::vec3(0.0f, targetY, preset.Pos.z);
      AngleTarget = preset.Angle;
      nowFieldOfView = preset.FieldOfView;
      break;
    case CameraType::BattleModel_0: {
      FVCamera = CameraType::BattleModel_0;
      // On the way in from outside the battle, the curves, times and shadow distance come from a
      // separate preset; switching views during a battle keeps the BattleModel_0 one.
      if (usePlayGame) preset = config.GetCameraMeg(CameraType::MainToBattleModel_0);
      const MapPlaneData& map = engine::Service<LevelServices>().CurLevelConfig().MyMapPlaneData;
      // Middle of the map along z, used when no framed position exists. With the map at z = 0, 9
      // rows give 4.5, and 10 rows give 5 plus the half-cell shift, 5.5. In that case x and y stay
      // as the previous target left them.
      float z = (map.MapPos + map.MapPosAmend).z + static_cast<float>(map.MapSize.y) * 0.5f;
      if (map.MapSize.y % 2 == 0) z += EvenRowShift;
      PosTarget = ScreenFramed(StraightDownAngles).value_or(glm::vec3(PosTarget.x, PosTarget.y, z));
      AngleTarget = StraightDownAngles;
      break;
    }
    case CameraType::BattleModel_1: {
      FVCamera = CameraType::BattleModel_1;
      const CameraSaveData& record = engine::Service<LevelServices>().CurLevelConfig().CameraSaveData;
      PosTarget = ScreenFramed(record.Rotation).value_or(record.Position);
      AngleTarget = record.Rotation;
      break;
    }
    // Serves above as a preset key; as a requested view it keeps the previous position and angle
    // targets.
    case CameraType::MainToBattleModel_0: break;
  }
  // Kept in a member because the tween reads it on each step, long after the local preset is gone.
  nowCameraMeg = preset;
  onChange = true;
  timer.x = 0.0f;
  // Both flags stay set until the tween completes, and LateUpdate does not end the flight before
  // that.
  MovingPos = MovingAngle = true;
  engine::Tween::Kill(this);

  // The start values are captured by copy, so each step blends from the same fixed pose and not
  // from the one the last step wrote.
  glm::vec3 startPos = GetTransform().Position();
  glm::vec3 startAngles = GetTransform().EulerAngles();
  float startFov = FieldOfView;
  float startShadow = ShadowDistance;
  auto time = nowCameraMeg.ChangeTime.find(OldCameraType);
  float duration = time == nowCameraMeg.ChangeTime.end() ? DefaultChangeTime : time->second;
  engine::Tween::To(
      0.0f, 1.0f, duration,
      [this, startPos, startAngles, startFov, startShadow](float v) {
        const CameraMeg& meg = nowCameraMeg;
        float d = meg.DefaultAnimationCurve.Evaluate(v);
        GetTransform().SetPosition(Lerp(startPos, PosTarget, meg.MyPos ? meg.PosAnimationCurve.Evaluate(v) : d));
        // Angles blend per axis as plain numbers, without wrapping: a start of 350 and a target of
        // 10 would pass through 180.
        GetTransform().SetEulerAngles(Lerp(startAngles, AngleTarget, meg.MyRote ? meg.RoteAnimaCur.Evaluate(v) : d));
        // The two battle views run the offset in opposite directions, 1 to 0 and 0 to 1, using the
        // raw tween value and no curve. They leave the field of view as it is; the other views
        // blend it and leave the offset alone.
        if (MyCameraType == CameraType::BattleModel_1) {
          SetVertexPosOffset(1.0f - v);
        } else if (MyCameraType == CameraType::BattleModel_0) {
          SetVertexPosOffset(v);
        } else {
          float f = meg.MyDistance ? meg.DistanceAnimationCurve.Evaluate(v) : d;
          FieldOfView = startFov + (nowFieldOfView - startFov) * f;
        }
        ShadowDistance = startShadow + (static_cast<float>(meg.ShadowDistance) - startShadow) * v;
      })
      .SetTarget(this)
      .OnComplete([this] { MovingPos = MovingAngle = false; });
  return true;
}

void CameraController::LateUpdate(float dt) {
  SyncCamera();
  if (!onChange) return;
  // The timer crosses its limit once per flight, since only SetCamera sets it back to 0 for the
  // next one.
  if (timer.x < timer.y) {
    timer.x += dt;
    if (timer.x >= timer.y) AcTimeOver(MyCameraType);
  }
  if (!MovingPos && !MovingAngle && timer.x >= timer.y) {
    // Cleared before the event so that a handler may call SetCamera and have it accepted.
    onChange = false;
    AcMoveOver(MyCameraType);
  }
}

void CameraController::OnTimeOver(CameraType type) {
  // usePlayGame tells a flight that enters the battle in the top view from a mere change of view
  // during it, which must not start the level again.
  if (type == CameraType::Battle || (type == CameraType::BattleModel_0 && usePlayGame)) PlayGame();
}

void CameraController::PlayGame() {
  engine::Service<LevelServices>().DoStartLevel(false);
  engine::Service<BattleHooks>().Window().OpenPanelBattle();
  // The battle is held under the camera's own pause code, the same code MoveOver releases on
  // arrival.
  engine::Service<BattleServices>().GamePause(true, BattleServices::CameraPauseCode);
}

void CameraController::MoveOver(CameraType type) {
  BattleServices& battle = engine::Service<BattleServices>();
  if (type == CameraType::Battle || (type == CameraType::BattleModel_0 && usePlayGame)) {
    battle.GamePause(false, BattleServices::CameraPauseCode);
    battle.SetShowBtn_Pause(true);
    // Cleared only on arrival, because OnTimeOver and the test above still need it during the
    // flight.
    if (type == CameraType::BattleModel_0) usePlayGame = false;
  } else if (type == CameraType::Main) {
    engine::Service<BattleHooks>().Window().OpenPanelMain();
  }
}

void CameraController::DoFirstGame(CameraType type) {
  if (type == CameraType::Battle)
    engine::Service<BattleHooks>().Guide().DoGuide(GuideType::FirstGame, FirstGameArriveCode);
}

void CameraController::DoUnitMeg(CameraType type) {
  if (type == CameraType::Battle) engine::Service<BattleHooks>().Guide().StartGuide(GuideType::UnitMeg);
}

std::optional<glm::vec3> CameraController::FramedPosition(const glm::vec3& angles) const {
  // At least one pixel each way, so a window of zero size never passes a zero to the framing.
  const glm::vec2 screen(static_cast<float>(std::max(1, engine::Screen::Width())),
                         static_cast<float>(std::max(1, engine::Screen::Height())));
  // Uses the battle's field of view and not the current one, which may still be that of the menu
  // or halfway through a blend.
  return BattleFraming::Place(engine::Service<LevelServices>().CurLevelConfig(), angles, CurCameraFieldView, screen);
}

std::optional<glm::vec3> CameraController::ScreenFramed(const glm::vec3& angles) const {
  // Headless there is no screen to frame: the level's own pose keeps the bots' seeded results.
  if (!engine::RenderSystem::Attached()) return std::nullopt;
  return FramedPosition(angles);
}

glm::vec3 CameraController::WorldToScreenPoint(const glm::vec3& world) const {
  // The tween may have changed FieldOfView since the last LateUpdate, so the camera is brought up
  // to date before projecting.
  sceneCamera->fieldOfView = FieldOfView;
  const glm::vec3 screen = sceneCamera->WorldToScreenPoint(world);
  // Points behind the eye have no place on the screen.
  if (screen.z <= 0.0f) return glm::vec3(-1.0f, -1.0f, screen.z);
  return screen;
}

CameraRay CameraController::ScreenPointToRay(const glm::vec2& screen) const {
  // Synced first for the same reason as in WorldToScreenPoint, so both directions use one
  // projection.
  sceneCamera->fieldOfView = FieldOfView;
  const engine::Ray ray = sceneCamera->ScreenPointToRay(screen);
  return {ray.origin, ray.direction};
}

}  // namespace siege
