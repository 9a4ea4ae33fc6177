/*
 * Follows a level from its text to the design the battle loads, and checks the ground shapes drawn
 * for it. The parser tests take one small level text, change a line of it with Replace and run it
 * through LevelSource::Parse, then LevelCompiler::Compile; one of them goes on through the JSON
 * text and back through the asset loader. Other tests load the shipped boards and treat the
 * compiled links as a graph, to see that towers stay reachable and that walls have an effect.
 * Throughout, x counts columns from the left and y counts rows from the bottom, while level text
 * lists the top row first.
 */
#include "engine/core/DataError.h"
#include "src/base/LevelAutotile.h"
#include "src/battle/GameConfigAssets.h"
#include "src/battle/LevelConfigCategory.h"
#include "src/levels/LevelCampaign.h"
#include "src/levels/LevelCompiler.h"
#include "src/levels/LevelSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using G = GridPlaneType;

// Grids written as in a level source: the first line is the far (upper) edge.
G TileOf(const std::vector<std::string>& lines, int x, int y) {
  // Cells outside the grid count as no ground, so the border of a small grid acts as the map's
  // edge. The width comes from the first line, so the lines of a grid must be equally long.
  auto ground = [&](int cx, int cy) {
    int rows = static_cast<int>(lines.size());
    if (cx < 0 || cy < 0 || cy >= rows || cx >= static_cast<int>(lines[0].size())) return false;
    // Turns y upside down: in a grid of three lines, y 0 reads lines[2] and y 2 reads lines[0].
    return lines[rows - 1 - cy][cx] != '#';
  };
  return LevelAutotile::TileAt(ground, x, y);
}

// Expected shapes are keyed by (x, y) from the lower left cell. Cells left out of the map are not
// checked.
struct TileCase {
  const char* name;
  std::vector<std::string> grid;
  std::map<std::pair<int, int>, G> expected;
};

TEST(LevelAutotileTest, ShapesFollowTheNeighbours) {
  // Holes get shapes too. In "L" the hole at (1, 1) has ground to its left and below it and gives
  // NoneLeftDown, and the hole in the middle of "ring", with ground on all four sides, gives
  // Alone. In "lone cell" the hole at (1, 0) has ground only above it and stays None.
  const std::vector<TileCase> cases = {
      {"lone cell", {"###", "#.#", "###"}, {{{1, 1}, G::FillOnly}, {{0, 0}, G::None}, {{1, 0}, G::None}}},
      {"2x2 block",
       {"..", ".."},
       {{{0, 1}, G::LeftUpOuter}, {{1, 1}, G::RightUpOuter}, {{0, 0}, G::LeftDownOuter}, {{1, 0}, G::RightDownOuter}}},
      {"ring",
       {"...", ".#.", "..."},
       {{{1, 1}, G::Alone},
        {{1, 2}, G::UpDownEdge},
        {{1, 0}, G::UpDownEdge},
        {{0, 1}, G::LeftRightEdge},
        {{2, 1}, G::LeftRightEdge},
        {{0, 2}, G::LeftUpOuter},
        {{2, 0}, G::RightDownOuter}}},
      {"L",
       {".#", ".#", ".."},
       {{{0, 2}, G::UpU},
        {{0, 1}, G::LeftRightEdge},
        {{0, 0}, G::LeftDownOuter},
        {{1, 0}, G::RightU},
        {{1, 1}, G::NoneLeftDown}}},
      {"U",
       {".#.", "..."},
       {{{0, 1}, G::UpU}, {{2, 1}, G::UpU}, {{1, 0}, G::UpDownEdge}, {{0, 0}, G::LeftDownOuter}, {{1, 1}, G::Up}}},
      {"inner corner",
       {"....", "....", "...#"},
       {{{1, 1}, G::Fill}, {{2, 1}, G::RightDownHalfOuter}, {{3, 1}, G::RightDownOuter}, {{2, 0}, G::RightDownOuter}}},
      {"half edges beside a hole",
       {"....", "..#.", "...."},
       {{{1, 2}, G::UpRightHalfEdge}, {{1, 0}, G::DownRightHalfEdge}, {{2, 1}, G::Alone}, {{0, 1}, G::LeftEdge}}},
  };
  for (const TileCase& c : cases) {
    for (const auto& [cell, shape] : c.expected) {
      // Comparing the text forms lets a failure print the two shapes in words instead of raw enum
      // values.
      EXPECT_EQ(ToString(TileOf(c.grid, cell.first, cell.second)), ToString(shape))
          << c.name << " at " << cell.first << "," << cell.second;
    }
  }
}

}  // namespace
}  // namespace siege::test

