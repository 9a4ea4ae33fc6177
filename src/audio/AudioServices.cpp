/*
 * Plays effects on pooled emitters and passes music on to a MusicPlayer. An effect takes an idle
 * emitter and a SoundData record, joins playingAudio, and returns through ReturnToEffectPool once
 * the per-frame Check finds it finished and runs its completion. The emitters list owns the
 * emitters, while the pool and the playing list only point into it. The setters save the mute
 * choices and InitData reads them back, so a setting store has to be installed before InitData for
 * saved choices to count.
 */
#include "src/audio/AudioServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "src/audio/SoundServices.h"
#include "src/base/Define.h"
#include "src/config/ConfigService.h"
#include "src/config/SoundConfig.h"

#include <algorithm>
#include <map>

namespace siege {
namespace {

AudioServices::SettingStore& Store() {
  static AudioServices::SettingStore store;
  static std::map<std::string, int> memory;
  // Each accessor is filled in separately, so a store installed with only one of them still works;
  // an unknown key reads as 0.
  if (!store.Get) store.Get = [](const std::string& key) { return memory.count(key) ? memory[key] : 0; };
  if (!store.Set) store.Set = [](const std::string& key, int value) { memory[key] = value; };
  return store;
}

}  // namespace

void AudioServices::SetSettingStore(SettingStore store) { Store() = std::move(store); }

AudioServices::AudioServices() {
  // This emitter is never put in the effect pool, so no effect can take it over.
  bgmAudioSource = NewEmitter("Sound");
  music = std::make_unique<MusicPlayer>(bgmAudioSource->GO);
}

AudioSourceBase* AudioServices::NewEmitter(const std::string& name) {
  engine::Object* go = engine::World::Create(name);
  go->GetTransform().SetParent(&Define::Sound()->GetTransform(), false);
  go->GetTransform().SetPosition(DefaultPos);
  auto* source = go->AddComponent<engine::AudioSource>();
  emitters.emplace_back(go, source);
  return &emitters.back();
}

void AudioServices::InitData() {
  if (bgmAudioSource && bgmAudioSource->GO) bgmAudioSource->GO->name = "BGM";
  IsMute = Store().Get("IsEffectMute") != 0;
  IsBGMMute = Store().Get("IsBGMMute") != 0;
  // The setters write the value just read straight back, but they are also what passes it on to
  // the sources and the music player.
  SetMute(IsMute);
  SetBGMMute(IsBGMMute);
  IsLoaded = true;
}

int AudioServices::CountPlaying(int id) const {
  return static_cast<int>(std::count_if(playingAudio.begin(), playingAudio.end(), [id](const AudioSourceBase* e) {
    return e->soundData && e->soundData->Config && e->soundData->Config->Id == id;
  }));
}

AudioSourceBase* AudioServices::TakeEmitter() {
  if (!effectAudioPool.empty()) {
    // Idle emitters are reused in the order they came back, and a new one is made only when none
    // is idle.
    AudioSourceBase* emitter = effectAudioPool.front();
    effectAudioPool.erase(effectAudioPool.begin());
    return emitter;
  }
  return NewEmitter("Sound");
}

void AudioServices::Play2DSound(int id, std::function<void()> action) {
  auto config = engine::Service<ConfigService>().TryGet<SoundConfig>(id);
  if (!config) {
    engine::Log::Error("没有找到配置ID   {0}", id);
    return;
  }
  // With a limit of 5, a sixth copy of a row with Priority 0 is dropped here and its action does
  // not run.
  if (config->Priority <= 0 && CountPlaying(id) >= playingIdenticalCount) return;
  AudioSourceBase* emitter = TakeEmitter();
  // SetMute reaches only playing emitters, so one from the pool may still carry an older mute
  // state.
  if (emitter->AudioSource->Muted() != IsMute) emitter->AudioSource->SetMute(IsMute);
  auto data = engine::Service<SoundServices>().GetSoundData();
  data->Config = config;
  // The completion is what gives the emitter back. Without a clip it runs inside PlaySound, before
  // this emitter could join playingAudio.
  data->Complete = [this, emitter, action = std::move(action)] { ReturnToEffectPool(emitter, action); };
  const bool spatial = Store().Get("IsOpenSpatialBlend") == 1;
  if (emitter->PlaySound(data, spatial)) {
    playingAudio.push_back(emitter);
    // A sound begun during a pause is held at once and goes on when SetEffectPause(false) resumes
    // the list.
    if (IsEffectPause) emitter->AudioSource->Pause();
  }
}

void AudioServices::ReturnToEffectPool(AudioSourceBase* emitter, const std::function<void()>& action) {
  emitter->AudioSource->Stop();
  // Runs while the emitter is still out of the pool, so a sound started by the action gets a
  // different one. The action may lengthen playingAudio, which is why the emitter is then removed
  // by value and not by a remembered position.
  if (action) action();
  playingAudio.erase(std::remove(playingAudio.begin(), playingAudio.end(), emitter), playingAudio.end());
  emitter->GO->GetTransform().SetPosition(DefaultPos);
  engine::Service<SoundServices>().PushSoundData(emitter->soundData);
  emitter->soundData.reset();
  // An emitter whose clip was empty never joined the playing list but must still go back idle, once.
  if (std::find(effectAudioPool.begin(), effectAudioPool.end(), emitter) == effectAudioPool.end()) {
    effectAudioPool.push_back(emitter);
  }
}

void AudioServices::SetMute(bool b) {
  IsMute = b;
  Store().Set("IsEffectMute", b ? 1 : 0);
  for (AudioSourceBase* emitter : playingAudio) emitter->AudioSource->SetMute(b);
}

void AudioServices::SetBGMMute(bool b) {
  IsBGMMute = b;
  Store().Set("IsBGMMute", b ? 1 : 0);
  if (bgmAudioSource) bgmAudioSource->AudioSource->SetMute(b);
  music->SetOff(b);
}

void AudioServices::MuteAllAudioSource(bool b) {
  for (AudioSourceBase* emitter : playingAudio) emitter->AudioSource->SetMute(b);
  music->SetMute(b);
}

void AudioServices::PlayMusic(const std::string& key) {
  // Handled before the repeat check, since failedMusic starts out empty and would match an empty
  // key, leaving the music on.
  if (key.empty()) {
    music->Play(key, nullptr);
    return;
  }
  if (key == music->Wanted() || key == failedMusic) return;
  std::shared_ptr<engine::AudioStream> stream;
  try {
    stream = engine::Service<SoundServices>().TryGetAudioStream(key);
  } catch (const std::exception& error) {
    engine::Log::Error("music {0} cannot be played: {1}", key, error.what());
  }
  // Covers both an exception and an entry that is not a stream. The earlier theme plays on, and
  // only the latest failed key is remembered.
  if (!stream) {
    // Music is not worth stopping the game for; the effects go on.
    failedMusic = key;
    return;
  }
  music->Play(key, std::move(stream));
}

void AudioServices::SetEffectPause(bool b) {
  IsEffectPause = b;
  for (AudioSourceBase* emitter : playingAudio) {
    if (b) {
      emitter->AudioSource->Pause();
    } else {
      emitter->AudioSource->UnPause();
    }
  }
}

void AudioServices::Update() {
  // Walk by index over the list as it is: an emitter that leaves moves the next one into its slot,
  // and that one waits until the next frame.
  for (size_t i = 0; i < playingAudio.size(); ++i) playingAudio[i]->Check();
  music->Update(engine::Time::unscaledDeltaTime);
}

}  // namespace siege
