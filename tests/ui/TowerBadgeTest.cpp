// The number widget of a special tower carries the badge the help pages show
// for its kind: a sword on attack towers, a shield on defence towers.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiPackage.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/player/GuideService.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiBuildMegView.h"

#include <set>

namespace siege::test {
namespace {

// Loads a real battle once per test, so the towers and their number widgets are those the game
// itself builds.
class TowerBadgeTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    AutoplayLauncher::StartGame();
    // Guides are skipped first, so that none of them steps into the loading that follows.
    engine::Service<GuideService>().SkipAllGuides();
    // A level with towers of all three kinds.
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(10008);
    // The level id has to be stored before this call, since LoadBattle takes no level of its own.
    engine::RequireService<GameController>().LoadBattle();
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
  }
};

// Looks up both badge nodes on every tower. An attack tower must show Badge_Attack and hide
// Badge_Defence, a defence tower the reverse, and a plain tower hides both.
TEST_F(TowerBadgeTest, SpecialTowersShowTheirHelpPageBadgeAndPlainTowersNone) {
  struct Badge {
    TowerGainType kind;
    const char* shown;  // the badge node shown, or none
  };
  const Badge badges[] = {{TowerGainType::Normal, nullptr},
                          {TowerGainType::Attack, "Badge_Attack"},
                          {TowerGainType::Defence, "Badge_Defence"}};
  // Collects the kinds met, so that a level lacking one of them cannot pass unnoticed.
  std::set<TowerGainType> seen;
  for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
    SCOPED_TRACE(::testing::Message() << "tower " << id);
    ASSERT_NE(tower->myUiBuildMeg, nullptr);
    auto* view = dynamic_cast<UiBuildMegView*>(tower->myUiBuildMeg->View());
    ASSERT_NE(view, nullptr);
    const TowerGainType kind = tower->BuildData.TowerType;
    seen.insert(kind);
    for (const Badge& badge : badges) {
      // The plain kind has no node of its own; its towers are checked by the other two rows, which
      // must both be hidden.
      if (badge.shown == nullptr) continue;
      engine::UiNode* node = view->Widget().GetChild(badge.shown);
      ASSERT_NE(node, nullptr) << badge.shown;
      EXPECT_EQ(node->Visible(), badge.kind == kind) << badge.shown;
    }
  }
  EXPECT_EQ(seen.size(), 3u) << "the level holds plain, attack and defence towers";
}

// Compares the two sprites of each pair shape by shape, so redrawing a badge in one package
// requires the same change in the other.
TEST_F(TowerBadgeTest, TheMapsBadgesAreTheHelpPagesBadges) {
  struct Pair {
    const char* map;
    const char* help;
  };
  for (const Pair& pair : {Pair{"ui://Battle/badge_sword", "ui://Public/hb_sword"},
                           Pair{"ui://Battle/badge_shield", "ui://Public/hb_shield"}}) {
    SCOPED_TRACE(pair.map);
    auto map = engine::UiPackage::GetSpriteByURL(pair.map);
    auto help = engine::UiPackage::GetSpriteByURL(pair.help);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(help, nullptr);
    // Must stop the test when the counts differ, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(map->Shapes.size(), help->Shapes.size());
    EXPECT_EQ(map->Size, help->Size);
    for (size_t i = 0; i < map->Shapes.size(); ++i) {
      const engine::UiSpriteShape& a = map->Shapes[i];
      const engine::UiSpriteShape& b = help->Shapes[i];
      // Shapes must match exactly and in the same order; a mere swap fails too.
      EXPECT_TRUE(a.Shape == b.Shape && a.Position == b.Position && a.Size == b.Size && a.Fill == b.Fill &&
                  a.Stroke == b.Stroke && a.Rotation == b.Rotation)
          << "shape " << i;
    }
  }
}

}  // namespace
}  // namespace siege::test
