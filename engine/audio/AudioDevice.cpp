/*
 * Holds the device, its context and the mode in one static State that the static methods share.
 * Open falls back from the real output to a loopback device and then to silence, and Close returns
 * the state to Closed. With the loopback device nothing plays by itself: Advance must be called
 * with the elapsed time to pull mixed samples out of it. Code that holds AL names compares
 * Generation with the value it stored to learn whether they still belong to the open device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr int NullOutputRate = 22050;
constexpr int StereoChannels = 2;
// About -54 dB: above the mixer's dither, far below any music or effect.
constexpr int AudibleLevel = 64;

// device and context are both set or both null once an open attempt ends; HasContext looks only at
// the context.
struct State {
  AudioMode mode = AudioMode::Closed;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
#ifndef __EMSCRIPTEN__
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif
  std::vector<ALshort> scratch;
  double pendingFrames = 0.0;
  int generation = 0;
  int64_t audibleFrames = 0;
};

State& S() {
  static State state;
  return state;
}

// On failure it also closes the device and clears both pointers, so Open can try the next kind of
// output from a clean state.
bool MakeContext(const ALCint* attributes) {
  State& s = S();
  s.context = alcCreateContext(s.device, attributes);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    s.context = nullptr;
    alcCloseDevice(s.device);
    s.device = nullptr;
    return false;
  }
  return true;
}

bool OpenDefault() {
  State& s = S();
  s.device = alcOpenDevice(nullptr);
  if (!s.device) return false;
  return MakeContext(nullptr);
}

#ifdef __EMSCRIPTEN__
// The browser's OpenAL has no loopback device: without an output there is no sound at all.
bool OpenNullOutput() { return false; }
#else
bool OpenNullOutput() {
  State& s = S();
  // Asked with a null device because the loopback functions are needed before there is a device to
  // ask.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !s.renderSamples) return false;
  s.device = openLoopback(nullptr);
  if (!s.device) return false;
  // A loopback device has no output format of its own, so it is given here. It must match what
  // Advance reads: interleaved 16-bit stereo at NullOutputRate. The zero ends the list.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               NullOutputRate,
                               0};
  return MakeContext(attributes);
}
#endif

}  // namespace

AudioMode AudioDevice::Open(Request request) {
  State& s = S();
  if (s.mode != AudioMode::Closed) Close();
  // Raised whatever the outcome, even for silence, so names made under the previous device stop
  // matching.
  ++s.generation;
  // Auto without an output falls through to the loopback branch, a NullOutput request starts
  // there, and Silent skips both.
  if (request == Request::Auto && OpenDefault()) {
    s.mode = AudioMode::Device;
  } else if (request != Request::Silent && OpenNullOutput()) {
    if (request == Request::Auto) Log::Warning("no audio output device; sounds run without output");
    s.mode = AudioMode::NullOutput;
  } else {
    if (request != Request::Silent) Log::Warning("no audio device at all; running silent");
    s.mode = AudioMode::Silent;
  }
  return s.mode;
}

void AudioDevice::Close() {
  State& s = S();
  if (s.context) {
    // The context is released from use before it is destroyed, and the device is closed only after
    // its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
  }
  if (s.device) alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  // The generation is left alone: starting it again would let old names match a new device.
  s.mode = AudioMode::Closed;
  s.pendingFrames = 0.0;
  s.audibleFrames = 0;
}

AudioMode AudioDevice::Mode() { return S().mode; }

AudioMode AudioDevice::Ensure() {
  if (S().mode == AudioMode::Closed) Open(Request::Auto);
  return S().mode;
}

bool AudioDevice::HasContext() { return S().context != nullptr; }

void AudioDevice::Advance(float seconds) {
  State& s = S();
  if (s.mode != AudioMode::NullOutput || seconds <= 0.0f) return;
  // The fraction of a frame is carried over so that time does not drift. A step of 1/60 s is 367.5
  // frames: the first call renders 367 and keeps 0.5, the next renders 368.
  s.pendingFrames += static_cast<double>(seconds) * NullOutputRate;
  const auto frames = static_cast<ALCsizei>(s.pendingFrames);
  if (frames <= 0) return;
  s.pendingFrames -= frames;
  s.scratch.resize(static_cast<size_t>(frames) * StereoChannels);
#ifndef __EMSCRIPTEN__
  s.renderSamples(s.device, s.scratch.data(), frames);
#endif
  for (ALCsizei i = 0; i < frames; ++i) {
    const ALshort left = s.scratch[static_cast<size_t>(i) * StereoChannels];
    const ALshort right = s.scratch[static_cast<size_t>(i) * StereoChannels + 1];
    // One loud channel is enough, and a frame counts once even if both are loud. A level of
    // exactly 64 does not count.
    if (std::abs(left) > AudibleLevel || std::abs(right) > AudibleLevel) ++s.audibleFrames;
  }
}

int64_t AudioDevice::AudibleFrames() { return S().audibleFrames; }

// Also 0 for a real output, whose rate is not queried.
int AudioDevice::SampleRate() { return S().mode == AudioMode::NullOutput ? NullOutputRate : 0; }

}  // namespace engine

namespace engine {

int AudioDevice::Generation() { return S().generation; }

}  // namespace engine
