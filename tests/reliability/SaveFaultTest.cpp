/*
 * Runs the game's start-up, save and restart over one data folder and changes the files between
 * runs to see what the next start makes of them. Dropping the context does not save, so a later
 * boot can learn of earlier progress only from disk. The table-driven tests clear the save folder,
 * store a known gold amount and keep the file's bytes to compare against later. The changed files
 * must be in place before the boot under test, and log capture must open before it to catch the
 * messages from loading.
 */
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/FileSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/config/StringHelper.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SaveCipher.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "tests/support/TestContext.h"

#include <climits>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace siege::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened comes back as an empty string, just as an empty file does.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The real start-up through the root object, run again from the same data folder
// after the files were damaged, as the next launch of the game would find them.
class SaveFaultTest : public GameTest {
protected:
  static constexpr int StoredGold = 4321;
  static constexpr int FramesAfterStartUp = 120;

  void Boot() { AutoplayLauncher::StartGame(); }

  // Ends the run without saving, as a killed process would.
  static void Shutdown() {
    siege::test::FreshContext();
    engine::Time::Reset();
  }

  void Restart() {
    Shutdown();
    Boot();
  }

  fs::path SaveFile() const { return fs::path(dataDir) / DataSaveHelper::FolderName / DataSaveHelper::FileName; }
  fs::path BackupFile() const { return SaveFile().string() + DataSaveHelper::BackupSuffix; }

  // Two saves of the same state, so the save file and its backup both hold it.
  void StoreGoldTwice() {
    Boot();
    engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold);
    engine::RequireService<GameController>().OnApplicationPause(true);
    engine::RequireService<GameController>().OnApplicationPause(true);
    // This sets the baseline for the tests. A fatal assertion in a helper leaves only the helper,
    // so the calling test runs on with the failure recorded.
    ASSERT_EQ(ReadBytes(SaveFile()), ReadBytes(BackupFile()));
  }

  // As a hand-edited file holds it: no table row is asked for on the way.
  static void SetSoldierLevel(PlayerDataServices& data, RoleType kind, int level) {
    data.LocalRoleDatas.Mutable()[kind].Level = level;
    data.LocalRoleDatas.Save();
  }

  // Looks only at names directly in the save folder and takes files and directories alike, so a
  // damaged save that is a directory counts as one. The iterator throws if the folder is missing.
  std::vector<fs::path> KeptAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(SaveFile().parent_path())) {
      if (entry.path().filename().string().find(DataSaveHelper::DamagedTag) != std::string::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
};

// Save and backup start out equal, then only the save is damaged. The load must fall back to the
// backup with gold 4321, and the next save must not push the damaged content over that backup, or
// the last good copy would be lost.
TEST_F(SaveFaultTest, DamagedSaveIsKeptAsideAndTheBackupKeepsTheStoredProgress) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& save, const std::string& good)> damage;
  };
  const fs::path elsewhere = fs::path(dataDir) / "elsewhere.txt";
  const std::string elsewhereText = "not a save, and not the game's to change";
  const Case cases[] = {
      {"truncated",
       [](const fs::path& save, const std::string& good) { WriteBytes(save, good.substr(0, good.size() / 2)); }},
      {"bit flipped",
       [](const fs::path& save, const std::string& good) {
         std::string bytes = good;
         // Flips one bit of the middle byte and keeps the length: an 'A' (0x41) would become an
         // 'E' (0x45), still an ordinary letter, so neither the size nor an odd byte would give
         // the damage away.
         bytes[bytes.size() / 2] ^= 0x04;
         WriteBytes(save, bytes);
       }},
      {"empty", [](const fs::path& save, const std::string&) { WriteBytes(save, ""); }},
      {"garbage", [](const fs::path& save, const std::string&) { WriteBytes(save, "\x01\x02not base64\xff"); }},
      {"larger than any save",
       [](const fs::path& save, const std::string&) {
         // One byte past the read limit is the smallest oversized file; it grows with zero bytes
         // behind the good content.
         fs::resize_file(save, engine::FileSystem::MaxReadBytes + 1);  // sparse: no disk is filled
       }},
      {"a directory",
       [](const fs::path& save, const std::string&) {
         // The file goes first, as a directory cannot be made under a taken name. The child keeps
         // the directory from being empty, so a plain remove cannot clear it away.
         fs::remove(save);
         fs::create_directories(save / "inside");
       }},
      {"nested fifty thousand levels deep",
       [](const fs::path& save, const std::string&) {
         const size_t depth = 50000;
         // Encoded with the game's own cipher, so the trouble starts only after decoding: the
         // brackets balance, and their depth could exhaust the stack of a parser that recurses
         // once per level.
         WriteBytes(save, SaveCipher::Encode("{\"201\":" + std::string(depth, '[') + std::string(depth, ']') + "}"));
       }},
      {"a symlink to elsewhere",
       [&](const fs::path& save, const std::string&) {
         WriteBytes(elsewhere, elsewhereText);
         fs::remove(save);
         fs::create_symlink(elsewhere, save);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    fs::remove_all(fs::path(dataDir) / DataSaveHelper::FolderName);
    StoreGoldTwice();
    const std::string good = ReadBytes(SaveFile());
    Shutdown();
    c.damage(SaveFile(), good);

    engine::LogCapture log;
    ASSERT_NO_THROW(Restart());
    RunFrames(FramesAfterStartUp);
    EXPECT_EQ(DataSaveHelper::LastLoadSource(), DataSaveHelper::LoadSource::Backup);
    EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), StoredGold);
    EXPECT_TRUE(log.Contains("damaged")) << "the log says what happened";
    EXPECT_EQ(KeptAside().size(), 1u) << "the damaged file is kept beside the save";
    engine::RequireService<GameController>().OnApplicationPause(true);
    EXPECT_EQ(ReadBytes(BackupFile()), good) << "the backup still holds the stored state after the next save";
    // True only in the symlink case, because the file is removed at the end of each case; removing
    // a missing file is no error.
    if (fs::exists(elsewhere)) {
      EXPECT_EQ(ReadBytes(elsewhere), elsewhereText) << "nothing is written through a link";
    }
    fs::remove(elsewhere);
  }
}

