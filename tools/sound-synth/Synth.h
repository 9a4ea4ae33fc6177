// Synth: the small additive and noise synthesiser behind the game's sound
// effects. Each effect is a sum of voices (tone, brass, metal or filtered
// noise, with a pitch glide, attack and decay) mixed into mono samples and
// gently limited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

enum class Wave {
  Sine,
  SoftSquare,
  Triangle,
  Noise,     // smoothed towards the voice's pitch: low values rumble, high ones hiss
  Bell,      // sine with soft inharmonic partials
  Brass,     // bright harmonic stack, for fanfares and horns
  Metal,     // loud inharmonic partials that die fast: blades and coins
  BandNoise  // noise through a resonant band at the voice's pitch: whooshes and swishes
};

struct Voice {
  float start = 0.0f;  // seconds into the sound
  float length = 0.2f;
  float fromHz = 440.0f;
  float toHz = 440.0f;  // the pitch glides from fromHz to toHz over the voice, evenly in pitch
  float gain = 0.5f;
  float attack = 0.005f;
  float decay = 6.0f;  // exponential decay rate per second after the attack
  Wave wave = Wave::Sine;
  float vibrato = 0.0f;  // depth in semitones at 5.5 Hz, for held horn notes
};

class Synth {
public:
  static constexpr int SampleRate = 22050;

  static std::vector<int16_t> Render(const std::vector<Voice>& voices, float seconds);
  // The voices of the effect `name` ("ui_click", "victory", ...); empty for an unknown name.
  static std::vector<Voice> Effect(const std::string& name, float& seconds);
  static const std::vector<std::string>& EffectNames();
};

}  // namespace tools
