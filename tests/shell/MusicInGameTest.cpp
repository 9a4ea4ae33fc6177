// The shipped game's music on the output-less device: the menu theme streams
// in the main menu, the settings switch stops it and brings it back, and the
// battle theme streams in a battle.
#include "support/FinishedGuides.h"
#include "support/GameTest.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStreamSource.h"
#include "engine/core/ServiceSet.h"
#include "engine/ui/UiAutomation.h"
#include "src/audio/AudioServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/shell/AutoplayLauncher.h"

namespace siege::test {
namespace {

class MusicInGameTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::AudioDevice::Open(engine::AudioDevice::Request::NullOutput);
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::AudioDevice::Close();
  }
  static const MusicPlayer& Music() { return engine::Service<AudioServices>().Music(); }
  // Stream frames the theme `key` plays over `seconds` of game frames, and whether the device heard any.
  std::pair<int64_t, bool> Listen(const std::string& key, float seconds) {
    EXPECT_TRUE(ui.WaitUntil([&] { return Music().Current() == key && !Music().IsFading(); }, 5.0f)) << key;
    const engine::AudioStreamSource* deck = Music().Active();
    if (deck == nullptr) return {0, false};
    const int64_t frames = deck->PlayedFrames();
    const int64_t audible = engine::AudioDevice::AudibleFrames();
    ui.RunFrames(static_cast<int>(seconds * 60.0f));
    return {deck->PlayedFrames() - frames, engine::AudioDevice::AudibleFrames() > audible};
  }
  engine::UiAutomation ui;
};

TEST_F(MusicInGameTest, MenuAndBattleThemesStreamAndTheSettingsSwitchStopsThem) {
  AutoplayLauncher::StartGame();
  FinishAllGuides();
  // Button clicks stay out of what the device hears.
  engine::Service<AudioServices>().SetMute(true);
  ASSERT_TRUE(ui.WaitForWindow("Panel_Main", 10.0f));

  const auto [menuFrames, menuHeard] = Listen(AudioServices::MenuTheme, 2.0f);
  const int64_t rate = Music().Active()->stream->Frequency();
  EXPECT_GT(menuFrames, rate) << "about two seconds of the menu theme";
  EXPECT_LT(menuFrames, 3 * rate);
  EXPECT_TRUE(menuHeard);

  ASSERT_TRUE(ui.Click("Panel_Main/Btn_Setting"));
  ASSERT_TRUE(ui.WaitForWindow("Panel_Setting"));
  ui.RunFrames(30);
  ASSERT_TRUE(ui.Click("Panel_Setting/Com_Bgm/Btn_Select"));
  EXPECT_TRUE(engine::Service<AudioServices>().IsBGMMute);
  ui.RunFrames(3);  // the mixer's own short fade-out
  const int64_t audible = engine::AudioDevice::AudibleFrames();
  ui.RunFrames(60);
  EXPECT_EQ(engine::AudioDevice::AudibleFrames(), audible) << "nothing heard with music off";
  EXPECT_EQ(Music().Active(), nullptr);
  ASSERT_TRUE(ui.Click("Panel_Setting/Com_Bgm/Btn_Select"));
  EXPECT_TRUE(Listen(AudioServices::MenuTheme, 1.0f).second) << "music on again";
  ASSERT_TRUE(ui.Click("Panel_Setting/Btn_Close"));
  ASSERT_TRUE(ui.WaitUntil([] { return engine::UiAutomation::IsShown("Panel_Main/Btn_Start"); }, 3.0f));
  ui.RunFrames(30);

  ASSERT_TRUE(ui.Click("Panel_Main/Btn_Start"));
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
  const auto [battleFrames, battleHeard] = Listen(AudioServices::BattleTheme, 2.0f);
  EXPECT_GT(battleFrames, rate);
  EXPECT_TRUE(battleHeard);
}

}  // namespace
}  // namespace siege::test
