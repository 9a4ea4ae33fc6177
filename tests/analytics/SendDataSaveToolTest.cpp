/*
 * Tests the on-disk queue behind SendDataSaveTool, partly through its calls and partly by reading
 * its files. Added records wait in memory and are written at a pace of one a second, or at once by
 * Flush or on quit, into numbered files of fifty lines that a config file lists. GetSendData hands
 * out the oldest file as a batch and keeps returning that batch until SendDataSuccess confirms it.
 * Restarting over the same folder shows what was really kept on disk.
 */
#include "analytics/AnalyticsTestSupport.h"
#include "engine/platform/FileSystem.h"
#include "src/analytics/SendDataSaveTool.h"
#include "tests/support/TestContext.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace siege::test {
namespace {

namespace fs = std::filesystem;

class SendDataSaveToolTest : public AnalyticsTest {
protected:
  // dump gives a single line with the keys in a fixed order, so equal numbers give equal text and
  // a record fits one line of a file.
  static std::string Record(int n) { return nlohmann::json{{"InterfaceName", "login"}, {"n", n}}.dump(); }

  void Queue(int from, int count) {
    for (int i = from; i < from + count; ++i) SendDataSaveTool::AddSendData(Record(i));
    SendDataSaveTool::Flush();
  }

  static std::vector<std::string> Lines(const std::string& id) {
    std::vector<std::string> lines;
    std::ifstream in(fs::path(SendDataSaveTool::FolderPath()) / SendDataSaveTool::RecordFileName(id));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static std::vector<std::string> Records(int from, int count) {
    std::vector<std::string> out;
    for (int i = from; i < from + count; ++i) out.push_back(Record(i));
    return out;
  }

  // A new run of the game: services and world made again over the same data folder.
  void Restart() { siege::test::FreshContext(); }
};

TEST_F(SendDataSaveToolTest, TheFiftiethRecordMovesWritingToTheNextFile) {
  Queue(0, 50);
  // File 1 is listed as soon as file 0 holds fifty records, before it has a record of its own.
  EXPECT_EQ(SendDataSaveTool::FileIds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Lines("0"), Records(0, 50));
  Queue(50, 1);
  EXPECT_EQ(Lines("1"), Records(50, 1));
  std::string config = *engine::FileSystem::ReadFile(
      (fs::path(SendDataSaveTool::FolderPath()) / SendDataSaveTool::ConfigFileName).string());
  EXPECT_EQ(config, R"({"FileIds":[0,1]})");
}

TEST_F(SendDataSaveToolTest, RecordsReachTheDiskOneASecondOfGameTime) {
  for (int i = 0; i < 3; ++i) SendDataSaveTool::AddSendData(Record(i));
  // The first record is written by 0.1 s, the second by 1.1 s and the third by 2.1 s, so the first
  // does not wait for a full second.
  RunFrames(1, 0.1f);
  EXPECT_EQ(Lines("0").size(), 1u);
  RunGameSeconds(1.0f);
  EXPECT_EQ(Lines("0").size(), 2u);
  RunGameSeconds(1.0f);
  EXPECT_EQ(Lines("0"), Records(0, 3));
  EXPECT_EQ(SendDataSaveTool::PendingCount(), 0u);
}

TEST_F(SendDataSaveToolTest, QuitWritesWhatIsStillInMemory) {
  for (int i = 0; i < 5; ++i) SendDataSaveTool::AddSendData(Record(i));
  RunFrames(1, 0.1f);
  // One record is on disk by now and four are in memory; the file must end up with each of them
  // once, in order.
  engine::World::Current().BroadcastApplicationQuit();
  EXPECT_EQ(Lines("0"), Records(0, 5));
}

TEST_F(SendDataSaveToolTest, UnconfirmedBatchComesBackUnchangedThenTheNextOldestFile) {
  Queue(0, 55);
  auto first = SendDataSaveTool::GetSendData();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, Records(0, 50));
  // Handing out a batch takes its file off the list and the disk at once; the restart below shows
  // that the batch itself is stored.
  EXPECT_EQ(SendDataSaveTool::FileIds(), (std::vector<int>{1}));
  EXPECT_FALSE(fs::exists(fs::path(SendDataSaveTool::FolderPath()) / SendDataSaveTool::RecordFileName("0")));

  // Not confirmed: the same batch again, also after a restart.
  EXPECT_EQ(*SendDataSaveTool::GetSendData(), Records(0, 50));
  Restart();
  EXPECT_EQ(*SendDataSaveTool::GetSendData(), Records(0, 50));

  SendDataSaveTool::SendDataSuccess();
  auto second = SendDataSaveTool::GetSendData();
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, Records(50, 5));
  SendDataSaveTool::SendDataSuccess();
  EXPECT_FALSE(SendDataSaveTool::GetSendData());
}

TEST_F(SendDataSaveToolTest, BatchOfTheFileBeingWrittenClosesItAndWritingStartsAgain) {
  Queue(0, 3);
  EXPECT_EQ(*SendDataSaveTool::GetSendData(), Records(0, 3));
  EXPECT_TRUE(SendDataSaveTool::FileIds().empty());
  SendDataSaveTool::SendDataSuccess();
  Queue(3, 2);
  // With the list empty, numbering starts again at 0.
  EXPECT_EQ(SendDataSaveTool::FileIds(), (std::vector<int>{0}));
  EXPECT_EQ(Lines("0"), Records(3, 2));
  EXPECT_EQ(*SendDataSaveTool::GetSendData(), Records(3, 2));
}

TEST_F(SendDataSaveToolTest, QueueSurvivesARestartAndAppendsToTheLastFile) {
  Queue(0, 52);
  Restart();
  // 52 records leave two in file 1, and these three follow them there: 50 to 54.
  Queue(52, 3);
  EXPECT_EQ(SendDataSaveTool::FileIds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Lines("1"), Records(50, 5));
}

TEST_F(SendDataSaveToolTest, DamagedListAndTornLinesLoseNoGoodRecord) {
  Queue(0, 60);
  // The restart comes first so that the tool meets the damaged list on disk instead of a list it
  // holds in memory.
  Restart();
  std::string folder = SendDataSaveTool::FolderPath();
  ASSERT_TRUE(engine::FileSystem::WriteFileAtomic((fs::path(folder) / SendDataSaveTool::ConfigFileName).string(),
                                                  "{\"FileIds\":[0,"));
  // A crash in the middle of a line leaves half a record at the end of the file.
  std::ofstream(fs::path(folder) / SendDataSaveTool::RecordFileName("1"), std::ios::app) << "{\"InterfaceNa";
  engine::LogCapture log;
  auto first = SendDataSaveTool::GetSendData();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, Records(0, 50));
  SendDataSaveTool::SendDataSuccess();
  EXPECT_EQ(*SendDataSaveTool::GetSendData(), Records(50, 10));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace siege::test
