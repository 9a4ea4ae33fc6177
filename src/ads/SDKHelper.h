// SDKHelper: the facade windows call for outside services: rewarded and
// interstitial advertisements by place name, and the social sign-in. The game
// root runs Init once after the tables and the player data are loaded.
#pragma once

#include "engine/core/ServiceSet.h"

#include <functional>
#include <string>

namespace siege {

class SDKHelper {
public:
  // The interstitial place: it neither counts as an advertisement task nor opens the mask at once.
  static constexpr const char* InterstitialScene = "Screen";
  static constexpr int SignInFailedTextId = 100122;

  void Init();
  void ADInit();
  bool IsInit() const { return isInit; }

  // Whether an advertisement for the place `sceneId` is ready now.
  bool IsHaveAd(const std::string& sceneId);
  // Shows the place's advertisement. endAct(success) runs exactly once: true when it was watched to
  // the end, false when it failed, was closed early, or no advertisement came within the wait.
  void ShowAd(const std::string& sceneId, std::function<void(bool)> endAct);

  // Signs in to the social network; successAct runs only when the player is signed in.
  void FbLogin(std::function<void()> successAct);

private:
  friend class engine::ServiceSet;
  SDKHelper() = default;

  bool isInit = false;
  bool adsEnabled = false;
};

}  // namespace siege
