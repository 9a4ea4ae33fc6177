// AnimationCurve: Hermite keyframes with in and out tangents, evaluated at a
// time; outside the keys the first or last value holds. Used for tween eases
// and designer curves in tuning data.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  bool Empty() const { return keys.empty(); }

private:
  std::vector<Keyframe> keys;  // sorted by time
};

}  // namespace engine
