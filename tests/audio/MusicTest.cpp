// The music of AudioServices: one theme at a time, a fade from one to the
// next, the music switch that stops it and brings back the theme the scene
// wants, and a missing theme that leaves the game running.
#include "audio/ToneFile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/audio/AudioServices.h"
#include "src/audio/SoundServices.h"
#include "support/GameTest.h"

#include <map>

namespace siege::test {
namespace {

constexpr float Frame = 1.0f / 60.0f;
const std::string Menu = "Music@menu";
const std::string Battle = "Music@battle";

class MusicTest : public GameTest {
protected:
  // The themes are cached under the same keys that PlayMusic is given, so the player finds these
  // tones. InitData comes last because it reads the music switch through the setting store set
  // above it.
  void SetUp() override {
    GameTest::SetUp();
    engine::AudioDevice::Open(engine::AudioDevice::Request::NullOutput);
    // Reading a key that was not set yields 0 from the map, so a test starts with the music
    // switched on unless it says otherwise.
    AudioServices::SetSettingStore({[this](const std::string& key) { return settings[key]; },
                                    [this](const std::string& key, int value) { settings[key] = value; }});
    for (const auto& [key, hz] : {std::pair{Menu, 330.0}, std::pair{Battle, 550.0}}) {
      // "Music@" is six characters long, so the key "Music@menu" gives the file menu.wav.
      const std::string path = dataDir + "/" + key.substr(6) + ".wav";
      engine::Service<SoundServices>().CacheStream(key,
                                                   engine::AudioStream::Load(WriteToneFile(path, 3.0f, 22050, 2, hz)));
    }
    Audio().InitData();
  }
  // The device closes after the base class has torn down, so it is still open while that runs.
  void TearDown() override {
    GameTest::TearDown();
    engine::AudioDevice::Close();
  }
  AudioServices& Audio() { return engine::Service<AudioServices>(); }
  // Frames as the game controller runs them: the scene's theme asked for, then the service's upkeep.
  void Run(float seconds, const std::string& theme) {
    // The cast drops any part of a frame, so a run can end up to a frame short of the seconds
    // asked for.
    for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
      RunFrames(1, Frame);
      // The theme is asked for again on each frame, so asking for the one already playing must not
      // restart it.
      Audio().PlayMusic(theme);
      Audio().Update();
    }
  }
  // Decks on the "BGM" object that are streaming.
  int StreamingDecks() {
    std::vector<engine::AudioStreamSource*> decks;
    Audio().bgmAudioSource->GO->GetComponentsInChildren(decks);
    int count = 0;
    for (auto* deck : decks) count += deck->IsPlaying() ? 1 : 0;
    return count;
  }
  std::map<std::string, int> settings;
};

TEST_F(MusicTest, ANewThemeFadesInWhileTheOldOneFadesOut) {
  Run(1.0f, Menu);
  ASSERT_EQ(Audio().Music().Current(), Menu);
  EXPECT_EQ(StreamingDecks(), 1);
  // Half a fade leaves both decks streaming, and Current already names the new theme. The full
  // fade run below then carries it past its end.
  Run(MusicPlayer::FadeSeconds / 2, Battle);
  EXPECT_EQ(Audio().Music().Current(), Battle);
  EXPECT_EQ(StreamingDecks(), 2) << "both themes sound during the fade";
  EXPECT_TRUE(Audio().Music().IsFading());
  Run(MusicPlayer::FadeSeconds, Battle);
  EXPECT_EQ(StreamingDecks(), 1);
  EXPECT_FALSE(Audio().Music().IsFading());
  EXPECT_NEAR(Audio().Music().Active()->Volume(), MusicPlayer::Volume, 1e-4);
}

TEST_F(MusicTest, GoingBackDuringAFadeTurnsTheOldThemeRoundWithoutRestartingIt) {
  Run(1.0f, Menu);
  const int64_t menuFrames = Audio().Music().Active()->PlayedFrames();
  Run(0.5f, Battle);
  Run(0.1f, Menu);
  ASSERT_EQ(Audio().Music().Current(), Menu);
  // By now the menu theme has played for about 1.6 seconds. Had it restarted, it would have only
  // about 0.1 second behind it, far less than the count taken after the first second.
  EXPECT_GT(Audio().Music().Active()->PlayedFrames(), menuFrames) << "the menu theme went on, not from the start";
  Run(MusicPlayer::FadeSeconds, Menu);
  EXPECT_EQ(StreamingDecks(), 1);
}

TEST_F(MusicTest, NoThemeFadesTheMusicOutAndAThemeLaterFadesBackIn) {
  Run(1.0f, Battle);
  // An empty theme clears Current at once, although the deck goes on streaming until the fade has
  // ended.
  Run(MusicPlayer::FadeSeconds / 2, "");
  EXPECT_EQ(StreamingDecks(), 1) << "still fading out";
  EXPECT_TRUE(Audio().Music().Current().empty());
  // A restart during the fade-out turns the theme round.
  Run(0.1f, Battle);
  EXPECT_EQ(Audio().Music().Current(), Battle);
  Run(0.1f, "");
  Run(MusicPlayer::FadeSeconds, "");
  EXPECT_EQ(StreamingDecks(), 0);
  Run(0.5f, Battle);
  EXPECT_EQ(Audio().Music().Current(), Battle);
  EXPECT_EQ(StreamingDecks(), 1);
}

TEST_F(MusicTest, TheSwitchStopsTheMusicAtOnceAndBringsBackTheThemeTheSceneWants) {
  Run(1.0f, Menu);
  Audio().SetBGMMute(true);
  EXPECT_EQ(settings["IsBGMMute"], 1);
  // No frame has run since the switch, so the decks must stop inside SetBGMMute itself and not in
  // a later Update.
  EXPECT_EQ(StreamingDecks(), 0);
  Run(0.05f, Battle);  // the mixer's own short fade-out
  // The count is taken after the mixer's fade-out, whose frames are still audible. Taken earlier,
  // it would grow during the next run and the equality below would fail.
  const int64_t audible = engine::AudioDevice::AudibleFrames();
  Run(1.0f, Battle);  // the scene changes while music is off
  EXPECT_EQ(engine::AudioDevice::AudibleFrames(), audible);
  EXPECT_EQ(StreamingDecks(), 0);
  Audio().SetBGMMute(false);
  Run(MusicPlayer::FadeSeconds + 0.5f, Battle);
  // Battle was asked for only while the music was off, so the service has to start the theme
  // wanted now and not the one it stopped.
  EXPECT_EQ(Audio().Music().Current(), Battle);
  EXPECT_EQ(StreamingDecks(), 1);
  EXPECT_GT(engine::AudioDevice::AudibleFrames(), audible);
}

TEST_F(MusicTest, MusicStartsSilentWhenTheSaveHasItSwitchedOff) {
  settings["IsBGMMute"] = 1;
  // SetUp has already run InitData with the switch unset, so it must run again to pick up the
  // stored value.
  Audio().InitData();
  Run(1.0f, Menu);
  EXPECT_EQ(StreamingDecks(), 0);
  EXPECT_TRUE(Audio().Music().Current().empty());
}

TEST_F(MusicTest, AnAdvertisementSilencesTheMusicWithoutTouchingTheSwitch) {
  // This outlasts the opening fade, so the theme plays at its steady volume before the muting.
  Run(MusicPlayer::FadeSeconds + 0.2f, Menu);
  Audio().MuteAllAudioSource(true);
  Run(0.05f, Menu);  // the mixer's own short fade-out
  const int64_t audible = engine::AudioDevice::AudibleFrames();
  Run(0.5f, Menu);
  EXPECT_EQ(engine::AudioDevice::AudibleFrames(), audible);
  // Muting for an advertisement must leave the player's stored choice alone, unlike SetBGMMute,
  // which writes it.
  EXPECT_EQ(settings["IsBGMMute"], 0);
  Audio().MuteAllAudioSource(false);
  Run(0.5f, Menu);
  EXPECT_GT(engine::AudioDevice::AudibleFrames(), audible);
}

TEST_F(MusicTest, AMissingThemeIsReportedOnceAndNothingElseStops) {
  engine::LogCapture logs;
  Run(0.5f, "Music@nothing");
  // The missing theme is requested on about thirty frames, yet one error is logged, so the failure
  // must be remembered between requests.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1u);
  EXPECT_EQ(StreamingDecks(), 0);
  Run(0.5f, Menu);
  EXPECT_EQ(Audio().Music().Current(), Menu);
}

}  // namespace
}  // namespace siege::test
