#include "src/ads/SDKHelper.h"

#include "engine/core/Log.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/SocialSignIn.h"
#include "src/ads/AdGroupController.h"
#include "src/ads/AdHooks.h"
#include "src/ads/SDKConfig.h"
#include "src/config/LanguageHelper.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <utility>

namespace siege {

void SDKHelper::Init() {
  if (isInit) return;
  const SDKConfigData& data = SDKConfig::Ensure().SdkConfigData;
  engine::SocialSignIn::Instance().Configure(data.SignInSimulation);
  adsEnabled = data.AdNetwork.Enabled;
  isInit = true;
  if (!adsEnabled) {
    engine::Log::Info("the ad network is switched off in the build settings");
    return;
  }
  engine::AdNetwork::Instance().Configure(data.AdSimulation);
  ADInit();
}

void SDKHelper::ADInit() { AdGroupController::Instance().Init(); }

bool SDKHelper::IsHaveAd(const std::string& sceneId) {
  if (!adsEnabled) return false;
  return AdGroupController::Instance().IsAnyAdReady(sceneId);
}

void SDKHelper::ShowAd(const std::string& sceneId, std::function<void(bool)> endAct) {
  AdHooks& hooks = AdHooks::Instance();
  std::function<void(bool)> act = std::move(endAct);
  if (sceneId != InterstitialScene) {
    act = [caller = std::move(act)](bool success) {
      if (caller) caller(success);
      AdHooks::Instance().PlayerData().ADTaskComplete(success);
    };
    hooks.Ui().OpenLoadMask();
  }
  hooks.Audio().MuteAllAudioSource(true);

  auto complete = [act = std::move(act)](bool success) {
    if (act) act(success);
    AdHooks::Instance().Ui().CloseLoadMask();
  };
  auto waitAct = [] { AdHooks::Instance().Ui().OpenLoadMask(); };
  // A wait that gives up is a failed advertisement for the caller, so its window takes touches
  // again and grants nothing.
  auto outTimeAct = [complete] { complete(false); };
  if (adsEnabled) {
    AdGroupController::Instance().StartShow(sceneId, waitAct, complete, outTimeAct);
  } else {
    complete(false);
  }

  hooks.Tracking().Event("AD_Click");
  hooks.Tracking().Event("AD_Click_" + sceneId);
}

void SDKHelper::FbLogin(std::function<void()> successAct) {
  AdHooks::Instance().Ui().OpenLoadMask();
  engine::SocialSignIn::Instance().LogInWithReadPermissions(
      {"public_profile", "email"}, [successAct = std::move(successAct)](const engine::SocialLoginResult& result) {
        AdHooks::Instance().Ui().CloseLoadMask();
        if (!result.IsLoggedIn) {
          AdHooks::Instance().Ui().ShowToast(LanguageHelper::GetLanguage(SignInFailedTextId), false);
          return;
        }
        engine::SocialSignIn::Instance().GraphRequest(
            engine::SocialSignIn::ProfileEmailPath, "GET", [successAct](const engine::SocialGraphReply& reply) {
              if (reply.Error.empty()) {
                nlohmann::json body = nlohmann::json::parse(reply.RawResult, nullptr, false);
                if (body.is_object() && body.contains("email") && body["email"].is_string() &&
                    !body["email"].get<std::string>().empty()) {
                  engine::Log::Info("email  {0}", body["email"].get<std::string>());
                }
              }
              if (successAct) successAct();
            });
      });
}

}  // namespace siege
