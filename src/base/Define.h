// Define: the build's fixed flags, the device performance level (1-3) and the
// named scene containers that pooled and loaded objects are parked under.
// Containers are made on first use and remade if the scene lost them.
#pragma once

#include "engine/core/Object.h"

#include <string>

namespace siege {

class Define {
public:
  // This is the desktop build: no phone platform flags are set.
  static constexpr bool IsEditorMode = false;
  static constexpr bool IsAndroid = false;
  static constexpr bool IsIOS = false;
  static constexpr bool IsDevelopmentBuild = false;
  static constexpr bool IsUsingIDFA = false;

  static engine::Object* Root();
  static engine::Object* Role();
  static engine::Object* SkinEntity();
  static engine::Object* DropEquip();
  static engine::Object* Sound();
  static engine::Object* Effect();
  static engine::Object* UiRecycle();
  static engine::Object* Maps();
  static engine::Object* Line();
  static engine::Object* Barrier();

  // 1, 2 or 3; computed once from the device and cached.
  static int Performance();
  // Thresholds as a pure function so the rules can be checked for any device.
  static int ComputePerformance(bool isAndroid, int processorFrequencyMHz, int systemMemoryMB);
  // Forgets the cached level. A test facility.
  static void ResetPerformance();

private:
  static engine::Object* Container(engine::ObjectRef& slot, const char* name, bool keepOnLoad);
  static inline int performanceLevel = -1;
};

}  // namespace siege
