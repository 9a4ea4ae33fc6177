#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tools {
namespace {

constexpr float Pi2 = 6.28318530718f;
constexpr float Peak = 0.85f;

// Equal-tempered note frequency, A4 = 440 Hz, by semitones from A4.
float Note(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

constexpr int C4 = -9;
constexpr int D4 = -7;
constexpr int F4 = -4;
constexpr int G4 = -2;
constexpr int A4 = 0;
constexpr int C5 = 3;
constexpr int E5 = 7;
constexpr int G5 = 10;
constexpr int A5 = 12;
constexpr int C6 = 15;
constexpr int E6 = 19;
constexpr int G6 = 22;

// The state one voice carries from sample to sample.
struct VoiceState {
  float phase = 0.0f;
  float low = 0.0f;
  float band = 0.0f;  // resonant filter: band-pass and low-pass outputs
  float lowPass = 0.0f;
};

float Tone(Wave wave, float phase, float along) {
  switch (wave) {
    case Wave::SoftSquare: return std::tanh(std::sin(phase) * 3.0f) * 0.7f;
    case Wave::Triangle: return 2.0f / 3.14159f * std::asin(std::sin(phase));
    case Wave::Bell: return std::sin(phase) + 0.4f * std::sin(phase * 2.76f) + 0.2f * std::sin(phase * 5.4f);
    case Wave::Brass: {
      // Upper harmonics open up as the note sounds, as a horn's do.
      float sum = 0.0f;
      const float bright = 0.55f + 0.45f * std::min(1.0f, along * 6.0f);
      for (int h = 1; h <= 8; ++h) sum += std::sin(phase * static_cast<float>(h)) * std::pow(bright, h - 1) / h;
      return std::tanh(sum * 1.4f) * 0.8f;
    }
    case Wave::Metal: {
      const float fade = std::exp(-along * 6.0f);
      return 0.6f * std::sin(phase) + 0.5f * std::sin(phase * 2.76f) * fade + 0.4f * std::sin(phase * 5.40f) * fade +
             0.3f * std::sin(phase * 8.93f) * fade * fade;
    }
    default: return std::sin(phase);
  }
}

float Sample(const Voice& v, VoiceState& s, float hz, float along, std::minstd_rand& noise) {
  if (v.wave == Wave::Noise) {
    const float white = std::uniform_real_distribution<float>(-1.0f, 1.0f)(noise);
    const float k = std::clamp(hz / Synth::SampleRate * 6.0f, 0.01f, 1.0f);
    s.low += (white - s.low) * k;
    return s.low * 2.0f;
  }
  if (v.wave == Wave::BandNoise) {
    // A state-variable filter with a narrow band: noise that has a pitch one can hear glide.
    const float white = std::uniform_real_distribution<float>(-1.0f, 1.0f)(noise);
    const float f = 2.0f * std::sin(3.14159f * std::min(hz, Synth::SampleRate * 0.2f) / Synth::SampleRate);
    constexpr float Damping = 0.25f;
    s.lowPass += f * s.band;
    const float high = white - s.lowPass - Damping * s.band;
    s.band += f * high;
    return s.band * 1.8f;
  }
  return Tone(v.wave, s.phase, along);
}

Voice Note(float start, float length, int note, float gain, Wave wave, float decay = 4.0f) {
  Voice v;
  v.start = start;
  v.length = length;
  v.fromHz = v.toHz = Note(note);
  v.gain = gain;
  v.decay = decay;
  v.wave = wave;
  return v;
}

Voice Glide(float start, float length, float fromHz, float toHz, float gain, Wave wave, float attack, float decay) {
  Voice v;
  v.start = start;
  v.length = length;
  v.fromHz = fromHz;
  v.toHz = toHz;
  v.gain = gain;
  v.attack = attack;
  v.decay = decay;
  v.wave = wave;
  return v;
}

std::vector<Voice> Arpeggio(const std::vector<int>& notes, float step, float length, float gain, Wave wave) {
  std::vector<Voice> voices;
  for (size_t i = 0; i < notes.size(); ++i)
    voices.push_back(Note(step * static_cast<float>(i), length, notes[i], gain, wave));
  return voices;
}

// A soft low drum under the big moments.
Voice Thump(float start, float gain) { return Glide(start, 0.35f, 120.0f, 60.0f, gain, Wave::Sine, 0.002f, 9.0f); }

}  // namespace

std::vector<int16_t> Synth::Render(const std::vector<Voice>& voices, float seconds) {
  const size_t count = static_cast<size_t>(seconds * SampleRate);
  std::vector<float> mix(count, 0.0f);
  std::minstd_rand noise(7);
  for (const Voice& v : voices) {
    VoiceState state;
    const size_t first = static_cast<size_t>(v.start * SampleRate);
    const size_t span = static_cast<size_t>(v.length * SampleRate);
    for (size_t i = 0; i < span && first + i < count; ++i) {
      const float t = static_cast<float>(i) / SampleRate;
      const float along = t / std::max(v.length, 1e-3f);
      // Even in pitch, as a voice sliding up or down sounds.
      float hz = v.fromHz * std::pow(v.toHz / v.fromHz, along);
      if (v.vibrato > 0.0f) hz *= std::pow(2.0f, v.vibrato * std::sin(Pi2 * 5.5f * t) / 12.0f);
      state.phase += Pi2 * hz / SampleRate;
      const float sample = Sample(v, state, hz, along, noise);
      const float envelope = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) * v.decay);
      // A short fade at the very end keeps every voice free of clicks.
      const float tail = std::min(1.0f, (v.length - t) / 0.01f);
      mix[first + i] += sample * envelope * tail * v.gain;
    }
  }
  std::vector<int16_t> out(count);
  // A voice that runs past the sound's end is faded there rather than cut with a click.
  const size_t fade = std::min(count, static_cast<size_t>(0.01f * SampleRate));
  for (size_t i = 0; i < count; ++i) {
    const float end = i + fade >= count ? static_cast<float>(count - i) / static_cast<float>(fade) : 1.0f;
    const float limited = std::tanh(mix[i]) * Peak * end;
    out[i] = static_cast<int16_t>(limited * 32767.0f);
  }
  return out;
}

