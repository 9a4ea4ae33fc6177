// CustomEffect: one effect shown by ParticleService: the pooled object, the
// first particle system in it (which decides when the effect is over), the
// looping flag and the names of the quality-tier children.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

#include <array>
#include <string>

namespace siege {

class CustomEffect {
public:
  static inline const std::array<std::string, 3> partNames = {"Low", "Middle", "High"};

  CustomEffect(engine::Object* effectObject, bool isLoop);

  engine::ObjectRef EffectObject;
  engine::ParticleSystem* ParticleSystem = nullptr;
  bool isLoop = false;

  // Shows tier child i (1 "Low", 2 "Middle", 3 "High") exactly when level >= i.
  static void ApplyQuality(engine::Object& effect, int level);
  // Not looping, its particle system stopped, and its object still active.
  bool IsFinished() const;
  // Stops the particles and hands the object back to its pool.
  void Recycle();
};

}  // namespace siege
