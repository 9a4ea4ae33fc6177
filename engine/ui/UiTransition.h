// UiTransition: a named, keyframed animation of a component's children (or of
// the component itself), declared in the layout. It plays forwards or in
// reverse, loops a number of times, reports its end, and takes named
// parameters that replace keyframe values before a play ("StartPos1").
// The UI system advances every playing transition once a frame.
#pragma once

#include "engine/core/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class UiComponent;
class UiNode;

enum class UiTransitionProperty { XY, Size, Scale, Alpha, Rotation, Visible, Color, Pivot };

// One segment: from `From` at `Time` to `To` at `Time + Duration` (a zero duration sets `From`).
struct UiTransitionItem {
  std::string Target;  // a child path of the owner; empty for the owner itself
  UiTransitionProperty Property = UiTransitionProperty::XY;
  float Time = 0.0f;
  float Duration = 0.0f;
  Ease EaseType = Ease::Linear;
  std::vector<float> From;
  std::vector<float> To;
  std::string Label;     // names From for SetValue
  std::string EndLabel;  // names To for SetValue
};

class UiTransition {
public:
  static constexpr int LoopForever = -1;

  UiTransition(UiComponent& owner, std::string name);
  ~UiTransition();
  UiTransition(const UiTransition&) = delete;
  UiTransition& operator=(const UiTransition&) = delete;

  const std::string& Name() const { return name; }
  UiComponent& Owner() const { return *owner; }

  std::vector<UiTransitionItem> items;
  // Windows animate while the game is paused, so transitions run on real time unless told otherwise.
  bool ignoreTimeScale = true;

  void Play(std::function<void()> onComplete = nullptr) { Play(1, 0.0f, std::move(onComplete)); }
  // times: loop count (LoopForever for endless); onComplete runs after the last loop.
  void Play(int times, float delay, std::function<void()> onComplete);
  void PlayReverse(std::function<void()> onComplete = nullptr) { PlayReverse(1, 0.0f, std::move(onComplete)); }
  void PlayReverse(int times, float delay, std::function<void()> onComplete);
  // setToComplete jumps to the end state; processCallback runs the completion callback.
  void Stop(bool setToComplete = true, bool processCallback = false);
  bool Playing() const { return playing; }
  float TotalDuration() const;

  // Replaces the values of the keyframe labelled `label`; false when no keyframe has it.
  bool SetValue(const std::string& label, const std::vector<float>& values);

  // Advances by dt seconds; called through AdvanceAll.
  void Advance(float dt);
  // Advances every playing transition with the clock it follows.
  static void AdvanceAll(float scaledDt, float unscaledDt);

private:
  void Start(bool reverse, int times, float delay, std::function<void()> onComplete);
  void ApplyAt(float localTime);
  void ApplyItem(const UiTransitionItem& item, float progress);
  UiNode* TargetOf(const UiTransitionItem& item) const;
  void Register();
  void Unregister();

  UiComponent* owner;
  std::string name;
  bool playing = false;
  bool reversed = false;
  int loopsLeft = 0;
  float delayLeft = 0.0f;
  float elapsed = 0.0f;
  std::function<void()> completed;
  bool registered = false;
};

}  // namespace engine
