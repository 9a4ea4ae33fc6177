/*
 * Plays one clip through one OpenAL source, which Source() makes when first needed and again after
 * the device has been reopened. Setters store their value first and touch AL only if the source
 * belongs to the current generation, so they work before any device exists; Source() and Play()
 * apply the stored values later. Pausing, seeking and state queries never create a source and do
 * nothing, or report not playing, without a current one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <AL/al.h>

#include <algorithm>

namespace engine {

// The AL name is not copied, since two owners would both delete it. A clone shares the clip, keeps
// the settings and makes its own source when it needs one.
AudioSource::AudioSource(const AudioSource& other)
    : ClonableComponent<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      muted(other.muted),
      gain(other.gain),
      blend(other.blend) {}

AudioSource::~AudioSource() { Release(); }

void AudioSource::Release() {
  // Without a matching generation the name is only forgotten: its device is gone, and the number
  // may belong to another source.
  if (source != 0 && AudioDevice::HasContext() && sourceGeneration == AudioDevice::Generation()) {
    alSourceStop(source);
    alDeleteSources(1, &source);
  }
  source = 0;
  sourceGeneration = -1;
}

unsigned int AudioSource::Source() {
  if (AudioDevice::Ensure() == AudioMode::Silent || !AudioDevice::HasContext()) return 0;
  if (sourceGeneration != AudioDevice::Generation()) {
    source = 0;
    alGenSources(1, &source);
    // Set before the two calls below, which return early while the generations differ.
    sourceGeneration = AudioDevice::Generation();
    ApplyGain();
    SetSpatialBlend(blend);
  }
  return source;
}

void AudioSource::Play() {
  const unsigned int name = Source();
  if (name == 0 || !clip || clip->Empty()) return;
  // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first. Calling
  // Play on a playing source therefore starts it over.
  alSourceStop(name);
  alSourcei(name, AL_BUFFER, static_cast<ALint>(clip->Buffer()));
  alSourcei(name, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  ApplyGain();
  SetSpatialBlend(blend);
  alSourcePlay(name);
}

void AudioSource::Stop() {
  if (const unsigned int name = Source()) alSourceStop(name);
}

void AudioSource::Pause() {
  if (IsPlaying()) alSourcePause(source);
}

void AudioSource::UnPause() {
  // Checked because alSourcePlay on a source that is already playing would restart it from the
  // beginning.
  if (IsPaused()) alSourcePlay(source);
}

AudioSource::Playback AudioSource::Poll() const {
  Playback now;
  if (source == 0 || sourceGeneration != AudioDevice::Generation() || !AudioDevice::HasContext()) return now;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  now.Playing = state == AL_PLAYING;
  now.Paused = state == AL_PAUSED;
  // The offset is read only while playing or paused; a finished sound keeps the default Seconds.
  if (now.Playing || now.Paused) {
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    now.Seconds = seconds;
  }
  return now;
}

bool AudioSource::IsPlaying() const {
  if (source == 0 || sourceGeneration != AudioDevice::Generation() || !AudioDevice::HasContext()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool AudioSource::IsPaused() const {
  if (source == 0 || sourceGeneration != AudioDevice::Generation() || !AudioDevice::HasContext()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PAUSED;
}

void AudioSource::SetTime(float seconds) {
  // A stopped source ignores the call, so a start position has to be set after Play.
  if (IsPlaying() || IsPaused()) alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, seconds));
}

void AudioSource::SetMute(bool value) {
  muted = value;
  ApplyGain();
}

void AudioSource::SetVolume(float value) {
  gain = std::clamp(value, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::ApplyGain() {
  if (source == 0 || sourceGeneration != AudioDevice::Generation()) return;
  // Muting leaves gain untouched, so unmuting brings back the last volume, including one set while
  // muted.
  alSourcef(source, AL_GAIN, muted ? 0.0f : gain);
}

void AudioSource::SetSpatialBlend(float value) {
  blend = std::clamp(value, 0.0f, 1.0f);
  if (source == 0 || sourceGeneration != AudioDevice::Generation()) return;
  // Flat sounds ride with the listener; placed ones sit at the object.
  const bool flat = blend < 0.5f;
  // The blend is a switch, not a mix: 0.49 is flat and 0.5 is placed. For a relative source the
  // position is an offset from the listener, so flat sounds use zero.
  alSourcei(source, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
  const glm::vec3 at = flat ? glm::vec3(0.0f) : GetTransform().Position();
  alSource3f(source, AL_POSITION, at.x, at.y, at.z);
}

void AudioSource::OnEnable() { AudioSystem::Of(GetObject().GetWorld()); }

void AudioSource::LateUpdate(float /*dt*/) {
  // Follows a moving object by sending its position again each frame; flat or silent sources need
  // no update.
  if (blend >= 0.5f && IsPlaying()) SetSpatialBlend(blend);
}

// The destructor calls Release again, which then finds source at 0 and makes no AL calls.
void AudioSource::OnDestroy() { Release(); }

}  // namespace engine
