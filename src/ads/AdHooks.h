// AdHooks: where the advertising code finds the player data, window manager,
// audio and event tracking it calls. Each starts as a stand-in (counters in
// the plain preference store, a mask flag, silence, a debug log) until the
// start-up installs the real service; tests install recorders.
#pragma once

#include "engine/core/Singleton.h"
#include "src/ads/IAdAudio.h"
#include "src/ads/IAdPlayerData.h"
#include "src/ads/IAdTracking.h"
#include "src/ads/IAdUiServices.h"

#include <memory>

namespace siege {

class AdHooks : public engine::Singleton<AdHooks> {
public:
  IAdPlayerData& PlayerData() { return *playerData; }
  IAdUiServices& Ui() { return *ui; }
  IAdAudio& Audio() { return *audio; }
  IAdTracking& Tracking() { return *tracking; }

  // A null argument puts the stand-in back.
  void SetPlayerData(std::shared_ptr<IAdPlayerData> value);
  void SetUi(std::shared_ptr<IAdUiServices> value);
  void SetAudio(std::shared_ptr<IAdAudio> value);
  void SetTracking(std::shared_ptr<IAdTracking> value);

  // Whether the stand-in's loading mask is open (the real window manager keeps its own).
  bool DefaultLoadMaskOpen() const;

private:
  friend class engine::Singleton<AdHooks>;
  AdHooks();

  std::shared_ptr<IAdPlayerData> playerData;
  std::shared_ptr<IAdUiServices> ui;
  std::shared_ptr<IAdAudio> audio;
  std::shared_ptr<IAdTracking> tracking;
  std::shared_ptr<IAdUiServices> defaultUi;
};

}  // namespace siege
