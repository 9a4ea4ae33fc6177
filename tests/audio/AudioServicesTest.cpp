/*
 * Tests the sound effect service: the cap on copies, when emitters are freed and callbacks run,
 * and how mute, pause and the spatial setting act on sources. SetUp supplies hand-made sound rows,
 * generated clips and a map as the setting store, so no game data is loaded. A sound moves on only
 * when a test runs frames and then calls Update, which finds finished emitters, calls their
 * callbacks and returns them to the idle pool.
 */
#include "src/audio/AudioServices.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/audio/SoundServices.h"
#include "src/config/ConfigCategories.h"
#include "src/config/ConfigService.h"
#include "support/GameTest.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace siege::test {
namespace {

constexpr int Fight = 10011;
constexpr int Victory = 10004;
constexpr int Damaged = 10009;
constexpr int Silent = 10020;
constexpr float ClipSeconds = 1.0f;
constexpr int Rate = 22050;

// The duration is a share of the clip and not seconds: 0.5 on a 2 s clip would free the emitter
// after 1 s.
std::shared_ptr<SoundConfig> Row(int id, const std::string& clip, float duration, int spatial, int priority) {
  auto row = std::make_shared<SoundConfig>();
  row->Id = id;
  row->ClipName = clip;
  row->ABName = "Sound";
  row->Duration = duration;
  row->SpatialBlend = spatial;
  row->Priority = priority;
  return row;
}

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
  // One second gives 22050 mono samples. The amplitude of 3000 stays far inside the 16-bit range.
  std::vector<int16_t> samples(static_cast<size_t>(seconds * Rate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(3000.0 * std::sin(static_cast<double>(i) * 0.1));
  }
  return engine::AudioClip::FromSamples(std::move(samples), 1, Rate, "tone");
}

// Sounds play on the output-less device, advanced by the world's frames, so clip time is exact.
class AudioServicesTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenDevice(engine::AudioDevice::Request::NullOutput);
    settings.clear();
    // Reading a key that was never written yields 0 through the map's operator[], so each test
    // starts unmuted and with flat sound.
    AudioServices::SetSettingStore({[this](const std::string& key) { return settings[key]; },
                                    [this](const std::string& key, int value) { settings[key] = value; }});
    auto sounds = std::make_shared<SoundConfigCategory>();
    sounds->name = "SoundConfig";
    // Fight has half duration, Victory is the only row with priority, and Fight and Damaged ask
    // for spatial sound.
    sounds->Data = {Row(Fight, "fight", 0.5f, 1, 0), Row(Victory, "victory", 1.0f, 0, 1),
                    Row(Damaged, "damaged", 1.0f, 1, 0), Row(Silent, "empty", 1.0f, 0, 0)};
    engine::Service<ConfigService>().PreLoad({sounds});
    for (const char* clip : {"fight", "victory", "damaged"}) {
      // The key is the row's bundle name, "@" and the clip name; it has to match the rows above
      // for the cached clip to be found.
      engine::Service<SoundServices>().CacheClip(std::string("Sound@") + clip, Tone(ClipSeconds));
    }
    // A cached null stands for a row whose clip is missing.
    engine::Service<SoundServices>().CacheClip("Sound@empty", nullptr);
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::AudioDevice::Close();
  }
  void OpenDevice(engine::AudioDevice::Request request) { engine::AudioDevice::Open(request); }
  // Frames of 0.1 s, each followed by the service's per-frame check as the game controller runs it.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      RunFrames(1, 0.1f);
      Audio().Update();
    }
  }
  AudioServices& Audio() { return engine::Service<AudioServices>(); }

  std::map<std::string, int> settings;
};

TEST_F(AudioServicesTest, AtMostFiveCopiesPlayUnlessTheRowHasPriority) {
  struct Case {
    int id;
    size_t expected;
  };
  for (const Case& c : {Case{Fight, 5}, Case{Victory, 6}}) {
    SCOPED_TRACE(c.id);
    // No frames run between the cases, so the five Fight copies still play when Victory starts;
    // only the difference counts.
    const size_t before = Audio().PlayingAudio().size();
    int refusedCallbacks = 0;
    // The sixth Fight is refused without calling its callback. Victory's priority lifts the cap,
    // so all six play.
    for (int i = 0; i < 6; ++i) Audio().Play2DSound(c.id, [&] { ++refusedCallbacks; });
    EXPECT_EQ(Audio().PlayingAudio().size() - before, c.expected);
    EXPECT_EQ(refusedCallbacks, 0);
  }
}

