// CameraController: the one camera of the game. It moves between the views
// of the tuning presets by tweened transitions, starts the level on the first
// frame of a flight into the battle and releases the battle when it arrives,
// and drives the scene's engine::Camera on the same object, whose projection
// it uses for touches and the bot, so what they aim at is what is drawn.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "src/base/BattleTypes.h"
#include "src/battle/GameConfigTypes.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class Camera;
}

namespace siege {

struct CameraRay {
  glm::vec3 Origin{0.0f};
  glm::vec3 Direction{0.0f, 0.0f, 1.0f};
};

class CameraController : public engine::Component {
public:
  static constexpr float ScreenWidth = 450.0f;
  static constexpr float ScreenHeight = 975.0f;
  static constexpr float SetRatioValue = 0.46182266f;
  static constexpr float TimerDelay = 0.001f;
  static constexpr float DefaultChangeTime = 1.0f;

  engine::ObjectRef ShowObj;
  CameraType MyCameraType = CameraType::Main;
  CameraType OldCameraType = CameraType::Main;
  CameraType FVCamera = CameraType::BattleModel_1;
  CameraMeg nowCameraMeg;
  glm::vec3 PosTarget{0.0f};
  glm::vec3 AngleTarget{0.0f};
  float nowFieldOfView = 60.0f;
  // The battle's field of view; the window manager sets it from the tuning when it starts, which may
  // be before this controller exists.
  static inline float CurCameraFieldView = 50.0f;
  // The view of the camera button: straight down on the board.
  static constexpr glm::vec3 StraightDownAngles{90.0f, 0.0f, 0.0f};
  bool onChange = false;
  bool MovingPos = false;
  bool MovingAngle = false;
  glm::vec2 timer{0.0f, TimerDelay};
  bool usePlayGame = false;
  float setRatio = SetRatioValue;
  float oneH = 0.0f;
  float targetY = 0.0f;
  engine::Event<CameraType> AcTimeOver;
  engine::Event<CameraType> AcMoveOver;

  // Copied onto the scene camera every frame.
  float FieldOfView = 60.0f;
  float ShadowDistance = 50.0f;
  // The view blend between the two battle views; also the global shader value the map's materials read.
  static inline float VertexPosOffset = 0.0f;
  static constexpr const char* VertexPosOffsetName = "_VertexPosOffset";
  static void SetVertexPosOffset(float value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate(float dt) override;

  bool SetCamera(CameraType target);
  void OnTimeOver(CameraType type);
  void MoveOver(CameraType type);

  // Pixels from the top-left of the game area; z is the depth along the view.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  CameraRay ScreenPointToRay(const glm::vec2& screen) const;
  // The scene camera this controller drives.
  engine::Camera& SceneCamera() const;

  // Where the battle camera stands, turned by `angles`, to frame the current level's towers on this
  // screen; none when the level has no towers.
  std::optional<glm::vec3> FramedPosition(const glm::vec3& angles) const;

  // The camera object, made on first use (the scene's camera in the window build).
  static CameraController& Ensure();

private:
  // FramedPosition when a window draws the battle; none headless.
  std::optional<glm::vec3> ScreenFramed(const glm::vec3& angles) const;
  void SyncCamera();
  void PlayGame();
  void DoFirstGame(CameraType type);
  void DoUnitMeg(CameraType type);
  engine::Camera* sceneCamera = nullptr;
};

}  // namespace siege
