/*
 * Checks that a data folder has one lock holder at a time and that a refused lock says why. Held,
 * Busy and Problem are read together: a folder in use gives Busy, while a folder that cannot be
 * made gives a problem without Busy.
 */
#include "engine/platform/DataDirLock.h"

#include "support/GameTest.h"

#include <filesystem>
#include <fstream>

namespace siege::test {
namespace {

class DataDirLockTest : public GameTest {};

TEST_F(DataDirLockTest, OneHolderPerFolderUntilItLetsGo) {
  const std::string folder = (std::filesystem::path(dataDir) / "player").string();
  const std::string other = (std::filesystem::path(dataDir) / "other").string();
  {
    engine::DataDirLock first(folder);
    ASSERT_TRUE(first.Held()) << first.Problem();
    EXPECT_FALSE(first.Busy());
    // Both locks live in one process, so the refusal has to tell holders apart and not just
    // processes.
    engine::DataDirLock second(folder);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Busy());
    EXPECT_NE(second.Problem().find("already using the data folder " + folder), std::string::npos) << second.Problem();
    engine::DataDirLock elsewhere(other);
    EXPECT_TRUE(elsewhere.Held()) << "another folder is another game";
  }
  // The block above has destroyed the first holder, which is the only release there is.
  engine::DataDirLock again(folder);
  EXPECT_TRUE(again.Held()) << "the lock goes with its holder";
}

TEST_F(DataDirLockTest, AFolderThatCannotHoldTheLockIsNoSecondInstance) {
  // A path under a regular file can never be made.
  const std::filesystem::path file = std::filesystem::path(dataDir) / "plain";
  { std::ofstream(file) << "x"; }
  engine::DataDirLock lock((file / "inside").string());
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.Busy());
  EXPECT_FALSE(lock.Problem().empty());
}

}  // namespace
}  // namespace siege::test
