// AdHooks: where the advertising code finds the player data, window manager,
// audio and event tracking it calls. The start-up binds the real services;
// a call to an unbound one throws std::logic_error. Tracking does nothing
// until one is bound. Tests install recorders.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/ads/IAdAudio.h"
#include "src/ads/IAdPlayerData.h"
#include "src/ads/IAdTracking.h"
#include "src/ads/IAdUiServices.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace siege {

// The tracking in use until event tracking is bound: it drops every event.
class SilentAdTracking : public IAdTracking {
public:
  void Event(const std::string& /*eventName*/) override {}
  void Event(const std::string& /*eventName*/, const std::string& /*eventLabel*/) override {}
};

class AdHooks {
public:
  IAdPlayerData& PlayerData() { return Bound(playerData, "player data"); }
  IAdUiServices& Ui() { return Bound(ui, "window manager"); }
  IAdAudio& Audio() { return Bound(audio, "audio"); }
  IAdTracking& Tracking() { return *tracking; }

  void SetPlayerData(std::shared_ptr<IAdPlayerData> value) { playerData = std::move(value); }
  void SetUi(std::shared_ptr<IAdUiServices> value) { ui = std::move(value); }
  void SetAudio(std::shared_ptr<IAdAudio> value) { audio = std::move(value); }
  // A null argument puts back the tracking that does nothing.
  void SetTracking(std::shared_ptr<IAdTracking> value);

private:
  friend class engine::ServiceSet;
  AdHooks();

  template <typename T>
  static T& Bound(const std::shared_ptr<T>& hook, const char* name) {
    if (!hook) throw std::logic_error(std::string("the advertising code's hook for ") + name + " is not bound");
    return *hook;
  }

  std::shared_ptr<IAdPlayerData> playerData;
  std::shared_ptr<IAdUiServices> ui;
  std::shared_ptr<IAdAudio> audio;
  std::shared_ptr<IAdTracking> tracking;
};

}  // namespace siege
