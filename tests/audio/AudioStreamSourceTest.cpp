/*
 * Tests music streaming from real files through a short queue of decoded buffers. Each test writes
 * a tone file, hands the loaded stream to a source in the world and runs frames, during which the
 * source refills its queue and the device consumes it. The frames played, the audible frames and
 * the underruns then show whether playback kept pace. The device has no output and follows frame
 * time, so results do not depend on a sound card.
 */
#include "audio/ToneFile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioStreamSource.h"
#include "engine/core/DataError.h"
#include "support/GameTest.h"

#include <fstream>

namespace siege::test {
namespace {

constexpr int Rate = 22050;
constexpr float Frame = 1.0f / 60.0f;
// What the queue holds at most: far less than the files below.
constexpr int64_t QueueFrames =
    int64_t{engine::AudioStreamSource::BufferCount} * engine::AudioStreamSource::BufferFrames;

// Streams real files on the output-less device, which mixes exactly the frames' time.
class AudioStreamSourceTest : public GameTest {
protected:
  // The device is opened before the source is created. The mode is asserted because the frame
  // counts below rely on this kind of device.
  void SetUp() override {
    GameTest::SetUp();
    engine::AudioDevice::Open(engine::AudioDevice::Request::NullOutput);
    ASSERT_EQ(engine::AudioDevice::Mode(), engine::AudioMode::NullOutput);
    source = engine::World::Create("Music")->AddComponent<engine::AudioStreamSource>();
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::AudioDevice::Close();
  }
  // The file goes into the test's data folder under the given name, so streams used in one test
  // need different names.
  std::shared_ptr<engine::AudioStream> Tone(const std::string& name, float seconds) {
    return engine::AudioStream::Load(WriteToneFile(dataDir + "/" + name + ".wav", seconds, Rate));
  }
  // Runs game frames and reports the most frames seen decoded ahead of the device.
  int64_t Play(float seconds) {
    int most = 0;
    for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) {
      RunFrames(1, Frame);
      most = std::max(most, source->QueuedBuffers());
    }
    return most;
  }
  // Not owned here: the source is a component of the world object made in SetUp.
  engine::AudioStreamSource* source = nullptr;
};

TEST_F(AudioStreamSourceTest, StreamsALongFileThroughAFewSmallBuffers) {
  auto stream = Tone("long", 6.0f);
  // The file must be much longer than the queue, or holding all of it decoded would pass
  // unnoticed.
  ASSERT_GT(stream->Frames(), 3 * QueueFrames);
  source->stream = stream;
  source->loop = false;
  source->Play();
  const int64_t audibleBefore = engine::AudioDevice::AudibleFrames();
  EXPECT_LE(Play(3.0f), QueueFrames);
  EXPECT_TRUE(source->IsPlaying());
  // The device took the frames' time of it, never the whole file at once.
  const auto expected = static_cast<int64_t>(3.0f * Rate);
  // Three seconds are 66150 frames; the tolerance is a twentieth of a second, about 1100 frames.
  EXPECT_NEAR(static_cast<double>(source->PlayedFrames()), static_cast<double>(expected), Rate / 20.0);
  EXPECT_GT(engine::AudioDevice::AudibleFrames() - audibleBefore, expected * 9 / 10);
  EXPECT_EQ(source->Underruns(), 0);
}

TEST_F(AudioStreamSourceTest, LoopGoesOnPastTheEndAndOneShotStopsAfterItsLastFrame) {
  struct Case {
    bool loop;
    bool playingAfter;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.loop ? "loop" : "one shot");
    auto stream = Tone(c.loop ? "loop" : "once", 0.5f);
    source->stream = stream;
    source->loop = c.loop;
    source->Play();
    // Two seconds hold about four passes of the half-second tone. The loop must therefore get past
    // three passes, 33075 frames, while the one-shot stops at exactly 11025.
    Play(2.0f);
    EXPECT_EQ(source->IsPlaying(), c.playingAfter);
    if (c.loop) {
      EXPECT_GT(source->PlayedFrames(), 3 * stream->Frames());
    } else {
      EXPECT_EQ(source->PlayedFrames(), stream->Frames());
    }
    // Stops the source before the next case gives it another stream.
    source->Stop();
  }
}

TEST_F(AudioStreamSourceTest, MutedStreamMovesOnWithoutASound) {
  source->stream = Tone("muted", 4.0f);
  source->SetMute(true);
  source->Play();
  const int64_t audibleBefore = engine::AudioDevice::AudibleFrames();
  Play(1.0f);
  // More than half a second has moved on although nothing was audible, so muting does not pause
  // the stream.
  EXPECT_GT(source->PlayedFrames(), Rate / 2);
  EXPECT_EQ(engine::AudioDevice::AudibleFrames(), audibleBefore);
  source->SetMute(false);
  Play(0.5f);
  // Sound is heard again after unmuting without another call to Play.
  EXPECT_GT(engine::AudioDevice::AudibleFrames(), audibleBefore);
}

TEST_F(AudioStreamSourceTest, AHitchLongerThanTheQueueRestartsTheStream) {
  source->stream = Tone("hitch", 8.0f);
  source->loop = false;
  source->Play();
  RunFrames(1, 2.0f);  // one frame longer than the whole queue: the device runs dry
  Play(0.5f);
  // The single long frame counts as one underrun, and the normal frames after it add none.
  EXPECT_EQ(source->Underruns(), 1);
  EXPECT_TRUE(source->IsPlaying());
  // Measured from here on, so progress made before the hitch cannot hide a stream that stands
  // still. Half a second must then add more than a quarter second of frames.
  const int64_t played = source->PlayedFrames();
  Play(0.5f);
  EXPECT_GT(source->PlayedFrames(), played + Rate / 4);
}

TEST_F(AudioStreamSourceTest, WithoutAnyDeviceNothingPlaysAndNothingFails) {
  source->stream = Tone("silent", 1.0f);
  // The device changes after the stream is loaded, so it is Play that meets the missing output.
  engine::AudioDevice::Open(engine::AudioDevice::Request::Silent);
  source->Play();
  Play(0.5f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayedFrames(), 0);
}

TEST_F(AudioStreamSourceTest, AFileThatIsNoSoundIsRefusedNamingIt) {
  const std::string path = dataDir + "/not-music.ogg";
  // The extension claims music while the content is plain text, so the refusal has to come from
  // reading the file.
  std::ofstream(path) << "this is not a sound";
  try {
    engine::AudioStream::Load(path);
    // Reached only when Load returns normally, which fails the test; an exception of another type
    // would not be caught below and fails it too.
    FAIL() << "loaded a text file as music";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(error.File(), path);
  }
}

}  // namespace
}  // namespace siege::test
