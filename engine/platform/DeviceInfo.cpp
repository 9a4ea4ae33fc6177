/*
 * Answers questions about the machine from environment variables, system calls and the text under
 * /proc and /sys, with a fixed answer where a source gives nothing. Country() and Language() read
 * the environment again through Locale() and ParseLocale(), so nothing is cached. The reachability
 * flag and the vibration count share one DeviceState service, while the unique id lives in the
 * PreferenceStore, which must therefore be available before UniqueId() is called.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

namespace engine {
namespace {

constexpr const char* DefaultCountry = "US";
constexpr const char* DefaultLanguage = "en";
constexpr size_t UniqueIdDigits = 32;
// Anything above this in /proc/cpuinfo is garbage rather than a clock.
constexpr double MaxPlausibleMHz = 1.0e6;

struct DeviceState {
  // Set by SetNetworkReachable(), not probed; true until told otherwise.
  bool networkReachable = true;
  int vibrations = 0;
};

// True for an empty text, so callers check the length as well.
bool AllLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: tolower is undefined for negative char values other than
  // EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Expects the language in lower case and the country in upper case, as ParseLocale() leaves them.
// "zh" with TW, HK or MO is Traditional; with another country, or the default US when none is
// named, it is Simplified.
SystemLanguage NumberFor(const std::string& language, const std::string& country) {
  if (language == "en") return SystemLanguage::English;
  if (language == "de") return SystemLanguage::German;
  if (language == "ja") return SystemLanguage::Japanese;
  if (language == "ko") return SystemLanguage::Korean;
  if (language == "zh") {
    const bool traditional = country == "TW" || country == "HK" || country == "MO";
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Unknown;
}

// Upper-case hex digits fail too, so an id in that form is replaced by UniqueId().
bool IsUniqueId(const std::string& text) {
  return text.size() == UniqueIdDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string NewUniqueId() {
  // The system's entropy, not the gameplay generator: drawing from that would change seeded replays.
  std::random_device entropy;
  static constexpr char Digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(UniqueIdDigits);
  while (id.size() < UniqueIdDigits) {
    uint32_t word = entropy();
    // Takes the lowest four bits first, eight digits to a 32-bit word, so four words fill the 32
    // digits.
    for (int i = 0; i < 8 && id.size() < UniqueIdDigits; ++i, word >>= 4) id.push_back(Digits[word & 0xF]);
  }
  return id;
}

}  // namespace

LocaleInfo DeviceInfo::ParseLocale(std::string_view locale) {
  LocaleInfo info{DefaultCountry, DefaultLanguage, SystemLanguage::English};
  // Drops the encoding and modifier: "de_AT.UTF-8" becomes "de_AT". With neither present,
  // find_first_of gives npos and substr keeps the whole text.
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return info;
  const size_t split = name.find_first_of("_-");
  const std::string_view language = name.substr(0, split);
  if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return info;
  info.Language = Lower(language);
  if (split != std::string_view::npos) {
    const std::string_view country = name.substr(split + 1);
    // A bad country does not spoil the language: "de_Austria" gives de with the default US.
    if (country.size() == 2 && AllLetters(country)) info.Country = Upper(country);
  }
  info.Number = NumberFor(info.Language, info.Country);
  return info;
}

// An empty variable counts as unset. The first non-empty one decides even when it is malformed, so
// LC_ALL=C gives US and en whatever LANG says.
LocaleInfo DeviceInfo::Locale() {
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return ParseLocale(value);
  }
  return ParseLocale("");
}

std::string DeviceInfo::Country() { return Locale().Country; }
std::string DeviceInfo::Language() { return Locale().Language; }
std::string DeviceInfo::Model() { return "PC"; }

std::string DeviceInfo::OperatingSystem() {
  struct utsname name {};
  if (::uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

// A stored id is returned only if well formed. An empty one is the normal first use and is
// replaced silently; a malformed one is replaced with a warning.
std::string DeviceInfo::UniqueId() {
  PreferenceStore& store = engine::Service<PreferenceStore>();
  std::string id = store.GetString(UniqueIdKey);
  if (IsUniqueId(id)) return id;
  if (!id.empty()) Log::Warning("device id in the preferences is malformed; making a new one");
  id = NewUniqueId();
  store.SetString(UniqueIdKey, id);
  return id;
}

bool DeviceInfo::NetworkReachable() { return engine::Service<DeviceState>().networkReachable; }
void DeviceInfo::SetNetworkReachable(bool reachable) { engine::Service<DeviceState>().networkReachable = reachable; }

int DeviceInfo::ProcessorCount() {
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  if (online > 0) return static_cast<int>(online);
  // hardware_concurrency may return 0 when it cannot tell, so the answer is held at 1 or more.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int DeviceInfo::SystemMemoryMB() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes give
  // 16384.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

int DeviceInfo::ProcessorFrequencyMHz() {
  if (auto text = FileSystem::ReadFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
    // The file holds kilohertz; strtol stops at the newline, so "3600000\n" gives 3600 MHz.
    long kiloHertz = std::strtol(text->c_str(), nullptr, 10);
    if (kiloHertz > 0) return static_cast<int>(kiloHertz / 1000);
  }
  if (auto text = FileSystem::ReadFile("/proc/cpuinfo")) return ParseCpuInfoMHz(*text);
  return 0;
}

// Walks the text line by line and keeps the highest plausible clock, since cores may differ:
// 1200.0 and 3593.25 give 3593.
int DeviceInfo::ParseCpuInfoMHz(std::string_view cpuinfo) {
  double best = 0.0;
  size_t start = 0;
  while (start < cpuinfo.size()) {
    size_t end = cpuinfo.find('\n', start);
    if (end == std::string_view::npos) end = cpuinfo.size();
    std::string_view line = cpuinfo.substr(start, end - start);
    // For a last line without a newline this steps past the size, which ends the loop.
    start = end + 1;
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Copied because strtod needs a terminating null, which a string_view does not promise.
    const std::string number(line.substr(colon + 1));
    char* parsedEnd = nullptr;
    const double mhz = std::strtod(number.c_str(), &parsedEnd);
    // Skips text with no number; a NaN fails the comparisons, and negative or infinite values fall
    // outside the range.
    if (parsedEnd != number.c_str() && mhz > best && mhz < MaxPlausibleMHz) best = mhz;
  }
  return static_cast<int>(std::lround(best));
}

void DeviceInfo::Vibrate() { ++engine::Service<DeviceState>().vibrations; }
int DeviceInfo::VibrationCount() { return engine::Service<DeviceState>().vibrations; }

}  // namespace engine