std::vector<Voice> Synth::Effect(const std::string& name, float& seconds) {
  std::vector<Voice> v;
  if (name == "ui_click") {
    // A short wooden tock: a falling tone and a tick of hiss on top.
    seconds = 0.07f;
    v = {Glide(0.0f, 0.06f, 1900.0f, 950.0f, 0.55f, Wave::Sine, 0.001f, 60.0f),
         Glide(0.0f, 0.015f, 5000.0f, 5000.0f, 0.12f, Wave::Noise, 0.0005f, 120.0f)};
  } else if (name == "victory") {
    // A fanfare: three pick-up notes, a held chord, bells over it and a drum under it.
    seconds = 1.8f;
    for (int i = 0; i < 3; ++i) v.push_back(Note(0.13f * i, 0.11f, G4, 0.32f, Wave::Brass, 3.0f));
    for (int n : {C5, E5, G5}) {
      Voice held = Note(0.39f, 1.35f, n, n == C5 ? 0.3f : 0.2f, Wave::Brass, 1.6f);
      held.attack = 0.02f;
      held.vibrato = 0.12f;
      v.push_back(held);
    }
    auto bells = Arpeggio({C6, E6, G6}, 0.08f, 0.9f, 0.14f, Wave::Bell);
    for (auto& b : bells) b.start += 0.45f;
    v.insert(v.end(), bells.begin(), bells.end());
    v.push_back(Thump(0.39f, 0.7f));
  } else if (name == "upgrade") {
    // Coins and a rise: two bright pings over a rising sweep and a quick sparkle.
    seconds = 0.85f;
    v = {Glide(0.0f, 0.35f, 300.0f, 1200.0f, 0.22f, Wave::Triangle, 0.01f, 3.0f),
         Note(0.05f, 0.3f, E6 + 12, 0.2f, Wave::Metal, 9.0f), Note(0.14f, 0.45f, G6 + 12, 0.2f, Wave::Metal, 7.0f)};
    auto sparkle = Arpeggio({G5, C6, E6, G6}, 0.06f, 0.35f, 0.18f, Wave::Bell);
    for (auto& s : sparkle) s.start += 0.3f;
    v.insert(v.end(), sparkle.begin(), sparkle.end());
  } else if (name == "tower_lost") {
    // A tower falls to the enemy: a dull knock and three falling notes.
    seconds = 0.95f;
    v = Arpeggio({A4, F4, D4}, 0.18f, 0.45f, 0.28f, Wave::SoftSquare);
    v.push_back(Thump(0.0f, 0.55f));
  } else if (name == "tower_damaged") {
    // A blow on stone: a low thud and a short crumble.
    seconds = 0.34f;
    v = {Glide(0.0f, 0.32f, 170.0f, 55.0f, 0.8f, Wave::Sine, 0.003f, 10.0f),
         Glide(0.0f, 0.18f, 700.0f, 250.0f, 0.45f, Wave::BandNoise, 0.002f, 16.0f)};
  } else if (name == "tower_touch") {
    // Picking a tower up: a soft rising blip.
    seconds = 0.12f;
    v = {Glide(0.0f, 0.11f, 660.0f, 990.0f, 0.42f, Wave::Triangle, 0.003f, 18.0f)};
  } else if (name == "soldier_fight") {
    // Blades meeting: a ring of metal and a hiss of the strike.
    seconds = 0.24f;
    v = {Glide(0.0f, 0.23f, 2300.0f, 2250.0f, 0.3f, Wave::Metal, 0.0008f, 16.0f),
         Glide(0.0f, 0.04f, 6000.0f, 4000.0f, 0.28f, Wave::Noise, 0.0005f, 60.0f)};
  } else if (name == "link_request") {
    // Sending soldiers off: a whoosh that rises and a two-note call.
    seconds = 0.25f;
    v = {Glide(0.0f, 0.2f, 400.0f, 1800.0f, 0.5f, Wave::BandNoise, 0.03f, 8.0f)};
    auto call = Arpeggio({E5, A5}, 0.08f, 0.12f, 0.26f, Wave::Triangle);
    v.insert(v.end(), call.begin(), call.end());
  } else if (name == "line_cut") {
    // A slice: a fast falling swish and a thin ting.
    seconds = 0.22f;
    v = {Glide(0.0f, 0.16f, 3200.0f, 700.0f, 0.45f, Wave::BandNoise, 0.005f, 10.0f),
         Glide(0.02f, 0.12f, 3500.0f, 3400.0f, 0.1f, Wave::Metal, 0.001f, 30.0f)};
  } else if (name == "defeat") {
    // The sad horn: four slow falling notes, the last one held and sagging.
    seconds = 1.7f;
    const int notes[] = {G4, G4 - 1, G4 - 2};
    for (int i = 0; i < 3; ++i) {
      Voice n = Note(0.28f * i, 0.26f, notes[i], 0.55f, Wave::Brass, 2.5f);
      n.attack = 0.03f;
      v.push_back(n);
    }
    Voice last = Glide(0.84f, 0.85f, Note(G4 - 3), Note(G4 - 4), 0.55f, Wave::Brass, 0.03f, 2.2f);
    last.vibrato = 0.35f;
    v.push_back(last);
    v.push_back(Note(0.84f, 0.85f, C4 - 12 + 4, 0.3f, Wave::Triangle, 2.5f));
  } else if (name == "tower_captured") {
    // A tower won: a bright two-note horn call with a bell on top and a drum under it.
    seconds = 0.62f;
    v = {Note(0.0f, 0.1f, C5, 0.3f, Wave::Brass, 4.0f), Note(0.1f, 0.45f, G5, 0.3f, Wave::Brass, 4.0f),
         Note(0.1f, 0.5f, E6, 0.14f, Wave::Bell, 5.0f), Thump(0.1f, 0.45f)};
  } else if (name == "soldier_arrive") {
    // A friend joins: a small soft drop of sound, heard often, so quiet.
    seconds = 0.08f;
    v = {Glide(0.0f, 0.075f, 520.0f, 820.0f, 0.34f, Wave::Sine, 0.003f, 35.0f)};
  }
  return v;
}

const std::vector<std::string>& Synth::EffectNames() {
  static const std::vector<std::string> names = {"ui_click",      "victory",     "upgrade",        "tower_lost",
                                                 "tower_damaged", "tower_touch", "soldier_fight",  "link_request",
                                                 "line_cut",      "defeat",      "tower_captured", "soldier_arrive"};
  return names;
}

}  // namespace tools
