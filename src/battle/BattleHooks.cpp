/*
 * Steps the current world directly, the default way to run a frame.
 */
#include "src/battle/BattleHooks.h"

#include "engine/core/World.h"

namespace siege {

void IFrameRunner::RunFrame(float step) { engine::World::Current().Frame(step, false); }

}  // namespace siege