TEST_F(AudioServicesTest, DurationHalfFreesTheEmitterHalfWayThroughTheClip) {
  int finished = 0;
  Audio().Play2DSound(Fight, [&] { ++finished; });
  ASSERT_EQ(Audio().PlayingAudio().size(), 1u);
  Play(4);  // 0.4 s of a 1 s clip
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Audio().PlayingAudio().size(), 1u);
  // Six frames make 0.6 s, past half of the 1 s clip, although the clip itself has not ended.
  Play(2);  // past 0.5 s
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(Audio().PlayingAudio().empty());
  EXPECT_EQ(Audio().IdleEmitters(), 1u);
  // The freed emitter is reused rather than a new one made.
  const size_t emitters = Audio().EmitterCount();
  Audio().Play2DSound(Damaged);
  EXPECT_EQ(Audio().EmitterCount(), emitters);
}

TEST_F(AudioServicesTest, FullDurationSoundFinishesWhenTheClipEnds) {
  int finished = 0;
  Audio().Play2DSound(Damaged, [&] { ++finished; });
  Play(9);
  EXPECT_EQ(finished, 0);
  // Twelve frames make 1.2 s, past the clip's end. The three frames after that show that the
  // callback does not run a second time.
  Play(3);
  EXPECT_EQ(finished, 1);
  Play(3);
  EXPECT_EQ(finished, 1);
}

TEST_F(AudioServicesTest, MissingRowLogsTheIdAndNeverCallsBack) {
  engine::LogCapture logs;
  bool called = false;
  Audio().Play2DSound(99, [&] { called = true; });
  Play(2);
  // The log text says that no configuration with this id was found.
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "没有找到配置ID   99"));
  EXPECT_FALSE(called);
  EXPECT_TRUE(Audio().PlayingAudio().empty());
}

TEST_F(AudioServicesTest, EmptyClipCompletesAtOnceAndLeavesTheEmitterIdle) {
  int called = 0;
  Audio().Play2DSound(Silent, [&] { ++called; });
  // No frame has run yet, so the callback came from within Play2DSound itself.
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Audio().PlayingAudio().empty());
  EXPECT_EQ(Audio().IdleEmitters(), 1u);
}

TEST_F(AudioServicesTest, MutingSilencesEveryPlayingEffectAndLaterOnes) {
  Audio().Play2DSound(Damaged);
  Audio().Play2DSound(Victory);
  Audio().SetMute(true);
  EXPECT_EQ(settings["IsEffectMute"], 1);
  // Mute must reach sources that are already playing as well as the stored setting.
  for (auto* emitter : Audio().PlayingAudio()) EXPECT_TRUE(emitter->AudioSource->Muted());
  Audio().Play2DSound(Fight);
  // The newest sound is at the back of the list, so this checks the one started after muting.
  EXPECT_TRUE(Audio().PlayingAudio().back()->AudioSource->Muted());
  Audio().SetMute(false);
  Audio().Play2DSound(Fight);
  EXPECT_FALSE(Audio().PlayingAudio().back()->AudioSource->Muted());
}

TEST_F(AudioServicesTest, SoundsPlayFlatUnlessThePlayerTurnedOnThreeDimensionalSound) {
  Audio().Play2DSound(Damaged);
  EXPECT_EQ(Audio().PlayingAudio().back()->AudioSource->SpatialBlend(), 0.0f);
  // Written straight into the store with no call to the service: the setting is read when a sound
  // starts. Damaged asks for spatial sound in both plays, so only the setting differs.
  settings["IsOpenSpatialBlend"] = 1;
  Audio().Play2DSound(Damaged);
  EXPECT_EQ(Audio().PlayingAudio().back()->AudioSource->SpatialBlend(), 1.0f);
}

TEST_F(AudioServicesTest, PausedEffectsHoldTheirEmittersUntilResumed) {
  Audio().SetEffectPause(true);
  int finished = 0;
  Audio().Play2DSound(Fight, [&] { ++finished; });
  // One second would be twice what Fight needs. After resuming it still takes its own 0.5 s, which
  // six frames cover.
  Play(10);
  EXPECT_EQ(finished, 0);
  Audio().SetEffectPause(false);
  Play(6);
  EXPECT_EQ(finished, 1);
}

TEST_F(AudioServicesTest, WithoutAnyDeviceSoundsFinishAtOnceAndNothingFails) {
  // Replaces the device that SetUp opened.
  engine::AudioDevice::Open(engine::AudioDevice::Request::Silent);
  int finished = 0;
  // The cap lets five of the seven start; the two refused ones never call back, which is why the
  // count stops at 5.
  for (int i = 0; i < 7; ++i) Audio().Play2DSound(Fight, [&] { ++finished; });
  // Each walk frees every other emitter: the one after a freed emitter waits a frame.
  Audio().Update();
  // The first walk frees sounds 1, 3 and 5. Two remain, and each of the next two walks frees one,
  // which gives 4 and then 5.
  EXPECT_EQ(finished, 3);
  Audio().Update();
  Audio().Update();
  EXPECT_EQ(finished, 5);
  EXPECT_TRUE(Audio().PlayingAudio().empty());
  Audio().Play2DSound(Fight, [&] { ++finished; });
  Audio().Update();
  EXPECT_EQ(finished, 6);
}

}  // namespace
}  // namespace siege::test
