/*
 * Tests what the game learns about its device: locale, unique id, network state, vibration and
 * machine figures. Parsing is checked on fixed strings, and the live queries on changed
 * environment variables or loose bounds. The tests that need stored preferences or fresh services
 * use the GameTest fixture, where FreshContext stands for a new run; the others are plain tests.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/PreferenceStore.h"
#include "support/GameTest.h"
#include "tests/support/TestContext.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace siege::test {
namespace {

using engine::DeviceInfo;
using engine::PreferenceStore;
using engine::SystemLanguage;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
  // Reads the old value before changing it, since setenv may invalidate the pointer getenv
  // returned; that is why it is copied into a string. A null value means the variable is unset for
  // the scope, which differs from setting it to an empty string.
  ScopedEnv(const char* variable, const char* value) : name(variable) {
    if (const char* old = std::getenv(variable)) previous = old;
    if (value) {
      setenv(variable, value, 1);
    } else {
      unsetenv(variable);
    }
  }
  // Unsets the variable if it did not exist before, so that no empty variable is left for later
  // tests.
  ~ScopedEnv() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name;
  // Empty when the variable was not set, which is not the same as a stored empty string.
  std::optional<std::string> previous;
};

class DeviceInfoTest : public GameTest {};

TEST(DeviceInfoLocaleTest, ParsesCountryLanguageAndLanguageNumber) {
  struct Case {
    const char* locale;
    const char* country;
    const char* language;
    SystemLanguage number;
  };
  // Encoding and modifier are cut off, and case and separator are normalised: "pt-br" gives BR and
  // pt. A bad country alone falls back to US, so "es_419.UTF-8" keeps es, whereas an unusable
  // language such as "x" or "12_34" drops the whole locale to US English. Chinese takes its number
  // from the country: CN is simplified, TW and HK traditional.
  const Case cases[] = {
      {"de_AT.UTF-8", "AT", "de", SystemLanguage::German},
      {"en_GB.utf8", "GB", "en", SystemLanguage::English},
      {"ja_JP.eucJP", "JP", "ja", SystemLanguage::Japanese},
      {"ko_KR.UTF-8", "KR", "ko", SystemLanguage::Korean},
      {"zh_CN.UTF-8", "CN", "zh", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", "TW", "zh", SystemLanguage::ChineseTraditional},
      {"zh_HK", "HK", "zh", SystemLanguage::ChineseTraditional},
      {"fr_CA.UTF-8", "CA", "fr", SystemLanguage::Unknown},
      {"sr_RS@latin", "RS", "sr", SystemLanguage::Unknown},
      {"de_DE.UTF-8@euro", "DE", "de", SystemLanguage::German},
      {"pt-br", "BR", "pt", SystemLanguage::Unknown},
      {"DE_at", "AT", "de", SystemLanguage::German},
      {"ast_ES.UTF-8", "ES", "ast", SystemLanguage::Unknown},
      {"de", "US", "de", SystemLanguage::German},
      {"es_419.UTF-8", "US", "es", SystemLanguage::Unknown},
      {"C", "US", "en", SystemLanguage::English},
      {"C.UTF-8", "US", "en", SystemLanguage::English},
      {"POSIX", "US", "en", SystemLanguage::English},
      {"", "US", "en", SystemLanguage::English},
      {"x", "US", "en", SystemLanguage::English},
      {"12_34", "US", "en", SystemLanguage::English},
      {"../../etc", "US", "en", SystemLanguage::English},
  };
  for (const Case& c : cases) {
    const engine::LocaleInfo info = DeviceInfo::ParseLocale(c.locale);
    EXPECT_EQ(info.Country, c.country) << c.locale;
    EXPECT_EQ(info.Language, c.language) << c.locale;
    EXPECT_EQ(info.Number, c.number) << c.locale;
  }
}

TEST(DeviceInfoLocaleTest, LcAllWinsOverLangAndUnsetMeansUnitedStatesEnglish) {
  {
    ScopedEnv all("LC_ALL", "ko_KR.UTF-8");
    ScopedEnv lang("LANG", "de_AT.UTF-8");
    EXPECT_EQ(DeviceInfo::Country(), "KR");
    EXPECT_EQ(DeviceInfo::Language(), "ko");
  }
  {
    // An empty LC_ALL counts as unset, so LANG decides here.
    ScopedEnv all("LC_ALL", "");
    ScopedEnv lang("LANG", "de_AT.UTF-8");
    EXPECT_EQ(DeviceInfo::Country(), "AT");
  }
  {
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv lang("LANG", nullptr);
    EXPECT_EQ(DeviceInfo::Country(), "US");
    EXPECT_EQ(DeviceInfo::Language(), "en");
  }
}

TEST_F(DeviceInfoTest, UniqueIdIsMadeOnceAndKeptAcrossRuns) {
  const std::string id = DeviceInfo::UniqueId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(DeviceInfo::UniqueId(), id);

  // The services are made again, so the same id can only come from what the first run stored.
  siege::test::FreshContext();
  EXPECT_EQ(DeviceInfo::UniqueId(), id);
  EXPECT_EQ(engine::Service<PreferenceStore>().GetString(DeviceInfo::UniqueIdKey), id);
}

TEST_F(DeviceInfoTest, UniqueIdsOfTwoInstallationsDiffer) {
  const std::string first = DeviceInfo::UniqueId();
  // Clearing the preferences stands for another installation: with no stored id left, a new one
  // has to be made.
  engine::Service<PreferenceStore>().DeleteAll();
  EXPECT_NE(DeviceInfo::UniqueId(), first);
}

TEST_F(DeviceInfoTest, MalformedStoredIdIsReplaced) {
  engine::Service<PreferenceStore>().SetString(DeviceInfo::UniqueIdKey, "not-an-id");
  // The capture starts after the bad id is stored, so the one warning counted belongs to UniqueId.
  engine::LogCapture capture;
  const std::string id = DeviceInfo::UniqueId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(engine::Service<PreferenceStore>().GetString(DeviceInfo::UniqueIdKey), id);
}

TEST_F(DeviceInfoTest, NetworkIsReachableUntilASettingSaysOtherwise) {
  EXPECT_TRUE(DeviceInfo::NetworkReachable());
  DeviceInfo::SetNetworkReachable(false);
  EXPECT_FALSE(DeviceInfo::NetworkReachable());
  // The unreachable state lasts only for the current context and is not carried into the next run.
  siege::test::FreshContext();
  EXPECT_TRUE(DeviceInfo::NetworkReachable());
}

TEST_F(DeviceInfoTest, VibrationRequestsAreCounted) {
  EXPECT_EQ(DeviceInfo::VibrationCount(), 0);
  DeviceInfo::Vibrate();
  DeviceInfo::Vibrate();
  EXPECT_EQ(DeviceInfo::VibrationCount(), 2);
}

TEST(DeviceInfoMachineTest, ReportsPlausibleMachineFigures) {
  EXPECT_EQ(DeviceInfo::Model(), "PC");
  // rfind with position 0 looks only at the start, so this is a prefix test.
  EXPECT_EQ(DeviceInfo::OperatingSystem().rfind("Linux ", 0), 0u);
  EXPECT_GE(DeviceInfo::ProcessorCount(), 1);
  // Megabytes, not bytes or kilobytes: between a small board and a large server.
  EXPECT_GT(DeviceInfo::SystemMemoryMB(), 64);
  // The limit is 67108864 MB, which is 64 TB; a count in bytes would exceed it on any machine with
  // more than 64 MB.
  EXPECT_LT(DeviceInfo::SystemMemoryMB(), 64 * 1024 * 1024);
  // Zero is allowed because it is what the parser gives when no clock can be read.
  EXPECT_GE(DeviceInfo::ProcessorFrequencyMHz(), 0);
}

TEST(DeviceInfoMachineTest, CpuInfoGivesTheHighestClock) {
  struct Case {
    const char* text;
    int mhz;
  };
  // The highest clock wins and is rounded to the nearest whole number: 3600.499 gives 3600 and
  // 1999.5 gives 2000. The GHz figure in a model name does not count, and text or a number too
  // large for an int, such as 1e300, gives 0.
  const Case cases[] = {
      {"processor\t: 0\ncpu MHz\t\t: 2400.000\nprocessor\t: 1\ncpu MHz\t\t: 3600.499\n", 3600},
      {"cpu MHz : 1999.5", 2000},
      {"model name : Some CPU @ 2.40GHz\n", 0},
      {"cpu MHz : unknown\n", 0},
      {"cpu MHz : 1e300\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceInfo::ParseCpuInfoMHz(c.text), c.mhz) << c.text;
}

}  // namespace
}  // namespace siege::test
