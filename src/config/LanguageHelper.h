// LanguageHelper: every visible text by its text id, in the chosen language.
// The language is chosen once from the device (a supported one, else English)
// and kept as the save entry "101"; windows and services call GetLanguage.
#pragma once

#include "src/config/ILanguageStore.h"
#include "src/config/LanguageConfig.h"
#include "src/config/SystemLanguage.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace siege {

class LanguageHelper {
public:
  // The save key of the stored language.
  static constexpr std::string_view SystemLanguageKey = "101";

  // English, ChineseTraditional, ChineseSimplified, Korean, German, Japanese.
  static const std::vector<SystemLanguage>& SupportedLanguages();

  // The text of row `id` in the stored language's column; a missing row logs
  // "LanguageConfig未找到Id : {0}" and gives empty text.
  static std::string GetLanguage(int id);
  static std::string GetLanguage(int id, SystemLanguage chooseLanguage);

  // The stored language (read and write).
  static SystemLanguage GetSystemLanguage();
  static void SetSystemLanguage(SystemLanguage language);
  // The supported language after the stored one, wrapping to English.
  static SystemLanguage GetNextLanguage();

  // The column of `row` that `language` reads: Chinese reads ChineseSimplified,
  // the nine languages with a column read their own, every other one English.
  static const std::string& Column(const LanguageConfig& row, SystemLanguage language);

  // Where the language is kept (the save store replaces the in-memory default).
  static void SetStore(std::shared_ptr<ILanguageStore> store);
  // Where the device language comes from (tests replace DeviceLanguage()).
  static void SetDeviceLanguageSource(std::function<SystemLanguage()> source);
};

}  // namespace siege
