/*
 * Creates the named container objects on demand and rates the device. Each container accessor
 * keeps its own static reference and leaves the work to Container, while Performance caches what
 * ComputePerformance returns until ResetPerformance sets the level back to -1.
 */
#include "src/base/Define.h"

#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"

namespace siege {

engine::Object* Define::Container(engine::ObjectRef& slot, const char* name, bool keepOnLoad) {
  // The slot is a reference and not a raw pointer, so a destroyed container reads as null and is
  // made anew.
  if (engine::Object* existing = slot.Get()) return existing;
  engine::Object* created = engine::World::Create(name);
  if (keepOnLoad) engine::World::SetDontDestroyOnLoad(created);
  slot = engine::ObjectRef(created);
  return created;
}

// Each expansion has its own static slot; sharing one would make all accessors return the same
// object.
#define SIEGE_CONTAINER(Property, NodeName, Keep) \
  engine::Object* Define::Property() {            \
    static engine::ObjectRef slot;                \
    return Container(slot, NodeName, Keep);       \
  }

SIEGE_CONTAINER(Root, "[Root]", true)
SIEGE_CONTAINER(Role, "[Role]", true)
SIEGE_CONTAINER(SkinEntity, "[SkinEntity]", true)
SIEGE_CONTAINER(DropEquip, "[DropEquip]", true)
SIEGE_CONTAINER(Sound, "[Sound]", true)
SIEGE_CONTAINER(Effect, "[Effect]", true)
SIEGE_CONTAINER(UiRecycle, "[UIRecycle]", true)
SIEGE_CONTAINER(Maps, "[Maps]", true)
SIEGE_CONTAINER(Line, "[Line]", true)
SIEGE_CONTAINER(Barrier, "[Barrier]", false)

#undef SIEGE_CONTAINER

int Define::ComputePerformance(bool isAndroid, int processorFrequencyMHz, int systemMemoryMB) {
  if (isAndroid) {
    if (processorFrequencyMHz > 2500 && systemMemoryMB > 4000) return 3;
    // The memory limit includes 4000 here but not above, so 2600 MHz with exactly 4000 MB gives 2.
    if (processorFrequencyMHz > 2200 && systemMemoryMB >= 4000) return 2;
    return 1;
  }
  return systemMemoryMB < 3000 ? 2 : 3;
}

int Define::Performance() {
  if (performanceLevel < 0) {
    performanceLevel = ComputePerformance(IsAndroid, engine::DeviceInfo::ProcessorFrequencyMHz(),
                                          engine::DeviceInfo::SystemMemoryMB());
  }
  return performanceLevel;
}

void Define::ResetPerformance() { performanceLevel = -1; }

}  // namespace siege
