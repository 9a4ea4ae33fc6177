// InputController: the player's hand on the map: ray tests from the camera
// through the finger, the drag line and its two ring markers, the swipe probe
// that finds crossed lines, and vibration. A component on the root object;
// the battle window's touch handlers (BattleTouchArea) drive it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/base/BattleTypes.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class LineRenderer;
}

namespace siege {

class BuildAI;

// The two drag-line colours.
struct IndicatorServices {
  static constexpr glm::vec4 PlayerUsingColor{0.0f, 0.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 WarningColor{1.0f, 0.0f, 0.0f, 1.0f};
};

class InputController : public engine::Component {
public:
  static constexpr float RayLength = 100.0f;
  static constexpr float MinProbe = 0.5f;

  uint32_t _layerMask = 0;
  uint32_t _lineLayerMask = 0;
  engine::ObjectRef TouchEffectHead;
  engine::ObjectRef TouchEffectTail;
  engine::ObjectRef _inputLineObj;
  engine::LineRenderer* _inputLine = nullptr;
  glm::vec3 _defaultPos{2000.0f, 0.1f, 0.0f};
  MoveActionType _actionTypeType = MoveActionType::Null;
  ColorState _curState = ColorState::Blue;
  glm::vec3 _lastPos{0.0f};
  std::function<void(const glm::vec3&)> _moveToPos;
  bool _linkStart = false;
  float _effectY = 0.1f;
  glm::vec3 _headPos{0.0f};
  // The finger's screen position, set by the touch handlers before the ray tests.
  glm::vec2 ScreenPos{0.0f};

  void Awake() override;
  void OnDestroy() override;

  BuildAI* CheckTouch() const;
  glm::vec3 GetTouchPos() const;
  // The line root crossed since the last probe (0 when none) and the crossing point.
  uint64_t GetLineObject(const glm::vec3& point, glm::vec3& crossing);
  void ShowTouchEffectPos(const glm::vec3& point);
  void HideTouchEffect();
  void LinkStart(MoveActionType type);
  void TriggerMove(const glm::vec3& point);
  void TouchScreenMove(const glm::vec3& point);
  void ChangeColor(ColorState state);
  void Vibrate();

  static InputController& Ensure(engine::Object& root);

private:
  void SetMoveAction(MoveActionType type);
  void TouchHouseMove(const glm::vec3& point);
};

// The battle window's full-screen touch area: begin, move and end of a touch.
class BattleTouchArea {
public:
  glm::vec3 _movePos{0.0f};
  bool _touchStart = false;
  BuildAI* _target = nullptr;
  BuildAI* sourceBuildAi = nullptr;
  glm::vec2 TrailPos{-2000.0f, 0.0f};

  void TouchAreaBegin(const glm::vec2& screen);
  void TouchAreaMove(const glm::vec2& screen);
  void TouchAreaEnd(const glm::vec2& screen);
  bool CanConnect() const;
  bool CheckCanLink(int id) const;

  static constexpr float TouchLift = 0.1f;
  static constexpr int TouchSound = 10010;
  // "A wall blocks this way!": a drag released on a tower the level keeps apart from the source.
  static constexpr int WallToastText = 100410;
  static constexpr int LinkSound = 10012;
};

}  // namespace siege
