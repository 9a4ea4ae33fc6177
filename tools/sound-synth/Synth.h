// Synth: the small additive and noise synthesiser behind the game's sound
// effects. Each effect is a sum of voices (tone or noise, pitch glide,
// attack and decay) mixed into mono samples and gently limited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Voice {
  float start = 0.0f;  // seconds into the sound
  float length = 0.2f;
  float fromHz = 440.0f;
  float toHz = 440.0f;
  float gain = 0.5f;
  float attack = 0.005f;
  float decay = 6.0f;  // exponential decay rate per second after the attack
  // 0 sine, 1 soft square, 2 triangle, 3 noise, 4 bell (sine with inharmonic partials)
  int wave = 0;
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
