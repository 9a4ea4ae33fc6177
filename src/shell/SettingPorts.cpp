/*
 * Answers the settings window by passing each request on to the service that owns the value,
 * keeping no state of its own. Separately, BindAudioSettingsToSave gives the audio service a pair
 * of callbacks, one to read and one to write a setting by name. Both go through MuteEntry first
 * and fall back to a numeric save entry under SaveKey, so a setting is read from the place it was
 * written to.
 */
#include "src/shell/SettingPorts.h"

#include "engine/core/ServiceSet.h"
#include "src/ads/SDKConfig.h"
#include "src/ads/SdkTool.h"
#include "src/audio/AudioServices.h"
#include "src/battle/LevelServices.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/PlayerDataKey.h"
#include "src/player/PlayerDataServices.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/GameController.h"

namespace siege {
namespace {

// The player data keeps the two mutes; any other audio setting lives in the save as a number.
LocalDataBool* MuteEntry(const std::string& setting) {
  // The returned pointer refers to an entry inside the player data service, which keeps ownership;
  // null means the setting is not one of the two mutes.
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  if (setting == "IsEffectMute") return &data.IsEffectMute;
  if (setting == "IsBGMMute") return &data.IsBGMMute;
  return nullptr;
}

std::string SaveKey(const std::string& setting) {
  // One setting has its own key constant in the save; other names serve as their own key.
  return setting == "IsOpenSpatialBlend" ? std::string(PlayerDataKey::IsOpenSpatialBlend) : setting;
}

}  // namespace

void SettingPorts::BindAudioSettingsToSave() {
  // The callbacks capture nothing and fetch the player data on each call, so they hold no pointer
  // that could go stale. The store speaks in ints: a mute reads as 1 or 0, and writing a nonzero
  // value such as 2 mutes.
  AudioServices::SetSettingStore({
      [](const std::string& setting) {
        if (LocalDataBool* entry = MuteEntry(setting)) return entry->Value() ? 1 : 0;
        return DataSaveHelper::GetInt(SaveKey(setting), 0);
      },
      [](const std::string& setting, int value) {
        if (LocalDataBool* entry = MuteEntry(setting)) {
          entry->SetValue(value != 0);
        } else {
          DataSaveHelper::SetInt(SaveKey(setting), value);
        }
      },
  });
}

// Asks the audio service for its current state and not the save entry behind it.
bool SettingPorts::IsBGMMute() const { return engine::Service<AudioServices>().IsBGMMute; }

void SettingPorts::SetBGMMute(bool mute) { engine::Service<AudioServices>().SetBGMMute(mute); }

bool SettingPorts::IsMute() const { return engine::Service<AudioServices>().IsMute; }

void SettingPorts::SetMute(bool mute) { engine::Service<AudioServices>().SetMute(mute); }

bool SettingPorts::IsShake() const { return engine::Service<PlayerDataServices>().IsShake.Value(); }

void SettingPorts::ChangeShake() { engine::Service<PlayerDataServices>().ChangeShake(); }

bool SettingPorts::IsLoggedIn() const { return engine::Service<PlayerDataServices>().IsLoggedIn(); }

void SettingPorts::LoginToFB(std::function<void()> complete) {
  engine::RequireService<GameController>().LoginToFB(std::move(complete));
}

int SettingPorts::GetLoginFBGoldReward() const { return engine::Service<LevelServices>().GetLoginFBGoldReward(); }

// Decided at run time from the SDK configuration, not by a compile-time platform check.
bool SettingPorts::IsAndroid() const { return SDKConfig::Ensure().SdkConfigData.Platform == SDKPlatform::Android; }

int SettingPorts::Area() const { return SDKConfig::Ensure().SdkConfigData.AreaInfo; }

std::string SettingPorts::Version() const { return BuildSettings::Current().Version; }

bool SettingPorts::OpenRatingPage() { return SdkTool::OpenRate(); }

bool SettingPorts::OpenUserAgreement() { return SdkTool::OpenUserAgreement(); }

bool SettingPorts::OpenPrivacyPolicy() { return SdkTool::OpenPrivacyPolicy(); }

}  // namespace siege
