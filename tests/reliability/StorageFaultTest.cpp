/*
 * Runs the game while its disk refuses writes, loses the data folder or holds damaged queue files,
 * and follows two kinds of data through it: the save and the queue of analytics records. Both are
 * held in memory first and reach the disk on a pause or a flush, so the tests compare memory,
 * files and a fresh boot. At the end the queue is drained and matched against exact counts, which
 * shows lost records as well as repeated ones. The write fault is shared by the whole process and
 * has to be cleared after use.
 */
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/battle/BattleAutoplay.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/PlayerDataServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "tests/support/TestContext.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace siege::test {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Record(7) gives {"InterfaceName":"fault","DeviceTime":7}; the number is the only difference
// between records, so the text serves as the key when they are counted.
std::string Record(int n) { return R"({"InterfaceName":"fault","DeviceTime":)" + std::to_string(n) + "}"; }

// Every queued record of ours on disk, taken batch by batch and confirmed, with how often it came.
std::map<std::string, int> DrainQueue() {
  std::map<std::string, int> seen;
  // Ends when no batch is left; the limit of 100 rounds keeps a queue that never empties from
  // hanging the test. Draining uses the queue up, so a second call would not see the same records.
  for (int guard = 0; guard < 100; ++guard) {
    std::optional<std::vector<std::string>> batch = SendDataSaveTool::GetSendData();
    if (!batch) break;
    for (const std::string& line : *batch) {
      // The game queues records of its own; they are confirmed along with ours but not counted.
      // The quotes in the search match the whole name.
      if (line.find("\"fault\"") != std::string::npos) ++seen[line];
    }
    SendDataSaveTool::SendDataSuccess();
  }
  return seen;
}

// The real game on a disk that fails under it: writes refused, or the data folder taken away.
class StorageFaultTest : public GameTest {
protected:
  static constexpr int StoredGold = 2500;
  static constexpr int FramesOfPlay = 120;

  void TearDown() override {
    // Cleared before the base class tears down, so that a test which stopped early leaves no
    // refused writes behind for later code.
    engine::FileSystem::SetWriteFault(nullptr);
    GameTest::TearDown();
  }

  static void Boot() { AutoplayLauncher::StartGame(); }
  static void Shutdown() {
    siege::test::FreshContext();
    engine::Time::Reset();
  }
  static void Pause() { engine::RequireService<GameController>().OnApplicationPause(true); }

  fs::path SaveFile() const { return fs::path(dataDir) / DataSaveHelper::FolderName / DataSaveHelper::FileName; }
};

TEST_F(StorageFaultTest, RefusedWritesKeepTheGameRunningTheStoredFilesAndTheProgressInMemory) {
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {{"a full disk", ENOSPC}, {"a read-only file system", EROFS}, {"an input/output error", EIO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Boot();
    engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold);
    Pause();
    SendDataSaveTool::AddSendData(Record(1));
    SendDataSaveTool::Flush();
    const std::string stored = ReadBytes(SaveFile());

    // From here on writes fail with this case's error code. The function holds the case by
    // reference, so it must be removed before the case table goes away.
    engine::FileSystem::SetWriteFault([&](const std::string&) { return c.error; });
    {
      engine::LogCapture log;
      engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold + 1);
      Pause();
      EXPECT_FALSE(DataSaveHelper::SaveData()) << "a save that cannot be written says so";
      SendDataSaveTool::AddSendData(Record(2));
      SendDataSaveTool::Flush();
      // At least one, not exactly one, since the game's own records may be waiting too.
      EXPECT_GE(SendDataSaveTool::PendingCount(), 1u) << "a record that cannot be written stays in memory";
      ASSERT_NO_THROW(RunFrames(FramesOfPlay));
      EXPECT_TRUE(engine::RequireService<GameController>().LoadingFinished());
      EXPECT_TRUE(log.Contains(std::string("cannot write ") + SaveFile().string() + ": " + std::strerror(c.error)));
    }
    EXPECT_EQ(ReadBytes(SaveFile()), stored) << "the stored save is untouched";

    // The disk comes back within the run: what was kept in memory reaches it.
    engine::FileSystem::SetWriteFault(nullptr);
    Pause();
    SendDataSaveTool::Flush();
    EXPECT_EQ(SendDataSaveTool::PendingCount(), 0u);
    Shutdown();
    Boot();
    EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), StoredGold + 1);
    std::map<std::string, int> queued = DrainQueue();
    // Record 1 was on disk before the fault and record 2 waited in memory; a count of 2 would mean
    // that the retry had written a record twice.
    EXPECT_EQ(queued, (std::map<std::string, int>{{Record(1), 1}, {Record(2), 1}}));
  }
}

