#include "src/ads/AdHooks.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

#include <utility>

namespace siege {
namespace {

// Until the encrypted preference strings are installed the counters live in the plain store.
class DefaultPlayerData : public IAdPlayerData {
public:
  std::string GetSecretString(const std::string& key, const std::string& defaultData) override {
    std::string value = engine::PreferenceStore::Instance().GetString(key);
    return value.empty() ? defaultData : value;
  }
  void SetSecretString(const std::string& key, const std::string& data) override {
    engine::PreferenceStore::Instance().SetString(key, data);
  }
  bool CheckNewPlayer() override { return false; }
  void ADTaskComplete(bool /*complete*/) override {}
};

class DefaultUi : public IAdUiServices {
public:
  void OpenLoadMask() override { maskOpen = true; }
  void CloseLoadMask() override { maskOpen = false; }
  void ShowToast(const std::string& str, bool /*isWin*/) override { engine::Log::Info("toast: {0}", str); }
  bool maskOpen = false;
};

class DefaultAudio : public IAdAudio {
public:
  void MuteAllAudioSource(bool /*mute*/) override {}
};

class DefaultTracking : public IAdTracking {
public:
  void Event(const std::string& eventName) override { engine::Log::Debug("track {0}", eventName); }
  void Event(const std::string& eventName, const std::string& eventLabel) override {
    engine::Log::Debug("track {0} {1}", eventName, eventLabel);
  }
};

}  // namespace

AdHooks::AdHooks()
    : playerData(std::make_shared<DefaultPlayerData>()),
      ui(std::make_shared<DefaultUi>()),
      audio(std::make_shared<DefaultAudio>()),
      tracking(std::make_shared<DefaultTracking>()),
      defaultUi(ui) {}

void AdHooks::SetPlayerData(std::shared_ptr<IAdPlayerData> value) {
  playerData = value ? std::move(value) : std::make_shared<DefaultPlayerData>();
}

void AdHooks::SetUi(std::shared_ptr<IAdUiServices> value) { ui = value ? std::move(value) : defaultUi; }

void AdHooks::SetAudio(std::shared_ptr<IAdAudio> value) {
  audio = value ? std::move(value) : std::make_shared<DefaultAudio>();
}

void AdHooks::SetTracking(std::shared_ptr<IAdTracking> value) {
  tracking = value ? std::move(value) : std::make_shared<DefaultTracking>();
}

bool AdHooks::DefaultLoadMaskOpen() const { return static_cast<const DefaultUi&>(*defaultUi).maskOpen; }

}  // namespace siege
