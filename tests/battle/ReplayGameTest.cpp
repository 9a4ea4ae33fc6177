// Replays in the real game: a bot's battle is recorded as it is played and its
// replay gives the same result row and the same tower history; a replay that
// no longer matches says so; only the newest replays are kept.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BuildAI.h"
#include "src/battle/ReplayPlayer.h"
#include "src/battle/ReplayRecorder.h"
#include "src/shell/AutoplayLauncher.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace siege::test {
namespace {

// One change of a tower's side. It keeps the tower's id and not its pointer, so histories of two
// separate battles can be compared entry by entry.
struct Change {
  int Tower;
  GroupType From;
  GroupType To;
  bool operator==(const Change&) const = default;
};
// The listener is a plain function with no fixture to reach, so the running test lends it its list
// through this pointer. Null means nothing is noted.
std::vector<Change>* history = nullptr;
void Note(GroupType from, GroupType to, BuildAI* tower) {
  if (history) history->push_back({tower->BuildStartData.BuildId, from, to});
}

class ReplayGameTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    root = AutoplayLauncher::StartGame();
    history = &changes;
    EventServices::AddListener(CustomEventType::BuildChangeGroup, EventCallBack<GroupType, GroupType, BuildAI*>(&Note));
  }
  void TearDown() override {
    // Cleared before the game is torn down, so a late event cannot write into the list of a
    // fixture that is going away.
    history = nullptr;
    GameTest::TearDown();
  }
  std::filesystem::path Folder() const { return std::filesystem::path(dataDir) / ReplayRecorder::Folder; }
  std::vector<std::filesystem::path> Replays() const {
    std::vector<std::filesystem::path> files;
    // A directory iterator throws on a missing folder, so no folder counts as no replays.
    if (!std::filesystem::exists(Folder())) return files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) files.push_back(entry.path());
    // Directory order is unspecified. The names start with date and time, so sorting puts the
    // oldest replay in front and the newest at the back.
    std::sort(files.begin(), files.end());
    return files;
  }
  // Prints the result with the table printer, so it can be compared as text with what a headless
  // replay writes.
  std::string Row(const AutoplayResult& result) {
    std::ostringstream out;
    BattleAutoplay::PrintTable({result}, out);
    return out.str();
  }

  engine::Object* root = nullptr;
  std::vector<Change> changes;
};

TEST_F(ReplayGameTest, BotBattleReplaysToTheSameRowAndTowerHistory) {
  engine::Random::Seed(42);
  const std::vector<AutoplayResult> played = BattleAutoplay::PlayLevels(10003, 10003, *root);
  ASSERT_EQ(played.size(), 1u);
  ASSERT_EQ(played[0].Result, "win") << "a level won on its first try is one battle, one replay";
  // A copy, because the listener keeps writing to the same list while the replay runs.
  const std::vector<Change> original = changes;
  ASSERT_FALSE(original.empty());
  const std::vector<std::filesystem::path> files = Replays();
  ASSERT_EQ(files.size(), 1u);
  const BattleReplay replay = BattleReplay::Load(files[0].string());
  EXPECT_GT(replay.Inputs.size(), 4u) << "the bot's drags are in the record";

  // Without this the replay's changes would be appended to those of the played battle and the
  // comparison would fail.
  changes.clear();
  std::ostringstream out, err;
  // The generator is elsewhere now, as after any other play: the replay brings back its own.
  engine::Random::Seed(999);
  EXPECT_EQ(ReplayPlayer::RunHeadless(*root, replay, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), Row(played[0]));
  EXPECT_EQ(changes, original);
  EXPECT_EQ(Replays().size(), 1u) << "watching a replay records nothing";
}

TEST_F(ReplayGameTest, ReplayThatGoesDifferentlySaysSoAndStops) {
  engine::Random::Seed(42);
  BattleAutoplay::PlayLevels(10003, 10003, *root);
  const std::vector<std::filesystem::path> files = Replays();
  ASSERT_FALSE(files.empty());
  // The newest record is taken, since a level that needed several tries leaves one for each
  // battle.
  BattleReplay replay = BattleReplay::Load(files.back().string());
  // As if the rules had changed since: the recorded drags now meet another battle.
  engine::Random::Seed(3);
  // One draw moves the generator on from its fresh seed. The state saved next replaces the
  // recorded one, while the recorded inputs stay as they were.
  engine::Random::Range(0, 10);
  replay.RandomState = engine::Random::SaveState();
  std::ostringstream out, err;
  // A replay that departs from its record returns 4, where a faithful one returns 0.
  EXPECT_EQ(ReplayPlayer::RunHeadless(*root, replay, out, err), 4);
  EXPECT_TRUE(out.str().empty()) << "no result row for a battle that is not the recorded one";
  EXPECT_NE(err.str().find("does not reproduce"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(replay.Build), std::string::npos);
}

TEST_F(ReplayGameTest, KeepsOnlyTheNewestReplays) {
  std::filesystem::create_directories(Folder());
  for (int i = 0; i < 25; ++i) {
    // The numbers run from 010 to 034 and the date is long past, so these names sort before that
    // of the battle played below.
    std::ofstream(Folder() / ("20000101-000000-0" + std::to_string(10 + i) + "-00-level10001.replay")) << "old";
  }
  engine::Random::Seed(1);
  BattleAutoplay::PlayLevels(10001, 10001, *root);
  const std::vector<std::filesystem::path> files = Replays();
  ASSERT_EQ(files.size(), ReplayRecorder::KeptReplays);
  EXPECT_EQ(files.back().string(), engine::Service<ReplayRecorder>().LastPath()) << "the new battle is kept";
  // Files 010 to 015 have gone. The 19 from 016 to 034 and one new replay make 20.
  EXPECT_NE(files.front().filename().string().find("-016-"), std::string::npos) << "the oldest went first";
}

}  // namespace
}  // namespace siege::test
