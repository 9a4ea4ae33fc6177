// ISettingPorts: what the settings window reads and changes outside the UI:
// the music and sound mutes, vibration, the social sign-in with its reward,
// the build's platform and sales area, the version, and the publisher's pages.
// The defaults keep everything in memory, so the window runs in tests alone.
#pragma once

#include <functional>
#include <string>

namespace siege {

class ISettingPorts {
public:
  virtual ~ISettingPorts() = default;

  virtual bool IsBGMMute() const { return bgmMute; }
  virtual void SetBGMMute(bool mute) { bgmMute = mute; }
  virtual bool IsMute() const { return effectMute; }
  virtual void SetMute(bool mute) { effectMute = mute; }
  virtual bool IsShake() const { return shake; }
  virtual void ChangeShake() { shake = !shake; }

  virtual bool IsLoggedIn() const { return false; }
  // Starts the sign-in; `complete` runs after a successful first sign-in.
  virtual void LoginToFB(std::function<void()> /*complete*/) {}
  virtual int GetLoginFBGoldReward() const { return 0; }

  virtual bool IsAndroid() const { return false; }
  // The build's sales area: 0 is the mainland build.
  virtual int Area() const { return 1; }
  virtual std::string Version() const { return "0.0.0"; }

  virtual bool OpenRatingPage() { return false; }
  virtual bool OpenUserAgreement() { return false; }
  virtual bool OpenPrivacyPolicy() { return false; }

private:
  bool bgmMute = false;
  bool effectMute = false;
  bool shake = true;
};

}  // namespace siege
