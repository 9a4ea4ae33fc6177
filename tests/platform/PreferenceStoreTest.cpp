/*
 * Tests the stored key and value strings and the file behind them, prefs.json in the data folder.
 * A test changes the store, calls Reload to make the services again, and reads back, so that the
 * answer comes from disk and not from memory. Changes are written at once, and Save repeats a
 * write that failed. A damaged file is moved aside and the store starts empty.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "support/GameTest.h"
#include "tests/support/TestContext.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege::test {
namespace {

namespace fs = std::filesystem;
using engine::FileSystem;
using engine::PreferenceStore;

class PreferenceStoreTest : public GameTest {
protected:
  std::string PrefsPath() const { return dataDir + "/prefs.json"; }
  // What a new run of the game sees: the service made again from the file.
  static PreferenceStore& Reload() {
    // Read through the returned reference afterwards: the store taken before this call belongs to
    // the old context.
    siege::test::FreshContext();
    return engine::Service<PreferenceStore>();
  }
  std::vector<std::string> FilesIn(const std::string& directory) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReload) {
  PreferenceStore& store = engine::Service<PreferenceStore>();
  store.SetString("VideoTimes", "3");
  // Quotes, a backslash, a line break and a three-byte UTF-8 character must all pass through the
  // JSON escaping unchanged, in keys as well as values.
  store.SetString("quote\"and\\slash", "line\nbreak \xE4\xB8\xAD");
  store.SetString("empty", "");

  PreferenceStore& reloaded = Reload();
  EXPECT_EQ(reloaded.GetString("VideoTimes"), "3");
  EXPECT_EQ(reloaded.GetString("quote\"and\\slash"), "line\nbreak \xE4\xB8\xAD");
  EXPECT_TRUE(reloaded.HasKey("empty"));
  // A stored empty string is a value, so the fallback applies only to a missing key.
  EXPECT_EQ(reloaded.GetString("empty", "fallback"), "");
  EXPECT_FALSE(reloaded.HasKey("missing"));
  EXPECT_EQ(reloaded.GetString("missing", "fallback"), "fallback");
}

TEST_F(PreferenceStoreTest, DeletionsSurviveAReload) {
  PreferenceStore& store = engine::Service<PreferenceStore>();
  store.SetString("a", "1");
  store.SetString("b", "2");
  store.DeleteKey("a");
  // No Save comes before the reload, so DeleteKey itself must have written the file.
  EXPECT_FALSE(Reload().HasKey("a"));
  EXPECT_EQ(engine::Service<PreferenceStore>().GetString("b"), "2");

  engine::Service<PreferenceStore>().DeleteAll();
  EXPECT_FALSE(Reload().HasKey("b"));
}

TEST_F(PreferenceStoreTest, WritesLeaveOnlyThePreferencesFile) {
  PreferenceStore& store = engine::Service<PreferenceStore>();
  for (int i = 0; i < 5; ++i) store.SetString("key" + std::to_string(i), std::to_string(i));
  EXPECT_TRUE(store.Save());
  // Five writes and a save must leave no temporary or kept-aside file in the folder.
  EXPECT_EQ(FilesIn(dataDir), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(store.FilePath(), PrefsPath());
}

TEST_F(PreferenceStoreTest, CreatesAMissingDataFolder) {
  const std::string nested = dataDir + "/fresh/install";
  // The folder is changed before Reload, so that the new store takes its path from it.
  engine::AppPaths::SetPersistentDataDir(nested);
  PreferenceStore& store = Reload();
  store.SetString("k", "v");
  EXPECT_TRUE(fs::exists(nested + "/prefs.json"));
  EXPECT_EQ(Reload().GetString("k"), "v");
}

TEST_F(PreferenceStoreTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    std::string content;
  };
  // The cases are broken JSON, valid JSON of the wrong shape, and no JSON at all. The binary case
  // needs its length of 3, since it begins with a zero byte and would otherwise be an empty
  // string.
  const Case cases[] = {
      {"truncated", "{\"VideoTimes\": \"3\""},       {"not an object", "[\"VideoTimes\", \"3\"]"},
      {"value not a string", "{\"VideoTimes\": 3}"}, {"empty", ""},
      {"binary", std::string("\x00\xff\x10", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copy kept by the case before, which would make the count of kept files 2.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(PrefsPath(), c.content));
    engine::LogCapture capture;

    PreferenceStore& store = Reload();
    // The truncated file does contain this key, so nothing is salvaged from a file that fails to
    // parse.
    EXPECT_FALSE(store.HasKey("VideoTimes"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    // Writing again shows that the new file takes the old name without touching the kept copy.
    store.SetString("after", "1");

    std::vector<std::string> kept;
    for (const std::string& name : FilesIn(dataDir)) {
      if (name.rfind("prefs.json.bad-", 0) == 0) kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileSystem::ReadFile(dataDir + "/" + kept[0]), c.content) << "the damaged bytes are kept unchanged";
    EXPECT_EQ(Reload().GetString("after"), "1");
  }
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsRefusedAndNothingIsStored) {
  PreferenceStore& store = engine::Service<PreferenceStore>();
  store.SetString("good", "1");
  // The byte C3 opens a two-byte sequence, but 28 is no continuation byte. The next line tries a
  // bad key instead of a bad value, and FF occurs nowhere in UTF-8.
  EXPECT_THROW(store.SetString("bad", "\xC3\x28"), std::invalid_argument);
  EXPECT_THROW(store.SetString("\xFF", "1"), std::invalid_argument);
  EXPECT_FALSE(store.HasKey("bad"));
  // The refused calls must leave the earlier file readable.
  EXPECT_EQ(Reload().GetString("good"), "1");
}

TEST_F(PreferenceStoreTest, FailedWriteIsReportedAndRetriedBySave) {
  PreferenceStore& store = engine::Service<PreferenceStore>();
  store.SetString("first", "1");
  // A folder where the file should be makes every write fail.
  const std::string moved = dataDir + "/prefs.moved";
  // The good file is moved out of the way first, because a folder cannot be made where a file
  // stands.
  fs::rename(PrefsPath(), moved);
  fs::create_directories(PrefsPath());
  {
    engine::LogCapture capture;
    // The failed write is logged and does not throw; the new value stays in memory for a later
    // try.
    store.SetString("second", "2");
    EXPECT_GE(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_FALSE(store.Save());
  }
  // Works because the blocking folder is empty; remove does not delete a filled one.
  fs::remove(PrefsPath());
  EXPECT_TRUE(store.Save());
  PreferenceStore& reloaded = Reload();
  // The moved file was never put back, so "first" is here only because Save writes all values and
  // not just the failed one.
  EXPECT_EQ(reloaded.GetString("first"), "1");
  EXPECT_EQ(reloaded.GetString("second"), "2");
}

}  // namespace
}  // namespace siege::test
