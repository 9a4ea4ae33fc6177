#include "src/shell/BotFrames.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BattleHooks.h"

#include <memory>

namespace siege {
namespace {
class LoopFrames : public IFrameRunner {
public:
  explicit LoopFrames(GameLoop& gameLoop) : loop(gameLoop) {}

  // A bot's frames are not drawn: a window stays responsive, and the run stays as fast as headless.
  void RunFrame(float step) override {
    if (!loop.RunFrame(step, false, false)) throw BotRunStopped();
  }

private:
  GameLoop& loop;
};
}  // namespace

BotFrames::BotFrames(engine::Platform& platform, const LaunchOptions& options) : loop(platform, options) {
  engine::Service<BattleHooks>().SetFrames(std::make_shared<LoopFrames>(loop));
}

BotFrames::~BotFrames() { engine::Service<BattleHooks>().SetFrames(nullptr); }

}  // namespace siege
