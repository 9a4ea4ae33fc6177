// AudioStreamSource: plays an AudioStream through a few small queued
// buffers that it refills from its decoder every frame, looping without a
// gap when asked. Counts the frames the device has taken, so tests on the
// output-less device can see that music really moves.
#pragma once

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioStreamSource : public ClonableComponent<AudioStreamSource> {
public:
  static constexpr int BufferCount = 4;
  static constexpr int BufferFrames = 8192;

  AudioStreamSource() = default;
  // A copy shares the settings, never the decoder or the device's buffers.
  AudioStreamSource(const AudioStreamSource& other);
  ~AudioStreamSource() override;

  std::shared_ptr<AudioStream> stream;
  bool loop = true;

  // Starts the stream from its beginning.
  void Play();
  void Stop();
  // True from Play until Stop or, without loop, until the last frame has been heard.
  bool IsPlaying() const { return playing; }

  bool Muted() const { return muted; }
  void SetMute(bool value);
  float Volume() const { return gain; }
  void SetVolume(float value);

  // Frames the device has played since Play, loops included.
  int64_t PlayedFrames() const;
  // Times the queue ran dry and the source had to be restarted.
  int Underruns() const { return underruns; }
  int QueuedBuffers() const { return queuedCount; }

  void OnEnable() override;
  void LateUpdate(float dt) override;
  void OnDestroy() override;

private:
  bool Ready() const;
  void Release();
  void Refill();
  // Decodes the next buffer's worth into `buffer`; false once a stream without loop is through.
  bool Fill(unsigned int buffer, size_t slot);
  size_t SlotOf(unsigned int buffer) const;
  void ApplyGain();

  std::unique_ptr<AudioDecoder> decoder;
  std::array<unsigned int, BufferCount> buffers{};
  std::array<int64_t, BufferCount> bufferFrames{};
  std::vector<int16_t> scratch;
  unsigned int source = 0;
  int generation = -1;
  bool playing = false;
  bool decoderDone = false;
  bool muted = false;
  float gain = 1.0f;
  int64_t playedFrames = 0;
  int underruns = 0;
  int queuedCount = 0;
};

}  // namespace engine
