// IAnalyticsDataStore: where the analytics client keeps its per-installation
// values (user id, install day, login counts, play time, events sent once)
// under their player-data keys. The player-data service plugs in the save
// store through SetCurrent; until then the values live in the preference store.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace siege {

class IAnalyticsDataStore {
public:
  virtual ~IAnalyticsDataStore() = default;

  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual double GetDouble(const std::string& key, double defaultValue) = 0;
  virtual void SetDouble(const std::string& key, double value) = 0;
  virtual std::map<std::string, int> GetIntMap(const std::string& key) = 0;
  virtual void SetIntMap(const std::string& key, const std::map<std::string, int>& value) = 0;

  // The store in use; the preference-store one unless another was set.
  static IAnalyticsDataStore& Current();
  // nullptr goes back to the preference-store one.
  static void SetCurrent(std::shared_ptr<IAnalyticsDataStore> store);

  // The player-data keys of the values.
  static constexpr const char* FirstLoginDayKey = "108";
  static constexpr const char* TarvoloUserIdKey = "150";
  static constexpr const char* InstallTimeKey = "151";
  static constexpr const char* LoginDayCountKey = "152";
  static constexpr const char* LoginTimeCountKey = "153";
  static constexpr const char* LastLoginDayKey = "154";
  static constexpr const char* TotalPlayedTimeKey = "155";
  static constexpr const char* TarvoloCustomEventHisKey = "157";
};

}  // namespace siege
