/*
 * Keeps the install record and device id in the preference store, and the listener and launch
 * flags in file-wide variables for this run. Init writes the record if it is absent, then starts a
 * routine that builds the conversion data, logs it and passes it to the listener.
 */
#include "engine/services/AttributionService.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/ServiceEventLog.h"

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <random>

namespace engine {
namespace {

bool initialized = false;
bool firstLaunch = false;
AttributionService::ConversionListener listener;

class AttributionHost : public Component {};

// The listener is read after the wait, so one set just after Init in the same frame is still
// called, and one cleared by Reset is not.
Routine DeliverConversion() {
  co_await NextFrame();
  std::string data = AttributionService::ConversionData();
  ServiceEventLog::Append(AttributionService::ServiceName, "conversion_data", nlohmann::json::parse(data));
  if (listener) listener(data);
}

std::string RandomHex(int digits) {
  std::random_device device;
  std::string out;
  static constexpr const char* Hex = "0123456789abcdef";
  constexpr int HexBase = 16;
  // Sixteen divides the range of random_device evenly, so the remainder favours no digit.
  for (int i = 0; i < digits; ++i) out += Hex[device() % HexBase];
  return out;
}

}  // namespace

void AttributionService::SetConversionDataListener(ConversionListener value) { listener = std::move(value); }

void AttributionService::Init(const std::string& devKey, const std::string& appId, bool debug) {
  initialized = true;
  ServiceEventLog::Append(ServiceName, "init", {{"hasKey", !devKey.empty()}, {"appId", appId}, {"debug", debug}});
  PreferenceStore& prefs = engine::Service<PreferenceStore>();
  // Must be read before the record is stored below, since the key's presence is what marks later
  // launches.
  firstLaunch = !prefs.HasKey(InstallKey);
  if (firstLaunch) {
    auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    nlohmann::json install = {{"af_status", "Organic"},
                              {"af_message", "organic install"},
                              {"install_time", fmt::format("{:%Y-%m-%d %H:%M:%S}", now)},
                              {"media_source", nullptr},
                              {"campaign", nullptr}};
    prefs.SetString(InstallKey, install.dump());
    ServiceEventLog::Append(ServiceName, "install", install);
  }
  // The data comes with every start, as a real service's callback does, so that a registration
  // that failed on the first start is tried again on the next one.
  Object* host = World::Create("AttributionService");
  host->AddComponent<AttributionHost>();
  // Keeps a scene change from removing the host before its routine has delivered.
  World::SetDontDestroyOnLoad(host);
  World::Current().StartRoutine(*host, DeliverConversion());
}

bool AttributionService::IsInitialized() { return initialized; }

std::string AttributionService::ConversionData() {
  // Passing false turns off parse exceptions; unreadable text then fails the object check and is
  // replaced by a minimal organic record.
  nlohmann::json install =
      nlohmann::json::parse(engine::Service<PreferenceStore>().GetString(InstallKey), nullptr, false);
  if (!install.is_object()) install = {{"af_status", "Organic"}};
  // Added only to the returned copy, because the stored record outlives this run.
  install["is_first_launch"] = firstLaunch;
  return install.dump();
}

void AttributionService::TrackEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  ServiceEventLog::Append(ServiceName, "event", {{"name", name}, {"values", values}});
}

std::string AttributionService::GetDeviceId() {
  constexpr int DeviceIdDigits = 24;
  PreferenceStore& prefs = engine::Service<PreferenceStore>();
  std::string id = prefs.GetString(DeviceIdKey);
  // An empty stored id counts as none, so a new one is made and saved; later calls return the same
  // 24 digits.
  if (id.empty()) {
    id = RandomHex(DeviceIdDigits);
    prefs.SetString(DeviceIdKey, id);
  }
  return id;
}

// The stored install record and device id remain, so an Init after this is a first launch only if
// the record has been removed from the preferences.
void AttributionService::Reset() {
  initialized = false;
  firstLaunch = false;
  listener = nullptr;
}

}  // namespace engine
