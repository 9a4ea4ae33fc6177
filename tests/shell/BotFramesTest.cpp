// Bots play through the game's own loop: every frame of an --autoplay run
// polls the platform as a player's game does, and a quit request (a closed
// window, Ctrl-C) ends the run with its own exit code, the save written,
// instead of a table of levels that were never played.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/HeadlessPlatform.h"
#include "src/player/DataSaveHelper.h"
#include "src/shell/GameLauncher.h"

#include <cstdint>
#include <filesystem>

namespace siege::test {
namespace {

class CountingPlatform : public engine::HeadlessPlatform {
public:
  void PollEvents() override {
    HeadlessPlatform::PollEvents();
    ++polls;
    if (quitAtPoll > 0 && polls == quitAtPoll) RequestQuit();
  }

  int64_t polls = 0;
  int64_t quitAtPoll = 0;
};

class BotFramesTest : public GameTest {
protected:
  int Autoplay(CountingPlatform& platform, int from, int to) {
    LaunchOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.LevelFrom = from;
    options.LevelTo = to;
    return GameLauncher::Run(Context(), platform, options);
  }
};

TEST_F(BotFramesTest, EveryFrameOfAnAutoplayRunPollsThePlatform) {
  CountingPlatform platform;
  ASSERT_EQ(Autoplay(platform, 10001, 10001), 0);
  EXPECT_GT(engine::Time::frameCount, 600);
  // Start-up, the battle, the way back to the menu and the analytics delivery: not one frame beside the loop.
  EXPECT_EQ(platform.polls, engine::Time::frameCount);
}

TEST_F(BotFramesTest, AQuitRequestEndsAnAutoplayRunMidBattle) {
  CountingPlatform platform;
  // Ten seconds of game time: start-up is over and the first battle is under way.
  platform.quitAtPoll = 600;
  EXPECT_EQ(Autoplay(platform, 10001, 10003), GameLauncher::StoppedCode);
  // The frame of the poll that saw the request never ran, and no frame after it.
  EXPECT_EQ(engine::Time::frameCount, platform.quitAtPoll - 1);
  EXPECT_EQ(platform.polls, platform.quitAtPoll);
  // The game ended as any other: its save is on disk.
  EXPECT_TRUE(std::filesystem::exists(DataSaveHelper::SaveFilePath()));
}

}  // namespace
}  // namespace siege::test
