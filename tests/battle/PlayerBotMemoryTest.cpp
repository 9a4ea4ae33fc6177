// The player bot thinks with its own notes on its towers: the notes an
// opponent reads after a capture stay as the battle left them, and the bot
// compares each tower with what it saw itself the last time.
#include "BattleFixture.h"

#include "src/battle/PlayerAI.h"
#include "src/battle/PlayerBot.h"
#include "src/battle/PlayerBotMemory.h"

#include <algorithm>

namespace siege::test {
namespace {

struct NoTouches : PlayerAI::Actions {
  bool Link(BuildAI*, BuildAI*) override { return true; }
  void Withdraw(BuildAI*, BuildAI*) override {}
};

bool Holds(const std::vector<BuildAI*>& list, const BuildAI* tower) {
  return std::find(list.begin(), list.end(), tower) != list.end();
}

class PlayerBotMemoryTest : public BattleFixture {};

TEST_F(PlayerBotMemoryTest, BotThinksWithItsOwnNotesAndLeavesTheTowersAlone) {
  Start({Tower(1, GroupType::One, {0, 0, 0}, 30, {2}), Tower(2, GroupType::One, {0, 0, 10}, 30, {1}),
         Tower(3, GroupType::Two, {10, 0, 0}, 30)});
  BuildAI* tower = Get(1);
  // As an opponent that held the tower last noted it.
  tower->LastCheckNum = 40;
  tower->NumberChangeType = 1;
  NoTouches touches;
  std::unique_ptr<PlayerAI> brain = PlayerBot::MakeBrain(5, touches);
  PlayerBotMemory memory;

  brain->NextActTime = 0.0f;
  memory.Think(*brain, 0.5f);
  EXPECT_TRUE(Holds(brain->NeedBackUpBuilds, tower)) << "the bot sees the fall from 40 to 30";
  EXPECT_EQ(tower->LastCheckNum, 40);
  EXPECT_EQ(tower->NumberChangeType, 1);

  brain->NextActTime = 0.0f;
  memory.Think(*brain, 0.5f);
  EXPECT_TRUE(Holds(brain->NoNeedBuilds, tower)) << "against its own note of 30 the tower is steady";
  EXPECT_EQ(tower->LastCheckNum, 40);
}

}  // namespace
}  // namespace siege::test
