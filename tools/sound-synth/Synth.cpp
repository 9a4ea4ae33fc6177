#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace tools {
namespace {

constexpr float Pi2 = 6.28318530718f;
constexpr float Peak = 0.85f;

// Equal-tempered note frequency, A4 = 440 Hz, by semitones from A4.
float Note(int semitones) { return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f); }

constexpr int C5 = 3;
constexpr int E5 = 7;
constexpr int G5 = 10;
constexpr int C6 = 15;
constexpr int A4 = 0;
constexpr int F4 = -4;
constexpr int D4 = -7;

float Wave(int wave, float phase, std::minstd_rand& noise) {
  switch (wave) {
    case 1: return std::tanh(std::sin(phase) * 3.0f) * 0.7f;
    case 2: return 2.0f / 3.14159f * std::asin(std::sin(phase));
    case 3: return std::uniform_real_distribution<float>(-1.0f, 1.0f)(noise);
    case 4: return std::sin(phase) + 0.4f * std::sin(phase * 2.76f) + 0.2f * std::sin(phase * 5.4f);
    default: return std::sin(phase);
  }
}

std::vector<Voice> Arpeggio(const std::vector<int>& notes, float step, float length, float gain, int wave) {
  std::vector<Voice> voices;
  for (size_t i = 0; i < notes.size(); ++i) {
    Voice v;
    v.start = step * static_cast<float>(i);
    v.length = length;
    v.fromHz = v.toHz = Note(notes[i]);
    v.gain = gain;
    v.decay = 4.0f;
    v.wave = wave;
    voices.push_back(v);
  }
  return voices;
}

}  // namespace

std::vector<int16_t> Synth::Render(const std::vector<Voice>& voices, float seconds) {
  const size_t count = static_cast<size_t>(seconds * SampleRate);
  std::vector<float> mix(count, 0.0f);
  std::minstd_rand noise(7);
  for (const Voice& v : voices) {
    float phase = 0.0f;
    float low = 0.0f;
    const size_t first = static_cast<size_t>(v.start * SampleRate);
    const size_t span = static_cast<size_t>(v.length * SampleRate);
    for (size_t i = 0; i < span && first + i < count; ++i) {
      const float t = static_cast<float>(i) / SampleRate;
      const float along = t / std::max(v.length, 1e-3f);
      const float hz = v.fromHz + (v.toHz - v.fromHz) * along;
      phase += Pi2 * hz / SampleRate;
      float sample = Wave(v.wave, phase, noise);
      // Noise is smoothed towards the voice's pitch so swooshes have a colour.
      if (v.wave == 3) {
        const float k = std::clamp(hz / SampleRate * 6.0f, 0.01f, 1.0f);
        low += (sample - low) * k;
        sample = low * 2.0f;
      }
      const float envelope = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) * v.decay);
      // A short fade at the very end keeps every voice free of clicks.
      const float tail = std::min(1.0f, (v.length - t) / 0.01f);
      mix[first + i] += sample * envelope * tail * v.gain;
    }
  }
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const float limited = std::tanh(mix[i]) * Peak;
    out[i] = static_cast<int16_t>(limited * 32767.0f);
  }
  return out;
}

std::vector<Voice> Synth::Effect(const std::string& name, float& seconds) {
  std::vector<Voice> v;
  if (name == "ui_click") {
    seconds = 0.09f;
    v = {{0.0f, 0.08f, 1500.0f, 1100.0f, 0.5f, 0.002f, 40.0f, 0},
         {0.0f, 0.02f, 4000.0f, 4000.0f, 0.12f, 0.001f, 80.0f, 3}};
  } else if (name == "victory") {
    seconds = 1.7f;
    v = Arpeggio({C5, E5, G5, C6}, 0.12f, 0.6f, 0.35f, 4);
    for (int n : {C5, E5, G5, C6}) v.push_back({0.5f, 1.2f, Note(n), Note(n), 0.22f, 0.02f, 2.2f, 4});
  } else if (name == "upgrade") {
    seconds = 0.75f;
    v = {{0.0f, 0.35f, 300.0f, 900.0f, 0.3f, 0.01f, 3.0f, 2}};
    auto sparkle = Arpeggio({G5, C6, C6 + 4, C6 + 7}, 0.07f, 0.35f, 0.25f, 4);
    for (auto& s : sparkle) s.start += 0.25f;
    v.insert(v.end(), sparkle.begin(), sparkle.end());
  } else if (name == "tower_lost") {
    seconds = 0.95f;
    v = Arpeggio({A4, F4, D4}, 0.18f, 0.45f, 0.3f, 1);
  } else if (name == "tower_damaged") {
    seconds = 0.36f;
    v = {{0.0f, 0.35f, 180.0f, 55.0f, 0.8f, 0.003f, 9.0f, 0}, {0.0f, 0.12f, 900.0f, 300.0f, 0.35f, 0.001f, 25.0f, 3}};
  } else if (name == "tower_touch") {
    seconds = 0.13f;
    v = {{0.0f, 0.12f, 880.0f, 990.0f, 0.4f, 0.003f, 20.0f, 2}};
  } else if (name == "soldier_fight") {
    seconds = 0.26f;
    v = {{0.0f, 0.25f, 1250.0f, 1180.0f, 0.35f, 0.001f, 18.0f, 4},
         {0.0f, 0.05f, 3000.0f, 1500.0f, 0.3f, 0.001f, 50.0f, 3}};
  } else if (name == "link_request") {
    seconds = 0.22f;
    v = Arpeggio({E5, A4 + 12}, 0.08f, 0.12f, 0.35f, 2);
  } else if (name == "line_cut") {
    seconds = 0.26f;
    v = {{0.0f, 0.25f, 500.0f, 3500.0f, 0.6f, 0.03f, 6.0f, 3}, {0.05f, 0.1f, 1800.0f, 900.0f, 0.15f, 0.001f, 30.0f, 0}};
  } else if (name == "defeat") {
    seconds = 1.45f;
    v = Arpeggio({E5 - 12 + 12, C5, A4, A4 - 5}, 0.28f, 0.6f, 0.3f, 2);
  } else if (name == "tower_captured") {
    seconds = 0.62f;
    v = Arpeggio({G5 - 12, C5 + 12 - 12, G5}, 0.09f, 0.35f, 0.32f, 1);
    v.push_back({0.18f, 0.4f, Note(C6), Note(C6), 0.2f, 0.01f, 5.0f, 4});
  } else if (name == "soldier_arrive") {
    seconds = 0.16f;
    v = {{0.0f, 0.15f, 420.0f, 640.0f, 0.4f, 0.004f, 22.0f, 0}};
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
