/*
 * Turns a locale name into a language. DeviceLanguage picks the first non-empty environment
 * variable and hands it to LanguageFromLocale, which cuts out the language code and looks it up in
 * a table, or lets ChineseVariant decide for Chinese. Nothing is cached, so each call reads the
 * environment again.
 */
#include "src/config/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

namespace siege {
namespace {

// Codes must be lower case, as they are compared exactly with a lowered name. Several codes may
// share a language, such as "he" and the older "iw".
constexpr std::pair<std::string_view, SystemLanguage> LanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},
    {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},
    {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},
    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian},
    {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
    {"zh", SystemLanguage::ChineseSimplified},
};

// Chinese is told apart by script or region: Hant, Taiwan, Hong Kong and
// Macau read traditional characters, everything else simplified.
SystemLanguage ChineseVariant(const std::string& rest) {
  // A script name decides before the region does: "zh-Hans-HK" is simplified although "zh_HK" is
  // traditional.
  if (rest.find("hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
  if (rest.find("hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
  for (std::string_view region : {"tw", "hk", "mo"}) {
    // Compares only the start of the rest, so the region has to follow the language code directly,
    // as in "zh_TW".
    if (rest.size() >= 2 && rest.compare(0, 2, region) == 0) return SystemLanguage::ChineseTraditional;
  }
  return SystemLanguage::ChineseSimplified;
}

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
  // Drops the encoding and modifier: "sr_RS.UTF-8@latin" becomes "sr_RS". With neither present the
  // whole name is kept.
  std::string lower(locale.substr(0, locale.find_first_of(".@")));
  // The parameter is unsigned because tolower is undefined for negative character values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t split = lower.find_first_of("_-");
  std::string code = lower.substr(0, split);
  // Without a separator split is npos, and split + 1 would wrap to 0 and return the whole name as
  // the rest.
  std::string rest = split == std::string::npos ? std::string() : lower.substr(split + 1);
  if (code == "zh") return ChineseVariant(rest);
  for (const auto& [name, language] : LanguageCodes) {
    if (code == name) return language;
  }
  return SystemLanguage::English;
}

SystemLanguage DeviceLanguage() {
  // The first non-empty value decides even when its language is unknown: LC_ALL=C gives English
  // although LANG may name French.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

}  // namespace siege
