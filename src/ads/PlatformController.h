// PlatformController: dispatches the waterfall's calls by network code. Code
// 2 goes to its adapter (NetworkAdController); a unit of any other code is
// never ready and never loading, and its loads, shows and no-fill marks are ignored.
#pragma once

#include "engine/core/ServiceSet.h"

#include <string>

namespace siege {

class PlatformController {
public:
  static constexpr int ServedPlatform = 2;

  // Starts the network SDKs with the settings they were configured with.
  void Init();
  // Tracks the request whatever the code, then forwards it.
  void LoadAd(int adsPlatform, const std::string& unitId, int adsType, const std::string& placementId, int loadCount);
  void ShowAd(int adsPlatform, const std::string& unitId, int adsType, const std::string& placementId);
  bool IsReady(int adsPlatform, int adsType, const std::string& placementId);
  bool IsInLoad(int adsPlatform, int adsType, const std::string& placementId);
  void SetNoFill(int adsPlatform, int adsType, const std::string& placementId, double endTime);

private:
  friend class engine::ServiceSet;
  PlatformController() = default;
};

}  // namespace siege
