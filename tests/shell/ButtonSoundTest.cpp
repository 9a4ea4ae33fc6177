// Every button click sounds exactly once: buttons whose window plays the
// button sound itself and buttons whose window does not.
#include "support/FinishedGuides.h"
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiAutomation.h"
#include "src/audio/AudioServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/config/SoundConfig.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiServices.h"

#include <algorithm>

namespace siege::test {
namespace {

class ButtonSoundTest : public GameTest {
protected:
  static int ButtonSoundsPlaying() {
    const auto& playing = engine::Service<AudioServices>().PlayingAudio();
    return static_cast<int>(std::count_if(playing.begin(), playing.end(), [](const AudioSourceBase* emitter) {
      return emitter->soundData && emitter->soundData->Config &&
             emitter->soundData->Config->Id == UiServices::NormalButtonSound;
    }));
  }

  // Returns how many button sounds the click started. Sounds of a paused battle do not run
  // out, so the count before the click is taken as it is.
  int SoundsOfClick(const std::string& path) {
    ui.WaitUntil([] { return ButtonSoundsPlaying() == 0; }, 1.0f);
    EXPECT_TRUE(ui.WaitUntil([&] { return engine::UiAutomation::IsShown(path); }, 5.0f)) << path;
    ui.RunFrames(30);  // opening animations end before the finger lands
    const int before = ButtonSoundsPlaying();
    EXPECT_TRUE(ui.Click(path)) << path;
    return ButtonSoundsPlaying() - before;
  }

  engine::UiAutomation ui;
};

TEST_F(ButtonSoundTest, EveryClickSoundsOnceWhetherOrNotItsWindowAsks) {
  AutoplayLauncher::StartGame();
  FinishAllGuides();  // the first game's tutorial would hide the pause button
  // The start button's window plays the button sound itself.
  EXPECT_EQ(SoundsOfClick("Panel_Main/Btn_Start"), 1);
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
  EXPECT_EQ(SoundsOfClick("Panel_Battle/Btn_Pause"), 1);
  // The pause window's close button does not ask for a sound.
  EXPECT_EQ(SoundsOfClick("Panel_Pause/Btn_Close"), 1);
  EXPECT_TRUE(ui.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Pause); }, 2.0f));
}

}  // namespace
}  // namespace siege::test
