// MusicPlayer: the game's music on the "BGM" object: two streaming decks so
// that a new theme fades in while the old one fades out. AudioServices owns
// it, tells it the theme the scene wants and the player's music switch, and
// drives the fades once a frame in real time.
#pragma once

#include "engine/audio/AudioStream.h"
#include "engine/audio/AudioStreamSource.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <string>

namespace siege {

class MusicPlayer {
public:
  static constexpr float FadeSeconds = 1.5f;
  // Music sits under the effects.
  static constexpr float Volume = 0.6f;

  explicit MusicPlayer(engine::Object* host);

  // Fades over to `stream` under the name `key`; asking again for the theme that plays changes nothing.
  // An empty key fades every theme out.
  void Play(const std::string& key, std::shared_ptr<engine::AudioStream> stream);
  // The music switch: off stops every deck at once; on starts the wanted theme again with a fade.
  void SetOff(bool off);
  // Silences without stopping (an advertisement on top); the switch is left as it is.
  void SetMute(bool mute);
  void Update(float realDt);

  // The theme that plays or fades in; empty when none.
  const std::string& Current() const;
  // The theme last asked for, also while music is switched off.
  const std::string& Wanted() const { return wantedKey; }
  // The deck of the current theme, or null.
  const engine::AudioStreamSource* Active() const;
  bool IsFading() const;

private:
  struct Deck {
    engine::AudioStreamSource* source = nullptr;
    std::string key;
    float level = 0.0f;  // 0..1 of Volume
    float target = 0.0f;
  };
  void Start(Deck& deck);
  Deck* DeckFor(const std::string& key);

  std::array<Deck, 2> decks;
  size_t active = 0;
  std::string wantedKey;
  std::shared_ptr<engine::AudioStream> wanted;
  bool off = false;
  bool muted = false;
};

}  // namespace siege