namespace siege::test {
namespace {

const char* const SmallLevel = R"(# a small level
level 10101
index 1
coins 40
lost-tips 0 2
upgrades 30 2
ground
A...C
.....
.###.
.....
B...D
end
tower A id=1 side=Two start=20
tower B id=2 side=One start=30 kind=Cavalry
tower C id=3 side=Zero start=10 type=Defence
tower D id=4 side=Zero start=8
cut A D
opponent Two preset=1 strength=2 opening=1>3@2
)";

// The line counts from 1 in the changed text. It matches the line in SmallLevel because the
// replacements in the table add and remove no line breaks.
struct BadCase {
  std::string name;
  std::string replace;  // a line of SmallLevel
  std::string with;
  int line;
  std::string field;
};

// Changes the first match only, so `from` must be long enough to pick its line: "side=Zero
// start=10" hits tower C, since D starts with 8. When `from` is not found, the expectation fails
// and string::replace then throws std::out_of_range, so a stale case cannot pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(LevelSourceTest, BadSourcesNameFileLineAndField) {
  const std::vector<BadCase> cases = {
      {"unknown directive", "coins 40", "coin 40", 4, "coin"},
      {"ragged ground line", ".###.", ".###", 10, "ground"},
      {"letter without tower line", "B...D", "B..ED", 7, "ground"},
      {"unknown side", "side=Zero start=10", "side=Seven start=10", 16, "side"},
      {"start not a number", "start=8", "start=eight", 17, "start"},
      {"opening names an unknown tower", "opening=1>3@2", "opening=1>9@2", 19, "opening"},
      {"tower side without opponent", "tower C id=3 side=Zero", "tower C id=3 side=Three", 1, "opponent"},
      {"duplicate tower id", "tower D id=4", "tower D id=3", 17, "id"},
  };
  for (const BadCase& c : cases) {
    try {
      LevelSource::Parse(Replace(SmallLevel, c.replace, c.with), "data/levels/10101.level");
      // Reached only when Parse throws nothing. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), "data/levels/10101.level") << c.name;
      EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.what();
      EXPECT_EQ(error.Field(), c.field) << c.name << ": " << error.what();
    }
  }
}

TEST(LevelSourceTest, LinksFollowLineOfSightAndOverrides) {
  LevelSource source = LevelSource::Parse(SmallLevel, "small.level");
  LevelConfig design = LevelCompiler::Compile(source);
  std::map<int, std::vector<int>> links;
  for (const BuildStartData& build : design.BuildStartDatas) links[build.BuildId] = build.CanLinkBuildId;
  // A and B see each other down the left column; the hole blocks the diagonals; "cut" removes A-D.
  EXPECT_EQ(links[1], (std::vector<int>{2, 3}));
  // The lists are compared as vectors, so their order counts too: ids ascend, and a link appears
  // in the lists of both its towers.
  EXPECT_EQ(links[2], (std::vector<int>{1, 4}));
  EXPECT_EQ(links[3], (std::vector<int>{1, 4}));
  EXPECT_EQ(links[4], (std::vector<int>{2, 3}));
}

