// SDKConfig: the scene component that carries the build's settings record
// (SDKConfigData) and its channel. It is bound in the game context while it lives; the
// facade makes one from the settings file when the scene has none.
#pragma once

#include "engine/core/Component.h"
#include "src/settings/SDKConfigData.h"
#include "src/settings/SDKTypes.h"

namespace siege {

class SDKConfig : public engine::Component {
public:
  static constexpr const char* ObjectName = "SDKConfig";

  SDKChannel Channel = SDKChannel::GooglePlay;
  SDKConfigData SdkConfigData;

  void Awake() override;
  void OnDestroy() override;

  // The component in use, made from the build settings record on first use.
  static SDKConfig& Ensure();
  // Makes the scene's component with `data` (replacing a previous one).
  static SDKConfig& Create(const SDKConfigData& data);
};

}  // namespace siege
