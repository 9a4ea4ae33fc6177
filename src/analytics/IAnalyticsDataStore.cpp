/*
 * Keeps analytics values as JSON text in the preference store and hands out the store in use. The
 * getters go through Read and check the JSON type before converting, so a missing, damaged or
 * differently typed value ends in the default; the setters go through Write. Current and
 * SetCurrent share one slot, which is filled on first use.
 */
#include "src/analytics/IAnalyticsDataStore.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/PreferenceStore.h"

#include <nlohmann/json.hpp>

namespace siege {
namespace {

// Keeps each value as JSON text in the preference store, under a prefix of its own.
class PreferenceAnalyticsDataStore : public IAnalyticsDataStore {
public:
  std::string GetString(const std::string& key, const std::string& defaultValue) override {
    nlohmann::json value = Read(key);
    return value.is_string() ? value.get<std::string>() : defaultValue;
  }
  void SetString(const std::string& key, const std::string& value) override { Write(key, value); }
  int GetInt(const std::string& key, int defaultValue) override {
    nlohmann::json value = Read(key);
    return value.is_number_integer() ? value.get<int>() : defaultValue;
  }
  void SetInt(const std::string& key, int value) override { Write(key, value); }
  double GetDouble(const std::string& key, double defaultValue) override {
    // Integers pass too, so a stored 3 reads as 3.0, while GetInt turns down a stored 3.0.
    nlohmann::json value = Read(key);
    return value.is_number() ? value.get<double>() : defaultValue;
  }
  void SetDouble(const std::string& key, double value) override { Write(key, value); }
  std::map<std::string, int> GetIntMap(const std::string& key) override {
    std::map<std::string, int> result;
    nlohmann::json value = Read(key);
    if (!value.is_object()) return result;
    for (const auto& [name, count] : value.items()) {
      // Entries of another type are left out one by one: {"a":2,"b":"x"} gives only a = 2.
      if (count.is_number_integer()) result[name] = count.get<int>();
    }
    return result;
  }
  void SetIntMap(const std::string& key, const std::map<std::string, int>& value) override {
    Write(key, nlohmann::json(value));
  }

private:
  static constexpr const char* Prefix = "analytics.";

  static nlohmann::json Read(const std::string& key) {
    std::string text = engine::Service<engine::PreferenceStore>().GetString(Prefix + key);
    // With exceptions off, damaged text parses to a discarded value, which fails the getters' type
    // checks just as null does.
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
  }
  static void Write(const std::string& key, const nlohmann::json& value) {
    engine::Service<engine::PreferenceStore>().SetString(Prefix + key, value.dump());
  }
};

// The game's store, held in its game context.
struct StoreSlot {
  std::shared_ptr<IAnalyticsDataStore> Store;
};

std::shared_ptr<IAnalyticsDataStore>& Slot() { return engine::Service<StoreSlot>().Store; }

}  // namespace

IAnalyticsDataStore& IAnalyticsDataStore::Current() {
  // Runs on first use and again after SetCurrent(nullptr). The returned reference is good only as
  // long as the slot keeps this store.
  if (!Slot()) Slot() = std::make_shared<PreferenceAnalyticsDataStore>();
  return *Slot();
}

void IAnalyticsDataStore::SetCurrent(std::shared_ptr<IAnalyticsDataStore> store) { Slot() = std::move(store); }

}  // namespace siege
