/*
 * Crossfades looping themes over two decks: Play picks a deck and sets the targets, and Update
 * moves each level towards its target and frees a deck that has faded to zero. A deck with an
 * empty key is free. The latest request is kept even while music is off, so SetOff(false) can
 * start it.
 */
#include "src/audio/MusicPlayer.h"

#include <algorithm>

namespace siege {

MusicPlayer::MusicPlayer(engine::Object* host) {
  for (Deck& deck : decks) deck.source = host->AddComponent<engine::AudioStreamSource>();
}

MusicPlayer::Deck* MusicPlayer::DeckFor(const std::string& key) {
  for (Deck& deck : decks) {
    if (!deck.key.empty() && deck.key == key) return &deck;
  }
  return nullptr;
}

void MusicPlayer::Play(const std::string& key, std::shared_ptr<engine::AudioStream> stream) {
  if (key == wantedKey) return;
  wantedKey = key;
  wanted = std::move(stream);
  if (off) return;
  if (key.empty()) {
    for (Deck& deck : decks) deck.target = 0.0f;
    return;
  }
  // Going back to a theme that is still fading out turns it round where it is.
  if (Deck* back = DeckFor(key); back && back->source->IsPlaying()) {
    active = static_cast<size_t>(back - decks.data());
  } else {
    // A free active deck is reused; otherwise the other one is taken, 1 - 0 = 1, even if an older
    // theme is still fading out on it.
    active = decks[active].key.empty() ? active : 1 - active;
    Deck& deck = decks[active];
    deck.key = key;
    deck.source->stream = wanted;
    deck.level = 0.0f;
    Start(deck);
  }
  for (size_t i = 0; i < decks.size(); ++i) decks[i].target = i == active ? 1.0f : 0.0f;
}

void MusicPlayer::Start(Deck& deck) {
  deck.source->loop = true;
  deck.source->SetMute(muted);
  deck.source->SetVolume(deck.level * Volume);
  deck.source->Play();
}

void MusicPlayer::SetOff(bool value) {
  if (off == value) return;
  off = value;
  if (off) {
    for (Deck& deck : decks) {
      deck.source->Stop();
      deck.key.clear();
      deck.level = deck.target = 0.0f;
    }
    return;
  }
  // Null when no theme was asked for yet or the last request was the empty key.
  if (!wanted) return;
  Deck& deck = decks[active];
  deck.key = wantedKey;
  deck.source->stream = wanted;
  deck.level = 0.0f;
  deck.target = 1.0f;
  Start(deck);
}

void MusicPlayer::SetMute(bool value) {
  muted = value;
  for (Deck& deck : decks) deck.source->SetMute(value);
}

void MusicPlayer::Update(float realDt) {
  // A frame of 0.3 seconds moves a level by 0.3 / 1.5 = 0.2.
  const float step = realDt / FadeSeconds;
  for (Deck& deck : decks) {
    if (deck.key.empty()) continue;
    // The clamp lands exactly on the target, which the equality tests below and in IsFading depend
    // on.
    deck.level =
        deck.level < deck.target ? std::min(deck.target, deck.level + step) : std::max(deck.target, deck.level - step);
    deck.source->SetVolume(deck.level * Volume);
    if (deck.target == 0.0f && deck.level == 0.0f) {
      deck.source->Stop();
      deck.key.clear();
    }
  }
}

const std::string& MusicPlayer::Current() const {
  static const std::string none;
  const Deck& deck = decks[active];
  // A theme that is fading out no longer counts as current. The static empty string keeps the
  // returned reference valid.
  return off || deck.target == 0.0f ? none : deck.key;
}

const engine::AudioStreamSource* MusicPlayer::Active() const { return off ? nullptr : decks[active].source; }

bool MusicPlayer::IsFading() const {
  return std::any_of(decks.begin(), decks.end(),
                     [](const Deck& deck) { return !deck.key.empty() && deck.level != deck.target; });
}

}  // namespace siege
