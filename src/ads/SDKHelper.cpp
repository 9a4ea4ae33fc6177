/*
 * Sets up the sign-in and ad services once, then wraps each advertisement in mask, sound and
 * result handling. Results return through nested callbacks: the waterfall calls complete, which
 * runs the caller's callback and then closes the mask. Before Init, adsEnabled is false and ShowAd
 * reports failure. The window manager, audio and player data must be bound in AdHooks, or the
 * calls that use them throw.
 */
#include "src/ads/SDKHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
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
  // Done before the ad switch is tested, so the sign-in is configured even in a build with
  // advertisements off.
  engine::Service<engine::SocialSignIn>().Configure(data.SignInSimulation);
  adsEnabled = data.AdNetwork.Enabled;
  isInit = true;
  if (!adsEnabled) {
    engine::Log::Info("the ad network is switched off in the build settings");
    return;
  }
  // Configured ahead of ADInit, so the settings are in place before the waterfall starts.
  engine::Service<engine::AdNetwork>().Configure(data.AdSimulation);
  ADInit();
}

void SDKHelper::ADInit() { engine::Service<AdGroupController>().Init(); }

bool SDKHelper::IsHaveAd(const std::string& sceneId) {
  if (!adsEnabled) return false;
  return engine::Service<AdGroupController>().IsAnyAdReady(sceneId);
}

void SDKHelper::ShowAd(const std::string& sceneId, std::function<void(bool)> endAct) {
  AdHooks& hooks = engine::Service<AdHooks>();
  std::function<void(bool)> act = std::move(endAct);
  if (sceneId != InterstitialScene) {
    // The caller hears the result before the task step does, and the task step is told of failures
    // too.
    act = [caller = std::move(act)](bool success) {
      if (caller) caller(success);
      engine::Service<AdHooks>().PlayerData().ADTaskComplete(success);
    };
    hooks.Ui().OpenLoadMask();
  }
  hooks.Audio().MuteAllAudioSource(true);

  // The mask closes after the caller's callback, so touches stay blocked while that runs.
  auto complete = [act = std::move(act)](bool success) {
    if (act) act(success);
    engine::Service<AdHooks>().Ui().CloseLoadMask();
  };
  auto waitAct = [] { engine::Service<AdHooks>().Ui().OpenLoadMask(); };
  // A wait that gives up is a failed advertisement for the caller, so its window takes touches
  // again and grants nothing.
  auto outTimeAct = [complete] { complete(false); };
  if (adsEnabled) {
    engine::Service<AdGroupController>().StartShow(sceneId, waitAct, complete, outTimeAct);
  } else {
    // Runs inside ShowAd itself, so endAct is called before ShowAd returns and before the click
    // events below are sent.
    complete(false);
  }

  hooks.Tracking().Event("AD_Click");
  hooks.Tracking().Event("AD_Click_" + sceneId);
}

void SDKHelper::FbLogin(std::function<void()> successAct) {
  engine::Service<AdHooks>().Ui().OpenLoadMask();
  engine::Service<engine::SocialSignIn>().LogInWithReadPermissions(
      {"public_profile", "email"}, [successAct = std::move(successAct)](const engine::SocialLoginResult& result) {
        // Closed before the profile request, so the player does not wait behind the mask for it.
        engine::Service<AdHooks>().Ui().CloseLoadMask();
        if (!result.IsLoggedIn) {
          engine::Service<AdHooks>().Ui().ShowToast(LanguageHelper::GetLanguage(SignInFailedTextId), false);
          return;
        }
        engine::Service<engine::SocialSignIn>().GraphRequest(
            engine::SocialSignIn::ProfileEmailPath, "GET", [successAct](const engine::SocialGraphReply& reply) {
              if (reply.Error.empty()) {
                // The final false turns off parse exceptions: a malformed reply gives a discarded
                // value, which fails is_object().
                nlohmann::json body = nlohmann::json::parse(reply.RawResult, nullptr, false);
                if (body.is_object() && body.contains("email") && body["email"].is_string() &&
                    !body["email"].get<std::string>().empty()) {
                  engine::Log::Info("email  {0}", body["email"].get<std::string>());
                }
              }
              // Runs whatever the profile reply was, since the sign-in itself has already
              // succeeded.
              if (successAct) successAct();
            });
      });
}

}  // namespace siege