TEST_F(StorageFaultTest, DataFolderRemovedWhileRunningIsMadeAgainAndKeepsWhatFollows) {
  Boot();
  engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold);
  Pause();
  SendDataSaveTool::AddSendData(Record(1));
  SendDataSaveTool::Flush();

  // The game is not shut down first, so it goes on with its state in memory while the files vanish
  // under it.
  fs::remove_all(dataDir);
  RunFrames(FramesOfPlay);
  engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold + 7);
  SendDataSaveTool::AddSendData(Record(2));
  SendDataSaveTool::Flush();
  Pause();
  EXPECT_EQ(SendDataSaveTool::PendingCount(), 0u);
  ASSERT_TRUE(fs::exists(SaveFile()));

  Shutdown();
  Boot();
  EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), StoredGold + 7);
  // The first record went with the folder; the one queued afterwards is there.
  EXPECT_EQ(DrainQueue(), (std::map<std::string, int>{{Record(2), 1}}));
}

// The offline queue's files as a crash, a full disk or a stray hand may leave them.
TEST_F(StorageFaultTest, DamagedAnalyticsFilesLoseNoReadableRecord) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> damage;
    std::vector<int> expected;
  };
  auto write = [](const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
  auto records = [](int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) text += Record(i) + "\n";
    return text;
  };
  auto range = [](int first, int count) {
    std::vector<int> out;
    for (int i = first; i < first + count; ++i) out.push_back(i);
    return out;
  };
  const fs::path config = SendDataSaveTool::ConfigFileName;
  auto file = [](const std::string& id) { return fs::path(SendDataSaveTool::RecordFileName(id)); };
  const Case cases[] = {
      {"the list is missing",
       [&](const fs::path& folder) {
         write(folder / file("0"), records(0, 3));
         write(folder / file("1"), records(3, 2));
       },
       range(0, 5)},
      {"the list names numbers no file can have",
       [&](const fs::path& folder) {
         // The listed numbers are the largest 32-bit int, which has no successor, and a negative
         // one. File 4 is not listed, so its records must be found from the folder itself.
         write(folder / config, R"({"FileIds":[2147483647,-4]})");
         write(folder / file("4"), records(0, 2));
       },
       range(0, 2)},
      {"the list repeats and misorders its files",
       [&](const fs::path& folder) {
         // File 1 is listed twice, yet its records 2 and 3 must come back once each.
         write(folder / config, R"({"FileIds":[1,0,1]})");
         write(folder / file("0"), records(0, 2));
         write(folder / file("1"), records(2, 2));
       },
       range(0, 4)},
      {"a record file longer than a batch",
       [&](const fs::path& folder) {
         write(folder / config, R"({"FileIds":[0]})");
         write(folder / file("0"), records(0, 130));
       },
       range(0, 130)},
      {"the unconfirmed batch is binary garbage",
       [&](const fs::path& folder) {
         write(folder / config, R"({"FileIds":[0]})");
         // The explicit length keeps the leading zero byte, which would otherwise end the string
         // at once. The 12 bytes stop inside the opening of a record, so the second line is cut
         // short.
         write(folder / file(SendDataSaveTool::TempId), std::string("\x00\xff\x1b[2J\n{\"Inter", 12));
         write(folder / file("0"), records(0, 3));
       },
       range(0, 3)},
      {"the current record file is a link to elsewhere",
       [&](const fs::path& folder) {
         write(folder / config, R"({"FileIds":[0,1]})");
         write(folder / file("0"), records(0, 2));
         write(fs::path(dataDir) / "elsewhere.txt", "not the game's to change\n");
         // The last listed file now points outside the queue folder; a new record appended through
         // it would change the other file's text, which is compared at the end.
         fs::create_symlink(fs::path(dataDir) / "elsewhere.txt", folder / file("1"));
       },
       range(0, 2)},
      {"the current record file is a folder",
       [&](const fs::path& folder) {
         write(folder / config, R"({"FileIds":[0,1]})");
         write(folder / file("0"), records(0, 2));
         fs::create_directories(folder / file("1") / "inside");
       },
       range(0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    fs::remove_all(dataDir);
    const fs::path folder = fs::path(dataDir) / SendDataSaveTool::FolderName;
    fs::create_directories(folder);
    c.damage(folder);

    Boot();
    ASSERT_NO_THROW(RunFrames(FramesOfPlay));
    // New records still reach the disk after the damaged ones.
    SendDataSaveTool::AddSendData(Record(1000));
    SendDataSaveTool::Flush();
    EXPECT_EQ(SendDataSaveTool::PendingCount(), 0u);
    std::map<std::string, int> expected;
    for (int n : c.expected) expected[Record(n)] = 1;
    expected[Record(1000)] = 1;
    EXPECT_EQ(DrainQueue(), expected);
    if (fs::exists(fs::path(dataDir) / "elsewhere.txt")) {
      EXPECT_EQ(ReadBytes(fs::path(dataDir) / "elsewhere.txt"), "not the game's to change\n");
    }
  }
}

}  // namespace
}  // namespace siege::test
