/*
 * Finds the text for an id by reading the stored language, fetching the row from ConfigService and
 * picking the language's column. The store, the device source and the cached default sit together
 * in one LanguageState service, which all static methods share. The default is worked out from the
 * device but not written to the store; only SetSystemLanguage writes there.
 */
#include "src/config/LanguageHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/config/ConfigService.h"
#include "src/config/DeviceLanguage.h"

#include <algorithm>
#include <optional>

namespace siege {
namespace {

// The helper's state lives in a registered service so that it starts afresh
// with every fresh set of services.
struct LanguageState {
  // Holds the choice in memory only, so it lasts no longer than this state unless SetStore
  // supplies another store.
  std::shared_ptr<ILanguageStore> store = std::make_shared<InMemoryLanguageStore>();
  std::function<SystemLanguage()> deviceLanguage = DeviceLanguage;
  // The stored entry's default, chosen from the device when first needed.
  std::optional<SystemLanguage> defaultLanguage;
};

bool IsSupported(SystemLanguage language) {
  const auto& supported = LanguageHelper::SupportedLanguages();
  return std::find(supported.begin(), supported.end(), language) != supported.end();
}

SystemLanguage DefaultLanguage(LanguageState& state) {
  // Asks the device once and keeps the answer until SetDeviceLanguageSource clears it.
  if (!state.defaultLanguage) {
    // An empty source is allowed and means English; calling an empty std::function would throw.
    SystemLanguage device = state.deviceLanguage ? state.deviceLanguage() : SystemLanguage::English;
    // Having a column is not enough: a French device gets English, as French is not in the
    // supported list.
    state.defaultLanguage = IsSupported(device) ? device : SystemLanguage::English;
  }
  return *state.defaultLanguage;
}

}  // namespace

// The order is also the order in which GetNextLanguage steps through the languages.
const std::vector<SystemLanguage>& LanguageHelper::SupportedLanguages() {
  static const std::vector<SystemLanguage> languages{
      SystemLanguage::English,
      SystemLanguage::ChineseTraditional,
      SystemLanguage::ChineseSimplified,
      SystemLanguage::Korean,
      SystemLanguage::German,
      SystemLanguage::Japanese,
  };
  return languages;
}

// Reads the store on each call, so a changed language shows in the next text fetched.
std::string LanguageHelper::GetLanguage(int id) { return GetLanguage(id, GetSystemLanguage()); }

std::string LanguageHelper::GetLanguage(int id, SystemLanguage chooseLanguage) {
  // Only a missing row is handled below; a missing LanguageConfig table makes Get throw.
  std::shared_ptr<LanguageConfig> row = engine::Service<ConfigService>().Get<LanguageConfig>(id);
  if (!row) {
    engine::Log::Error("LanguageConfig未找到Id : {0}", id);
    return std::string();
  }
  return Column(*row, chooseLanguage);
}

SystemLanguage LanguageHelper::GetSystemLanguage() {
  LanguageState& state = engine::Service<LanguageState>();
  int fallback = static_cast<int>(DefaultLanguage(state));
  return static_cast<SystemLanguage>(state.store->GetInt(std::string(SystemLanguageKey), fallback));
}

void LanguageHelper::SetSystemLanguage(SystemLanguage language) {
  engine::Service<LanguageState>().store->SetInt(std::string(SystemLanguageKey), static_cast<int>(language));
}

SystemLanguage LanguageHelper::GetNextLanguage() {
  const auto& supported = SupportedLanguages();
  auto it = std::find(supported.begin(), supported.end(), GetSystemLanguage());
  // A stored language outside the list, such as Italian, also goes to English, as does Japanese,
  // the last entry. The end test comes first because std::next must not step past the end.
  if (it == supported.end() || std::next(it) == supported.end()) return SystemLanguage::English;
  return *std::next(it);
}

// The reference points into `row` and is valid only as long as the row is; GetLanguage returns a
// copy.
const std::string& LanguageHelper::Column(const LanguageConfig& row, SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return row.ChineseSimplified;
    case SystemLanguage::ChineseTraditional: return row.ChineseTraditional;
    case SystemLanguage::Korean: return row.Korean;
    case SystemLanguage::German: return row.German;
    case SystemLanguage::Japanese: return row.Japanese;
    case SystemLanguage::Italian: return row.Italian;
    case SystemLanguage::Spanish: return row.Spanish;
    case SystemLanguage::French: return row.French;
    // Also catches numbers that name no language, since the stored integer is cast without a range
    // check.
    default: return row.English;
  }
}

void LanguageHelper::SetStore(std::shared_ptr<ILanguageStore> store) {
  // Null brings back a new, empty in-memory store. Values in the previous store are not carried
  // over.
  engine::Service<LanguageState>().store = store ? std::move(store) : std::make_shared<InMemoryLanguageStore>();
}

void LanguageHelper::SetDeviceLanguageSource(std::function<SystemLanguage()> source) {
  LanguageState& state = engine::Service<LanguageState>();
  state.deviceLanguage = std::move(source);
  // Without the reset a default already chosen from the old source would stay. A language in the
  // store still takes precedence.
  state.defaultLanguage.reset();
}

}  // namespace siege
