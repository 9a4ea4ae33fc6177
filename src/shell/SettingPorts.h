// SettingPorts: the settings window's view of the game: the audio service's
// mutes, the player data's vibration and sign-in state, the root object's
// sign-in, the build settings and the publisher's pages. It also keeps the
// audio service's switches in the save, so they outlive a restart.
#pragma once

#include "src/ui/ISettingPorts.h"

namespace siege {

class SettingPorts : public ISettingPorts {
public:
  // Points the audio service's settings ("IsEffectMute", "IsBGMMute", "IsOpenSpatialBlend")
  // at their entries of the save.
  static void BindAudioSettingsToSave();

  bool IsBGMMute() const override;
  void SetBGMMute(bool mute) override;
  bool IsMute() const override;
  void SetMute(bool mute) override;
  bool IsShake() const override;
  void ChangeShake() override;

  bool IsLoggedIn() const override;
  void LoginToFB(std::function<void()> complete) override;
  int GetLoginFBGoldReward() const override;

  bool IsAndroid() const override;
  int Area() const override;
  std::string Version() const override;

  bool OpenRatingPage() override;
  bool OpenUserAgreement() override;
  bool OpenPrivacyPolicy() override;
};

}  // namespace siege
