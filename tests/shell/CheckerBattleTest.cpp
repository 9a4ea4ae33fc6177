// The level checker's battles depend on their level, preset and seed alone: a
// battle played first in the process and the same battle played after others
// change the same towers at the same steps.
#include "support/GameTest.h"

#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/PlayerBot.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/CheckerBattle.h"

namespace siege::test {
namespace {

class CheckerBattleTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Object* root = AutoplayLauncher::StartGame();
    bot = root->AddComponent<PlayerBot>();
    engine::Service<BattleHooks>().Guide().SkipAllGuides();
  }
  PlayerBot* bot = nullptr;
};

TEST_F(CheckerBattleTest, BattleAfterOthersRepeatsTheBattlePlayedFirst) {
  // A strong and a weak bot on one level, and a long battle of another.
  struct Case {
    int Level;
    int Preset;
    uint64_t Seed;
  };
  const std::vector<Case> cases = {{10043, 5, 43007}, {10043, 1, 43507}, {10040, 5, 3}};
  std::vector<CheckerBattleResult> first;
  for (const Case& c : cases) first.push_back(CheckerBattle::Play(c.Level, c.Preset, c.Seed, *bot));
  for (int level = 10040; level <= 10042; ++level) CheckerBattle::Play(level, 5, 99, *bot);
  for (size_t i = 0; i < cases.size(); ++i) {
    const CheckerBattleResult again = CheckerBattle::Play(cases[i].Level, cases[i].Preset, cases[i].Seed, *bot);
    ASSERT_FALSE(first[i].History.empty());
    EXPECT_EQ(again.History.size(), first[i].History.size()) << "case " << i;
    for (size_t k = 0; k < std::min(again.History.size(), first[i].History.size()); ++k) {
      if (!(again.History[k] == first[i].History[k])) {
        ADD_FAILURE() << "case " << i << " diverges at capture " << k << ": step " << again.History[k].Step << " tower "
                      << again.History[k].Tower << ", first run step " << first[i].History[k].Step << " tower "
                      << first[i].History[k].Tower;
        break;
      }
    }
    EXPECT_EQ(again.Won, first[i].Won);
    EXPECT_EQ(again.Seconds, first[i].Seconds);
  }
}

}  // namespace
}  // namespace siege::test
