// Esc and focus loss: the battle pauses behind its pause window, the menu
// never does, and Esc closes the topmost dialog.
#include "support/FinishedGuides.h"
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Input.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/player/DataSaveHelper.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiServices.h"

#include <filesystem>

namespace siege::test {
namespace {

// Fixture that steps a started game frame by frame. The platform is a member so that a test can
// change its paused state between frames.
class BackKeyTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    // The first game's tutorial hides the pause button; these players are past it.
    FinishAllGuides();
  }

  static bool PauseOpen() { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Pause); }

  // The key is down for one frame and up for the next, so every call is a separate press and
  // advances the game by two frames.
  void PressEscape() {
    engine::Input::InjectKey(engine::Key::Escape, true);
    Frame();
    engine::Input::InjectKey(engine::Key::Escape, false);
    Frame();
  }

  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) {
      platform.PollEvents();
      engine::World::Current().Frame(platform.FrameDelta(), false);
    }
  }

  // The assertions leave only this helper when they fail, not the calling test. The extra 30
  // frames give the battle window time to open before it is checked.
  void EnterBattle() {
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
    Frame(30);
    ASSERT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Battle));
    ASSERT_FALSE(engine::Service<BattleServices>().IsPause());
  }

  engine::HeadlessPlatform platform;
};

TEST_F(BackKeyTest, FocusLossInTheMenuSavesButOpensNoPause) {
  // Any earlier save is removed first, so the file found below must have been written by the loss
  // of focus.
  std::filesystem::remove(DataSaveHelper::SaveFilePath());
  platform.SetApplicationPaused(true);
  Frame();
  EXPECT_FALSE(PauseOpen());
  EXPECT_TRUE(std::filesystem::exists(DataSaveHelper::SaveFilePath()));
  PressEscape();
  EXPECT_FALSE(PauseOpen());
  EXPECT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main));
}

TEST_F(BackKeyTest, FocusLossInABattleOpensThePauseWindowAndItStaysOnReturn) {
  EnterBattle();
  platform.SetApplicationPaused(true);
  Frame();
  EXPECT_TRUE(PauseOpen());
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause());
  platform.SetApplicationPaused(false);
  // Several frames pass so that a pause window closing by itself on return would be noticed.
  Frame(10);
  EXPECT_TRUE(PauseOpen()) << "the player resumes, not the window manager";
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause());
}

TEST_F(BackKeyTest, EscapePausesABattleAndClosesThePauseWindowAgain) {
  EnterBattle();
  PressEscape();
  ASSERT_TRUE(PauseOpen());
  EXPECT_TRUE(engine::Service<BattleServices>().IsPause());
  Frame(60);  // the window's opening animation
  PressEscape();
  // Closing needs time too, so the window is checked only after another 60 frames.
  Frame(60);
  EXPECT_FALSE(PauseOpen());
  EXPECT_FALSE(engine::Service<BattleServices>().IsPause());
  // A third press shows that the first round left nothing behind that blocks a new pause.
  PressEscape();
  EXPECT_TRUE(PauseOpen());
}

}  // namespace
}  // namespace siege::test