TEST(LevelSourceTest, DesignSurvivesTheAssetLoader) {
  LevelSource source =
      LevelSource::Parse(Replace(SmallLevel, "coins 40", "coins 40\nname 300101\ntip 310102"), "small.level");
  LevelConfig compiled = LevelCompiler::Compile(source);
  auto category = GameConfigAssets::ParseLevels(nlohmann::json::parse(LevelCampaign::DesignsText({source})), "x.json");
  const LevelConfig& loaded = category->GetData(10101);
  // Stops the test on a different count, because the loop below indexes both lists by the same i.
  ASSERT_EQ(loaded.BuildStartDatas.size(), source.Towers.size());
  for (size_t i = 0; i < source.Towers.size(); ++i) {
    const BuildStartData& tower = loaded.BuildStartDatas[i];
    EXPECT_EQ(tower.BuildId, source.Towers[i].BuildId);
    EXPECT_EQ(tower.GroupType, source.Towers[i].Side);
    EXPECT_EQ(tower.ShowRoleType, source.Towers[i].Kind);
    EXPECT_EQ(tower.TowerType, source.Towers[i].Type);
    EXPECT_EQ(tower.StartNum, source.Towers[i].StartNum);
    EXPECT_EQ(tower.Pos, LevelCompiler::TowerPos(source.Towers[i]));
    // The source holds no finished link lists, so the loaded ones are compared with a direct
    // compile of the same source.
    EXPECT_EQ(tower.CanLinkBuildId, compiled.BuildStartDatas[i].CanLinkBuildId);
  }
  EXPECT_EQ(loaded.NameText, 300101);
  EXPECT_EQ(loaded.TipText, 310102);
  EXPECT_EQ(loaded.MyMapPlaneData.MapSize, glm::ivec2(5, 5));
  EXPECT_EQ(loaded.MyMapPlaneData.MyType, compiled.MyMapPlaneData.MyType);
  // (2, 2) is the middle of the ".###." row, so the hole must still be without ground after the
  // round trip.
  EXPECT_TRUE(MapPlaneData::IsNone(loaded.MyMapPlaneData.GetPlaneType(2, 2)));
  ASSERT_EQ(loaded.PlayerAis.size(), 1u);
  ASSERT_EQ(loaded.PlayerAis[0].MustDoActs.size(), 1u);
  // The source's "opening=1>3@2" arrives as a single act whose target is tower 3.
  EXPECT_EQ(loaded.PlayerAis[0].MustDoActs[0].ToBuildId, 3);
  EXPECT_EQ(LevelCompiler::TableRow(source), "10101\t1\t10101\t2\t2\t40\t0|2\t30|2");
}

TEST(LevelSourceTest, CameraFramesTheLongerSideOfTheMap) {
  CameraSaveData standard = LevelCompiler::CameraFor(8, 12);
  CameraSaveData tall = LevelCompiler::CameraFor(8, 18);
  CameraSaveData wide = LevelCompiler::CameraFor(12, 12);
  // Cells sit on whole coordinates: 8 columns run from 0 to 7, so their middle is 3.5.
  EXPECT_FLOAT_EQ(standard.Position.x, 3.5f);
  EXPECT_GT(tall.Position.y, standard.Position.y);
  EXPECT_GT(wide.Position.y, standard.Position.y);
  // The camera looks down at its pitch onto the middle row of the map.
  float reach = std::tan((90.0f - LevelCompiler::CameraPitch) * 3.14159265f / 180.0f);
  // Height times reach is how far ahead of the camera its centre ray meets the ground. Added to
  // the camera's z it must give the middle row: 5.5 for 12 rows (0 to 11) and 8.5 for 18 rows (0
  // to 17).
  EXPECT_NEAR(standard.Position.z + standard.Position.y * reach, 5.5f, 1e-3f);
  EXPECT_NEAR(tall.Position.z + tall.Position.y * reach, 8.5f, 1e-3f);
}

TEST(LevelSourceTest, ShippedCampaignKeepsTheGuidedTowers) {
  std::vector<LevelSource> levels = LevelCampaign::LoadAll(SIEGELINE_TEST_DATA_DIR "/../../data/levels");
  ASSERT_GE(levels.size(), 60u);
  const LevelSource& first = levels.front();
  EXPECT_EQ(first.LevelId, 10001);
  // The lookups below dereference their result, so the test has to stop here when a tower is
  // absent.
  ASSERT_TRUE(first.FindTowerById(2) && first.FindTowerById(4) && first.FindTowerById(5));
  EXPECT_EQ(first.FindTowerById(2)->Side, GroupType::One);
  LevelConfig design = LevelCompiler::Compile(first);
  for (const BuildStartData& build : design.BuildStartDatas) {
    if (build.BuildId == 2) {
      // The count is exact, so an extra link from tower 2 fails as well as a lost one.
      EXPECT_EQ(build.CanLinkBuildId.size(), 3u) << "the guide's hand drags from 2 to 5 and 4";
    }
  }
}

