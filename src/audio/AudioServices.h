// AudioServices: plays sounds by sound-table id. It keeps the pool of "Sound"
// emitters, lets at most five copies of one sound play at once (rows with
// Priority above 0 always play), frees an emitter when its row's Duration of
// the clip has played, and applies the player's mute and 3D-sound settings.
// It also plays the music (a menu and a battle theme, streamed, faded into
// each other). The game controller calls InitData once and Update every frame.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/audio/AudioSourceBase.h"
#include "src/audio/MusicPlayer.h"

#include <glm/glm.hpp>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace siege {

class AudioServices {
public:
  // Where the player's settings live ("IsEffectMute", "IsBGMMute" as 0/1, "IsOpenSpatialBlend");
  // the player-data service installs its own accessors, the default keeps them in memory.
  struct SettingStore {
    std::function<int(const std::string&)> Get;
    std::function<void(const std::string&, int)> Set;
  };
  static void SetSettingStore(SettingStore store);

  static inline const glm::vec3 DefaultPos{0.0f, 0.0f, 0.0f};
  static constexpr int playingIdenticalCount = 5;
  static inline const std::string soundsAbName = "Sound";
  static inline const std::string MenuTheme = "Music@menu_theme";
  static inline const std::string BattleTheme = "Music@battle_theme";

  AudioSourceBase* bgmAudioSource = nullptr;
  bool IsMute = false;
  bool IsBGMMute = false;
  bool IsEffectPause = false;
  bool IsBGMPause = false;
  bool IsLoaded = false;

  void InitData();
  void Play2DSound(int id, std::function<void()> action = nullptr);
  void SetMute(bool b);
  void SetBGMMute(bool b);
  void MuteAllAudioSource(bool b);
  // Pauses or resumes every playing effect (the battle's pause and the app going to the background).
  void SetEffectPause(bool b);
  // The theme the scene wants ("Bundle@entry" of a stream); asking again for the one playing is free.
  // With music switched off it is only remembered, to start when music is switched on. "" fades music out.
  void PlayMusic(const std::string& key);
  void Update();

  const MusicPlayer& Music() const { return *music; }

  const std::vector<AudioSourceBase*>& PlayingAudio() const { return playingAudio; }
  size_t IdleEmitters() const { return effectAudioPool.size(); }
  size_t EmitterCount() const { return emitters.size(); }

private:
  friend class engine::ServiceSet;
  AudioServices();

  AudioSourceBase* TakeEmitter();
  AudioSourceBase* NewEmitter(const std::string& name);
  void ReturnToEffectPool(AudioSourceBase* emitter, const std::function<void()>& action);
  int CountPlaying(int id) const;

  std::list<AudioSourceBase> emitters;  // stable addresses; never destroyed
  std::vector<AudioSourceBase*> effectAudioPool;
  std::vector<AudioSourceBase*> playingAudio;
  std::unique_ptr<MusicPlayer> music;
  std::string failedMusic;  // a theme that could not be found is reported once, not every frame
};

}  // namespace siege