// Saving into a folder the game cannot write must not stop the game or touch what is there.
TEST_F(SaveFaultTest, UnwritableSaveFolderKeepsTheGameRunningAndTheFilesUntouched) {
  struct Case {
    const char* name;
    bool needsPermissions;
    std::function<void()> block;
    std::function<void()> unblock;
  };
  const fs::path folder = fs::path(dataDir) / DataSaveHelper::FolderName;
  // Without the write bit a folder can still be listed and its files read, but nothing in it can
  // be created, renamed or removed.
  const Case cases[] = {
      {"a read-only save folder", true, [&] { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(folder, fs::perms::owner_all); }},
      {"a file where the data folder should be", false,
       [&] {
         // The suffix names a sibling folder, so the stored save moves away intact. With a plain
         // file under the old name, no path below it can be opened or created.
         fs::rename(fs::path(dataDir), fs::path(dataDir + ".real"));
         WriteBytes(fs::path(dataDir), "a file, not a folder");
       },
       [&] {
         fs::remove(fs::path(dataDir));
         fs::rename(fs::path(dataDir + ".real"), fs::path(dataDir));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Root ignores permission bits, so a read-only folder proves nothing there.
    if (c.needsPermissions && geteuid() == 0) continue;
    Shutdown();
    fs::remove_all(folder);
    StoreGoldTwice();
    const std::string good = ReadBytes(SaveFile());
    Shutdown();

    c.block();
    {
      engine::LogCapture log;
      ASSERT_NO_THROW(Restart());
      // Memory now holds 4322 against 4321 on disk, so the last check of the case would show if
      // the refused value had been stored after all.
      engine::Service<PlayerDataServices>().Gold.SetValue(StoredGold + 1);
      engine::RequireService<GameController>().OnApplicationPause(true);
      RunFrames(FramesAfterStartUp);
      EXPECT_FALSE(DataSaveHelper::SaveData()) << "a save that cannot be written says so";
      EXPECT_TRUE(log.Contains("cannot")) << "the failed write is logged";
    }
    Shutdown();
    c.unblock();
    EXPECT_EQ(ReadBytes(SaveFile()), good) << "the stored save is untouched";
    Restart();
    EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), StoredGold);
  }
}

