/*
 * Checks how a text id and a language become display text, and how the current language is chosen
 * from a stored number, the device or English as the fallback. The fixture loads one text row
 * whose columns hold their own names, so the returned text shows which column was read. Device
 * language and store are injected through static setters on LanguageHelper, so a test that depends
 * on them sets them before it asks. The DeviceLanguageTest cases need no fixture: they pass locale
 * names straight in, or change the process environment under a guard that restores it.
 */
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/config/ConfigCategories.h"
#include "src/config/ConfigService.h"
#include "src/config/DeviceLanguage.h"
#include "src/config/LanguageHelper.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace siege {
namespace {

// A text row whose every language column holds its own column name.
std::shared_ptr<LanguageConfig> NamedColumnsRow(int id) {
  auto row = std::make_shared<LanguageConfig>();
  row->Id = id;
  row->ChineseSimplified = "ChineseSimplified";
  row->ChineseTraditional = "ChineseTraditional";
  row->English = "English";
  row->Korean = "Korean";
  row->German = "German";
  row->Japanese = "Japanese";
  row->Italian = "Italian";
  row->Spanish = "Spanish";
  row->French = "French";
  row->Portuguese = "Portuguese";
  row->Dutch = "Dutch";
  return row;
}

// Fixture with exactly one text row, id 100014, so any other id counts as missing.
class LanguageHelperTest : public test::GameTest {
protected:
  void SetUp() override {
    // engine::Service throws when no ServiceSet is active, so the base set-up has to run before
    // the row is loaded below.
    test::GameTest::SetUp();
    auto texts = std::make_shared<LanguageConfigCategory>();
    texts->Data = {NamedColumnsRow(100014)};
    engine::Service<ConfigService>().PreLoad({texts});
  }

