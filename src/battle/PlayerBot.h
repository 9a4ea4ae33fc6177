// PlayerBot: plays side One with the opponents' decision code and a strong
// preset, acting only through the battle window's touch handlers: a drag from
// the source tower's screen point to the target's, and a swipe across a line
// to withdraw. Ticks with the opponents while the battle is not paused.
#pragma once

#include "engine/core/Component.h"
#include "src/battle/InputController.h"
#include "src/battle/PlayerAI.h"
#include "src/battle/PlayerBotMemory.h"

#include <array>
#include <memory>
#include <optional>

namespace siege {

class PlayerBot : public engine::Component, private PlayerAI::Actions {
public:
  // Preset that stands for the bot's own strong setting (GameAILevelConfig.PlayerBotAiData).
  static constexpr int StrongSetting = -1;
  // The preset the bot plays with, an index into GameAILevelConfig.PlayerAiDatas, or StrongSetting.
  int Preset = StrongSetting;
  // Drags and swipes made.
  int Drags = 0;
  int Swipes = 0;

  // Starts following the running battle's side One.
  void Begin();
  void End();
  void Update(float dt) override;

  BattleTouchArea Touch;

  // A swipe crosses the line this far to each side (less where the room is short).
  static constexpr float SwipeHalfWidth = 1.5f;
  // Room a swipe keeps from the line's ends and from the player's other lines.
  static constexpr float SwipeMargin = 0.1f;

  // The world points a finger passes, in order, to link `from` to `target` and to withdraw that
  // link (none when no spot of the line can be cut without touching a tower or another line).
  using Gesture = std::array<glm::vec3, 3>;
  // Decisions for side One with opponent preset `preset` (clamped to the presets there are) or the strong
  // setting, acted out by `actions`.
  static std::unique_ptr<PlayerAI> MakeBrain(int preset, PlayerAI::Actions& actions);
  static Gesture LinkGesture(const BuildAI& from, const BuildAI& target);
  static std::optional<Gesture> WithdrawGesture(const BuildAI& from, const BuildAI& target);

private:
  bool Link(BuildAI* from, BuildAI* target) override;
  void Withdraw(BuildAI* from, BuildAI* target) override;
  glm::vec2 Screen(const glm::vec3& world) const;
  void Play(const Gesture& gesture);

  std::unique_ptr<PlayerAI> brain;
  PlayerBotMemory memory;
  float gathered = 0.0f;
};

}  // namespace siege
