// Com_BuildMegView: the Battle package's widget above every tower, built for the
// item "ui://okihefj8x1ut2": the tower's number ("m" at the maximum), up to
// three exit dots coloured by their state and a special tower's badge. The battle's Com_BuildMeg holds the
// tower's figures; this view shows them.
#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiText.h"

#include <array>
#include <memory>

namespace siege {

// What the widget reads of its tower.
class IBuildMegSource {
public:
  virtual ~IBuildMegSource() = default;
  virtual int Number() const = 0;
  virtual int MaxNumber() const = 0;
  virtual int GainType() const = 0;            // TowerGainType: Normal 0, Attack 1, Defence 2
  virtual int MaxExit() const = 0;             // exits the number reaches
  virtual int ExitState(int index) const = 0;  // 0 locked, 1 free, 2 in use
  virtual engine::UiColor SideColor() const = 0;
};

class Com_BuildMegView : public engine::UiComponent {
public:
  static constexpr int DotCount = 3;
  static constexpr int FreeExit = 1;
  static constexpr float VertexTransDelay = 5.0f;
  static constexpr const char* MaxText = "m";
  static constexpr int AttackTower = 1;
  static constexpr int DefenceTower = 2;

  const IBuildMegSource* myBuildAI = nullptr;
  engine::UiText* TextMeg = nullptr;
  engine::UiController* DotState = nullptr;
  engine::UiController* ShowDot = nullptr;
  // The attack tower's sword and the defence tower's shield beside the number, as the help pages show them.
  engine::UiNode* Badge_Attack = nullptr;
  engine::UiNode* Badge_Defence = nullptr;
  std::array<engine::UiComponent*, DotCount> allDot{};
  std::array<engine::UiLoader*, DotCount> allLoader{};
  // Set when the 5-second countdown after InitData ends: the widget's shader may bend its vertices.
  bool vertexTransOn = false;

  void OnConstructed() override;
  void InitData(const IBuildMegSource& tower);
  void SetData(const IBuildMegSource& tower);
  void SyncNumber();
  void SyncExitNumber();
  void SyncExitState(int index);
  void SetShowDot(bool show);
};

}  // namespace siege