  // The language is captured by value because the source is called later, after this function has
  // returned.
  void UseDevice(SystemLanguage language) {
    LanguageHelper::SetDeviceLanguageSource([language] { return language; });
  }
};

// The language is passed explicitly here, so neither device nor store is set up. Portuguese and
// Dutch have filled columns in the row and still have to give English, which shows that a filled
// column is not enough. The cast 999 stands for a number outside the enum.
TEST_F(LanguageHelperTest, EachLanguageNumberReadsItsColumn) {
  const std::vector<std::pair<SystemLanguage, std::string>> cases{
      {SystemLanguage::Chinese, "ChineseSimplified"},
      {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
      {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
      {SystemLanguage::English, "English"},
      {SystemLanguage::Korean, "Korean"},
      {SystemLanguage::German, "German"},
      {SystemLanguage::Japanese, "Japanese"},
      {SystemLanguage::Italian, "Italian"},
      {SystemLanguage::Spanish, "Spanish"},
      {SystemLanguage::French, "French"},
      {SystemLanguage::Portuguese, "English"},
      {SystemLanguage::Dutch, "English"},
      {SystemLanguage::Russian, "English"},
      {SystemLanguage::Unknown, "English"},
      {static_cast<SystemLanguage>(999), "English"},
  };
  for (const auto& [language, column] : cases) {
    EXPECT_EQ(LanguageHelper::GetLanguage(100014, language), column) << static_cast<int>(language);
  }
}

// The set of languages accepted from a device is narrower than the set of readable columns: French
// and Italian have columns, yet as device languages they become English. Plain Chinese becomes
// English too, although an explicit lookup with it reads the simplified column.
TEST_F(LanguageHelperTest, DeviceLanguageIsStoredWhenSupportedOtherwiseEnglish) {
  const std::vector<std::pair<SystemLanguage, SystemLanguage>> cases{
      {SystemLanguage::French, SystemLanguage::English},
      {SystemLanguage::Italian, SystemLanguage::English},
      {SystemLanguage::Chinese, SystemLanguage::English},
      {SystemLanguage::ChineseSimplified, SystemLanguage::ChineseSimplified},
      {SystemLanguage::ChineseTraditional, SystemLanguage::ChineseTraditional},
      {SystemLanguage::Japanese, SystemLanguage::Japanese},
      {SystemLanguage::Korean, SystemLanguage::Korean},
      {SystemLanguage::German, SystemLanguage::German},
  };
  for (const auto& [device, stored] : cases) {
    // A stored language takes precedence over the device, so each round gets an empty store;
    // otherwise a number from an earlier round could hide the device under test.
    LanguageHelper::SetStore(std::make_shared<InMemoryLanguageStore>());
    UseDevice(device);
    EXPECT_EQ(LanguageHelper::GetSystemLanguage(), stored) << static_cast<int>(device);
  }
}

// The overload without a language first settles the current language and then picks the column.
// French is therefore reduced to English before the lookup, while passing French explicitly would
// read the French column.
TEST_F(LanguageHelperTest, FrenchDeviceReadsTheEnglishColumn) {
  UseDevice(SystemLanguage::French);
  EXPECT_EQ(LanguageHelper::GetLanguage(100014), "English");
}

TEST_F(LanguageHelperTest, SimplifiedChineseDeviceStores40AndReadsItsColumn) {
  // The test keeps its own shared pointer so it can look into the store after handing it to the
  // helper.
  auto store = std::make_shared<InMemoryLanguageStore>();
  LanguageHelper::SetStore(store);
  UseDevice(SystemLanguage::ChineseSimplified);
  EXPECT_EQ(LanguageHelper::GetLanguage(100014), "ChineseSimplified");
  // Writing back the language just read puts its number into the store under key "101". The number
  // is pinned as a literal because saved settings depend on it: renumbering the enum would change
  // the meaning of values already stored.
  LanguageHelper::SetSystemLanguage(LanguageHelper::GetSystemLanguage());
  EXPECT_EQ(store->GetInt("101", -1), 40);
}

TEST_F(LanguageHelperTest, StoredLanguageWinsOverTheDevice) {
  auto store = std::make_shared<InMemoryLanguageStore>();
  // Seeds the same key the helper uses, as an earlier session would have left it. Korean and
  // German are both supported, so only precedence can decide between them.
  store->SetInt("101", static_cast<int>(SystemLanguage::Korean));
  LanguageHelper::SetStore(store);
  UseDevice(SystemLanguage::German);
  EXPECT_EQ(LanguageHelper::GetSystemLanguage(), SystemLanguage::Korean);
  // Setting a language has to do two things at once: replace the stored number and change which
  // column later lookups read.
  LanguageHelper::SetSystemLanguage(SystemLanguage::Japanese);
  EXPECT_EQ(store->GetInt("101", -1), static_cast<int>(SystemLanguage::Japanese));
  EXPECT_EQ(LanguageHelper::GetLanguage(100014), "Japanese");
}

// The supported languages form a ring: English, traditional Chinese, simplified Chinese, Korean,
// German, Japanese, then English again. French lies outside the ring and leads to its first entry.
// It is not treated as English here, since then the next language would be traditional Chinese.
TEST_F(LanguageHelperTest, NextLanguageFollowsTheSupportedOrderAndWraps) {
  const std::vector<std::pair<SystemLanguage, SystemLanguage>> cases{
      {SystemLanguage::English, SystemLanguage::ChineseTraditional},
      {SystemLanguage::ChineseTraditional, SystemLanguage::ChineseSimplified},
      {SystemLanguage::ChineseSimplified, SystemLanguage::Korean},
      {SystemLanguage::Korean, SystemLanguage::German},
      {SystemLanguage::German, SystemLanguage::Japanese},
      {SystemLanguage::Japanese, SystemLanguage::English},
      {SystemLanguage::French, SystemLanguage::English},
  };
  for (const auto& [stored, next] : cases) {
    // Each round overwrites the current language, so no fresh store is needed between rounds.
    LanguageHelper::SetSystemLanguage(stored);
    EXPECT_EQ(LanguageHelper::GetNextLanguage(), next) << static_cast<int>(stored);
  }
}

TEST_F(LanguageHelperTest, MissingTextIdLogsAndGivesEmptyText) {
  // The capture has to exist before the lookup, or the error would be logged unseen. The missing
  // id gives an empty text instead of an exception, and the log line carries the id.
  engine::LogCapture capture;
  EXPECT_EQ(LanguageHelper::GetLanguage(424242), "");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "LanguageConfig未找到Id : 424242"));
}

// A locale name may carry a territory, an encoding after a dot and a modifier after an at sign,
// and the parts may be joined by an underscore or a hyphen. Chinese needs more than the language
// code: TW and HK mean traditional, while CN, SG and a bare zh mean simplified. A script tag
// outranks the territory, so zh-Hant-CN is traditional. Names that match no language give English.
TEST(DeviceLanguageTest, LocaleNamesMapToLanguageNumbers) {
  const std::vector<std::pair<std::string, SystemLanguage>> cases{
      {"fr_FR.UTF-8", SystemLanguage::French},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"ja", SystemLanguage::Japanese},
      {"ko_KR.eucKR", SystemLanguage::Korean},
      {"de_AT@euro", SystemLanguage::German},
      {"en_GB.UTF-8", SystemLanguage::English},
      {"es_MX", SystemLanguage::Spanish},
      {"it_IT", SystemLanguage::Italian},
      {"pt_BR", SystemLanguage::Portuguese},
      {"nl_NL", SystemLanguage::Dutch},
      {"ru_RU.UTF-8", SystemLanguage::Russian},
      {"nb_NO", SystemLanguage::Norwegian},
      {"C", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"", SystemLanguage::English},
      {"xx_YY", SystemLanguage::English},
  };
  for (const auto& [locale, language] : cases) {
    // The quotes make the empty locale name visible in a failure message.
    EXPECT_EQ(LanguageFromLocale(locale), language) << "'" << locale << "'";
  }
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
  LocaleEnvironment() {
    for (const char* name : Names()) {
      const char* value = std::getenv(name);
      // The text is copied before unsetenv, because the pointer from getenv may not stay valid
      // once the environment changes. The optional keeps a variable that was unset apart from one
      // that was set to an empty text.
      saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleEnvironment() {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that did not exist before must be removed, not set to an empty text.
        unsetenv(name.c_str());
      }
    }
  }
  // Every variable that a test sets under this guard has to be listed here, or its value leaks
  // into later tests.
  static std::vector<const char*> Names() { return {"LC_ALL", "LC_MESSAGES", "LANG"}; }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The variables are added from weakest to strongest without removing the earlier ones, so each
// step shows the new one overriding those already set.
TEST(DeviceLanguageTest, EnvironmentFollowsLcAllThenLcMessagesThenLang) {
  LocaleEnvironment environment;
  EXPECT_EQ(DeviceLanguage(), SystemLanguage::English);
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(DeviceLanguage(), SystemLanguage::German);
  setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
  EXPECT_EQ(DeviceLanguage(), SystemLanguage::Japanese);
  setenv("LC_ALL", "ko_KR.UTF-8", 1);
  EXPECT_EQ(DeviceLanguage(), SystemLanguage::Korean);
  // An empty LC_ALL counts as not set, so the choice falls through to LC_MESSAGES. Taken as a
  // locale name, the empty text would have given English.
  setenv("LC_ALL", "", 1);
  EXPECT_EQ(DeviceLanguage(), SystemLanguage::Japanese);
}

}  // namespace
}  // namespace siege
