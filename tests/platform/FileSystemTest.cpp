/*
 * Tests the file helpers against a real folder: whole-file writes, reads, folder creation and
 * moving a file aside. Each failing call must return false or an empty optional, and several tests
 * also count the logged errors. Folder listings show that no temporary file stays behind, whether
 * the write worked or not.
 */
#include "engine/platform/FileSystem.h"

#include "support/GameTest.h"

#include <filesystem>
#include <string>
#include <vector>

namespace siege::test {
namespace {

namespace fs = std::filesystem;
using engine::FileSystem;

class FileSystemTest : public GameTest {
protected:
  // Gives bare names, subfolders included but not entered. The order of directory_iterator is
  // unspecified, so comparing with a whole list is only sound for a single entry.
  std::vector<std::string> FilesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(FileSystemTest, AtomicWriteReplacesContentAndLeavesOnlyTheTarget) {
  const std::string path = dataDir + "/save.bin";
  ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "first version, longer than the second"));
  // The length 13 counts the zero byte: 6 + 1 + 6. Without it the string would end after "second".
  // The shorter content also shows that no tail of the first version remains.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(path, std::string("second\0binary", 13)));
  EXPECT_EQ(FileSystem::ReadFile(path), std::string("second\0binary", 13));
  EXPECT_EQ(FilesIn(dataDir), std::vector<std::string>{"save.bin"});
}

TEST_F(FileSystemTest, AtomicWriteIntoMissingFolderFailsAndLogs) {
  engine::LogCapture capture;
  EXPECT_FALSE(FileSystem::WriteFileAtomic(dataDir + "/missing/save.bin", "data"));
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
  EXPECT_FALSE(fs::exists(dataDir + "/missing"));
}

TEST_F(FileSystemTest, AtomicWriteOverAFolderKeepsTheFolderAndRemovesTheTemporaryFile) {
  const std::string path = dataDir + "/occupied";
  fs::create_directories(path + "/inside");
  engine::LogCapture capture;
  EXPECT_FALSE(FileSystem::WriteFileAtomic(path, "data"));
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  // The temporary file would appear as a second entry if the failed write left it behind.
  EXPECT_EQ(FilesIn(dataDir), std::vector<std::string>{"occupied"});
}

TEST_F(FileSystemTest, ReadFileGivesNothingForMissingFilesAndFolders) {
  EXPECT_FALSE(FileSystem::ReadFile(dataDir + "/nothing-here").has_value());
  EXPECT_FALSE(FileSystem::ReadFile(dataDir).has_value());
  ASSERT_TRUE(FileSystem::WriteFileAtomic(dataDir + "/empty", ""));
  // An empty file yields an empty string, not an empty optional, so callers can tell it from a
  // missing one.
  EXPECT_EQ(FileSystem::ReadFile(dataDir + "/empty"), std::string());
}

TEST_F(FileSystemTest, EnsureDirectoryCreatesParentsAndRefusesAFile) {
  EXPECT_TRUE(FileSystem::EnsureDirectory(dataDir + "/a/b/c"));
  EXPECT_TRUE(fs::is_directory(dataDir + "/a/b/c"));
  // A folder that already exists counts as success.
  EXPECT_TRUE(FileSystem::EnsureDirectory(dataDir + "/a/b/c"));
  ASSERT_TRUE(FileSystem::WriteFileAtomic(dataDir + "/plain", "x"));
  engine::LogCapture capture;
  EXPECT_FALSE(FileSystem::EnsureDirectory(dataDir + "/plain"));
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

TEST_F(FileSystemTest, KeepAsideNeverReplacesAnEarlierCopy) {
  const std::string path = dataDir + "/save.bin";
  ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "one"));
  const auto first = FileSystem::KeepAside(path, "bad");
  // The first KeepAside moved the file away, so the same path is written anew before the second
  // call.
  ASSERT_TRUE(FileSystem::WriteFileAtomic(path, "two"));
  const auto second = FileSystem::KeepAside(path, "bad");
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  // Both calls use the same path and tag, so the rest of the name must make them differ.
  EXPECT_NE(*first, *second);
  EXPECT_EQ(fs::path(*first).filename().string().rfind("save.bin.bad-", 0), 0u);
  EXPECT_EQ(FileSystem::ReadFile(*first), "one");
  EXPECT_EQ(FileSystem::ReadFile(*second), "two");
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileSystemTest, KeepAsideOfAMissingFileFails) {
  engine::LogCapture capture;
  EXPECT_FALSE(FileSystem::KeepAside(dataDir + "/absent", "bad").has_value());
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace siege::test
