// The device's language, read from the locale environment (LC_ALL, then
// LC_MESSAGES, then LANG, as POSIX orders them). LanguageHelper asks once, to
// choose the stored language on a first start.
#pragma once

#include "src/config/SystemLanguage.h"

#include <string_view>

namespace siege {

// The language of the current environment; English when none is set or known.
SystemLanguage DeviceLanguage();
// The language of a locale name such as "fr_FR.UTF-8", "zh_TW" or "ja";
// English for "C", "POSIX", empty and unknown names.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace siege
