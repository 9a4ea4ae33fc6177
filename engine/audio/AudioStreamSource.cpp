#include "engine/audio/AudioStreamSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <AL/al.h>

#include <algorithm>

namespace engine {

AudioStreamSource::AudioStreamSource(const AudioStreamSource& other)
    : ClonableComponent<AudioStreamSource>(other),
      stream(other.stream),
      loop(other.loop),
      muted(other.muted),
      gain(other.gain) {}

AudioStreamSource::~AudioStreamSource() { Release(); }

bool AudioStreamSource::Ready() const {
  return source != 0 && generation == AudioDevice::Generation() && AudioDevice::HasContext();
}

void AudioStreamSource::Release() {
  if (Ready()) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alDeleteBuffers(BufferCount, buffers.data());
  }
  source = 0;
  buffers.fill(0);
  generation = -1;
  queuedCount = 0;
}

void AudioStreamSource::Play() {
  Stop();
  playedFrames = 0;
  underruns = 0;
  if (!stream || AudioDevice::Ensure() == AudioMode::Silent || !AudioDevice::HasContext()) return;
  try {
    decoder = stream->OpenDecoder();
  } catch (const std::exception& error) {
    Log::Error("cannot stream {0}: {1}", stream->Path(), error.what());
    return;
  }
  if (!Ready()) {
    Release();
    alGenSources(1, &source);
    alGenBuffers(BufferCount, buffers.data());
    generation = AudioDevice::Generation();
    // Music rides with the listener, never placed in the scene.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  ApplyGain();
  decoderDone = false;
  playing = true;
  for (size_t slot = 0; slot < buffers.size(); ++slot) {
    if (!Fill(buffers[slot], slot)) break;
    alSourceQueueBuffers(source, 1, &buffers[slot]);
    ++queuedCount;
  }
  alSourcePlay(source);
}

void AudioStreamSource::Stop() {
  playing = false;
  decoder.reset();
  if (!Ready()) return;
  alSourceStop(source);
  // Stopping marks every queued buffer processed; unqueue them so the next Play starts clean.
  alSourcei(source, AL_BUFFER, 0);
  queuedCount = 0;
}

bool AudioStreamSource::Fill(unsigned int buffer, size_t slot) {
  if (!decoder || decoderDone) return false;
  const auto channels = static_cast<size_t>(stream->Channels());
  scratch.resize(static_cast<size_t>(BufferFrames) * channels);
  int64_t filled = 0;
  while (filled < BufferFrames) {
    const int64_t read = decoder->Read(scratch.data() + static_cast<size_t>(filled) * channels, BufferFrames - filled);
    filled += read;
    if (read > 0) continue;
    // The end of the file: a loop goes on from the first frame inside the same buffer, so there is no seam.
    if (!loop || !decoder->Seek(0)) {
      decoderDone = true;
      break;
    }
  }
  bufferFrames[slot] = filled;
  if (filled == 0) return false;
  alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch.data(),
               static_cast<ALsizei>(static_cast<size_t>(filled) * channels * sizeof(int16_t)), stream->Frequency());
  return true;
}

size_t AudioStreamSource::SlotOf(unsigned int buffer) const {
  return static_cast<size_t>(std::find(buffers.begin(), buffers.end(), buffer) - buffers.begin());
}

void AudioStreamSource::Refill() {
  ALint processed = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    --queuedCount;
    const size_t slot = SlotOf(buffer);
    if (slot >= buffers.size()) continue;
    playedFrames += bufferFrames[slot];
    if (Fill(buffer, slot)) {
      alSourceQueueBuffers(source, 1, &buffer);
      ++queuedCount;
    }
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return;
  if (queuedCount > 0) {
    // The queue ran dry between two frames (a long hitch): go on rather than stay silent.
    ++underruns;
    alSourcePlay(source);
  } else {
    playing = false;
    decoder.reset();
  }
}

int64_t AudioStreamSource::PlayedFrames() const {
  if (!playing || !Ready()) return playedFrames;
  // The offset counts from the oldest buffer still queued, so it adds what the unqueued ones left out.
  ALint offset = 0;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
  return playedFrames + offset;
}

void AudioStreamSource::SetMute(bool value) {
  muted = value;
  ApplyGain();
}

void AudioStreamSource::SetVolume(float value) {
  gain = std::clamp(value, 0.0f, 1.0f);
  ApplyGain();
}

void AudioStreamSource::ApplyGain() {
  if (Ready()) alSourcef(source, AL_GAIN, muted ? 0.0f : gain);
}

// The world's audio upkeep runs the output-less mixer; a source may be the first to need it.
void AudioStreamSource::OnEnable() { AudioSystem::Of(GetObject().GetWorld()); }

void AudioStreamSource::LateUpdate(float /*dt*/) {
  if (!playing) return;
  if (!Ready()) {
    // The device was reopened under the source: its names are void.
    playing = false;
    decoder.reset();
    return;
  }
  Refill();
}

void AudioStreamSource::OnDestroy() {
  playing = false;
  decoder.reset();
  Release();
}

}  // namespace engine