// Counts a link once for each tower that lists it, so SmallLevel gives 8 for its four links. The
// callers only compare two such counts.
size_t LinkCount(const LevelConfig& design) {
  size_t links = 0;
  for (const BuildStartData& build : design.BuildStartDatas) links += build.CanLinkBuildId.size();
  return links;
}

// Whether every tower can be reached from the player's towers over links.
bool AllReachable(const LevelConfig& design) {
  // Walks the links from the towers of side One, using `open` as a stack. The map points into
  // `design`, and each linked id must belong to a tower of that design because the walk
  // dereferences its entry. A design with towers but none of side One gives false.
  std::map<int, const BuildStartData*> towers;
  std::vector<int> open;
  std::map<int, bool> seen;
  for (const BuildStartData& build : design.BuildStartDatas) {
    towers[build.BuildId] = &build;
    if (build.GroupType == GroupType::One) {
      open.push_back(build.BuildId);
      seen[build.BuildId] = true;
    }
  }
  while (!open.empty()) {
    int id = open.back();
    open.pop_back();
    for (int next : towers[id]->CanLinkBuildId) {
      // Reading seen[next] already inserts the key, and the next line sets it to true. The keys of
      // `seen` are therefore exactly the reached towers, which is what makes the size comparison
      // at the end valid.
      if (!seen[next]) open.push_back(next);
      seen[next] = true;
    }
  }
  return seen.size() == towers.size();
}

// Joined holes with ground on both sides of them, along a row or a column, are a wall; holes that
// only round off the map's edges, and lone rocks, are not.
bool HasInnerHole(const LevelSource& level) {
  auto ground = [&](int x, int y) { return level.IsGround(x, y); };
  for (int x = 0; x < level.Columns(); ++x) {
    for (int y = 0; y < level.Rows(); ++y) {
      // A hole is joined when one of its four neighbours inside the map is a hole too. Cells
      // beyond the edge do not count, so a single hole at the border stays a lone one.
      bool joined = (x > 0 && !ground(x - 1, y)) || (x + 1 < level.Columns() && !ground(x + 1, y)) ||
                    (y > 0 && !ground(x, y - 1)) || (y + 1 < level.Rows() && !ground(x, y + 1));
      if (ground(x, y) || !joined) continue;
      bool left = false, right = false, below = false, above = false;
      // Looks along the whole row and column, not just at the next cell. For SmallLevel's hole at
      // (1, 2), ground at x 0 and, past the other holes, at x 4 makes it a wall.
      for (int i = 0; i < x; ++i) left = left || ground(i, y);
      for (int i = x + 1; i < level.Columns(); ++i) right = right || ground(i, y);
      for (int i = 0; i < y; ++i) below = below || ground(x, i);
      for (int i = y + 1; i < level.Rows(); ++i) above = above || ground(x, i);
      if ((left && right) || (below && above)) return true;
    }
  }
  return false;
}

TEST(LevelSourceTest, ShippedWallsCutLinksButLeaveEveryTowerReachable) {
  int walled = 0;
  for (const LevelSource& level : LevelCampaign::LoadAll(SIEGELINE_TEST_DATA_DIR "/../../data/levels")) {
    // The copy loses its barriers and holes but keeps its link overrides, so a difference in links
    // comes from barriers and holes alone.
    LevelSource open = level;
    open.Barriers.clear();
    for (std::string& line : open.Ground) {
      for (char& cell : line) cell = cell == LevelSource::HoleCell ? LevelSource::GroundCell : cell;
    }
    LevelConfig design = LevelCompiler::Compile(level);
    EXPECT_TRUE(AllReachable(design)) << level.File;
    // Reachability is checked for each board before this point. Boards without barriers or an
    // inner hole have nothing to compare.
    if (level.Barriers.empty() && !HasInnerHole(level)) continue;
    ++walled;
    EXPECT_LT(LinkCount(design), LinkCount(LevelCompiler::Compile(open))) << level.File << ": its walls cut no link";
  }
  // Without this the test would pass even if the condition above skipped each board.
  EXPECT_GT(walled, 0);
}

}  // namespace
}  // namespace siege::test
