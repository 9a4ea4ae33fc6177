// DeviceInfo: what the game and the outside services ask about the machine:
// locale country and language (from LC_ALL, else LANG), model, operating
// system, a unique id made once and kept in the PreferenceStore, network
// reachability, processor and memory figures, and the vibration stand-in.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The engine's language numbers for the languages the game knows; others are Unknown.
enum class SystemLanguage : int {
  English = 10,
  German = 15,
  Japanese = 22,
  Korean = 23,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = -1,
};

struct LocaleInfo {
  std::string Country;   // two upper-case letters, "US" when the locale names none
  std::string Language;  // lower-case ISO 639 code, "en" when the locale names none
  SystemLanguage Number = SystemLanguage::English;
};

class DeviceInfo {
public:
  static constexpr const char* UniqueIdKey = "device.unique_id";

  // "de_AT.UTF-8" -> AT, de; "C", "POSIX", empty or malformed -> US, en.
  static LocaleInfo ParseLocale(std::string_view locale);
  static LocaleInfo Locale();
  static std::string Country();
  static std::string Language();
  static std::string Model();
  // uname's system name, release and machine, e.g. "Linux 6.1.0-18-amd64 x86_64".
  static std::string OperatingSystem();
  // 32 lower-case hex digits, made from the system's entropy on first use and kept.
  static std::string UniqueId();

  static bool NetworkReachable();
  static void SetNetworkReachable(bool reachable);

  static int ProcessorCount();
  static int SystemMemoryMB();
  // Best effort: the highest clock the system reports, 0 when unknown.
  static int ProcessorFrequencyMHz();
  // The highest "cpu MHz" line of a /proc/cpuinfo text, 0 when there is none.
  static int ParseCpuInfoMHz(std::string_view cpuinfo);

  // Phones buzz; here the request is only counted so tests can see it.
  static void Vibrate();
  static int VibrationCount();
};

}  // namespace engine