// A save from a newer build (or one a table update left behind) starts with the nearest valid
// values and keeps its gold; the backup keeps the last good state until the started game saves.
TEST_F(SaveFaultTest, ProgressOutsideTodaysTablesStartsWithTheNearestRowAndKeepsTheGold) {
  struct Case {
    const char* name;
    std::function<void(PlayerDataServices&)> edit;
    std::function<void(PlayerDataServices&)> check;
  };
  // The expected numbers are the nearest ends of the valid ranges: 99999 comes down to 10060, -7
  // and INT_MIN go up to 10001, soldier level 61 comes down to 30 and -4 goes up to 1.
  const Case cases[] = {
      {"level past the last row", [](PlayerDataServices& d) { d.NowLevelId.SetValue(99999); },
       [](PlayerDataServices& d) { EXPECT_EQ(d.NowLevelId.Value(), 10060); }},
      {"level below the first row",
       [](PlayerDataServices& d) {
         d.NowLevelId.SetValue(-7);
         d.MaxLevelId.SetValue(INT_MIN);
       },
       [](PlayerDataServices& d) {
         EXPECT_EQ(d.NowLevelId.Value(), 10001);
         EXPECT_EQ(d.MaxLevelId.Value(), 10001);
       }},
      {"highest level past the last row", [](PlayerDataServices& d) { d.MaxLevelId.SetValue(INT_MAX); },
       [](PlayerDataServices& d) { EXPECT_EQ(d.MaxLevelId.Value(), 10060); }},
      {"soldier level past the top", [](PlayerDataServices& d) { SetSoldierLevel(d, RoleType::Cavalry, 61); },
       [](PlayerDataServices& d) {
         EXPECT_EQ(d.GetRoleLevel(RoleType::Cavalry), 30);
         EXPECT_EQ(d.GetRoleLevel(RoleType::Infantry), 1);
       }},
      {"soldier level below one", [](PlayerDataServices& d) { SetSoldierLevel(d, RoleType::Pikeman, -4); },
       [](PlayerDataServices& d) { EXPECT_EQ(d.GetRoleLevel(RoleType::Pikeman), 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    fs::remove_all(fs::path(dataDir) / DataSaveHelper::FolderName);
    StoreGoldTwice();
    const std::string good = ReadBytes(SaveFile());
    c.edit(engine::Service<PlayerDataServices>());
    // Writing the file directly bypasses the game's own save, so the backup keeps the state from
    // before the edit. The check on the backup's bytes below relies on that.
    WriteBytes(SaveFile(), DataSaveHelper::GetSaveData());
    Shutdown();

    engine::LogCapture log;
    ASSERT_NO_THROW(Restart());
    ASSERT_TRUE(engine::RequireService<GameController>().LoadingFinished()) << "the game starts";
    PlayerDataServices& data = engine::Service<PlayerDataServices>();
    c.check(data);
    EXPECT_EQ(data.Gold.Value(), StoredGold);
    EXPECT_TRUE(log.Contains("outside today's tables")) << "the log says what was changed";
    EXPECT_EQ(ReadBytes(BackupFile()), good) << "starting alone leaves the backup alone";

    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30))
        << "the fitted level plays";
    // Quit gives the game its chance to save the fitted state; the Shutdown after it writes
    // nothing.
    engine::RequireService<GameController>().OnApplicationQuit();
    Shutdown();
    Boot();
    c.check(engine::Service<PlayerDataServices>());
    EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), StoredGold) << "the fitted save was kept";
  }
}

TEST_F(SaveFaultTest, NegativeGoldLoadsAsNoGold) {
  Boot();
  // The amount goes to disk on the pause, and the load turns -250 into 0. Capture opens after the
  // pause, so the message has to come from the restart.
  engine::Service<PlayerDataServices>().Gold.SetValue(-250);
  engine::RequireService<GameController>().OnApplicationPause(true);
  engine::LogCapture log;
  Restart();
  EXPECT_EQ(engine::Service<PlayerDataServices>().Gold.Value(), 0);
  EXPECT_TRUE(log.Contains("negative"));
}

// A start-up that stops after the save was read must leave the save and its backup as they were.
TEST_F(SaveFaultTest, FailedStartUpWritesNoSave) {
  StoreGoldTwice();
  const std::string good = ReadBytes(SaveFile());
  Shutdown();
  // The same data, but one bundle the start-up loads after the save is missing.
  const fs::path assets = fs::path(dataDir) / "assets";
  // A real folder is needed here, because linking it whole would bring the left-out bundle along;
  // its entries are linked one by one instead.
  fs::create_directories(assets / "bundles");
  for (const auto& entry : fs::directory_iterator(SIEGELINE_SOURCE_DATA_DIR)) {
    if (entry.path().filename() != "bundles") fs::create_symlink(entry.path(), assets / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(fs::path(SIEGELINE_SOURCE_DATA_DIR) / "bundles")) {
    if (entry.path().filename() != "plane")
      fs::create_symlink(entry.path(), assets / "bundles" / entry.path().filename());
  }
  engine::AppPaths::SetAssetsDir(assets.string());
  EXPECT_THROW(AutoplayLauncher::StartGame(), std::runtime_error);
  GameController* root = &engine::RequireService<GameController>();
  ASSERT_TRUE(root->StartupError().has_value());
  // Had the start-up stopped before reading the save, unchanged files would say nothing about
  // progress already in memory.
  ASSERT_TRUE(DataSaveHelper::IsLoaded()) << "the save was read before the start-up stopped";
  // Makes memory differ from disk, 1 against 4321, so a save on the pause or the quit below would
  // change the bytes.
  engine::Service<PlayerDataServices>().Gold.SetValue(1);
  root->OnApplicationPause(true);
  root->OnApplicationQuit();
  EXPECT_EQ(ReadBytes(SaveFile()), good);
  EXPECT_EQ(ReadBytes(BackupFile()), good);
}

}  // namespace
}  // namespace siege::test
