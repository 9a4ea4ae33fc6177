// AttributionService: the desktop stand-in of the install-attribution service.
// Init makes the installation's organic install record once (kept in the
// preference store) and, on the next frame, hands the conversion data to the
// listener; every call is a line of outside/attribution.jsonl.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

class AttributionService {
public:
  static constexpr const char* ServiceName = "attribution";
  static constexpr const char* LevelAchievedEvent = "level_achieved";
  static constexpr const char* InstallKey = "attribution.install";
  static constexpr const char* DeviceIdKey = "attribution.device_id";

  using ConversionListener = std::function<void(const std::string& conversionJson)>;

  static void SetConversionDataListener(ConversionListener listener);
  static void Init(const std::string& devKey, const std::string& appId, bool debug);
  static bool IsInitialized();
  static void TrackEvent(const std::string& name, const std::map<std::string, std::string>& values);
  // The service's own id for this device, made once and kept.
  static std::string GetDeviceId();
  // The conversion data: the install record with "is_first_launch" for this run.
  static std::string ConversionData();
  static void Reset();
};

}  // namespace engine
