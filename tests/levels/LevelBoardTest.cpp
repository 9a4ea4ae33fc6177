// The shipped boards show what their names and tips tell the player: a tip
// about pikemen on a board without pikemen, or "Broken Ground" on flat ground,
// teaches the wrong thing. And the last third of the campaign is its hardest:
// walls, holes, special towers and opponents that play differently.
#include "src/levels/LevelCampaign.h"
#include "src/levels/LevelCompiler.h"
#include "src/levels/LevelSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace siege::test {
namespace {

std::vector<LevelSource> ShippedLevels() {
  return LevelCampaign::LoadAll(SIEGELINE_TEST_DATA_DIR "/../../data/levels");
}

bool HasKind(const LevelSource& level, RoleType kind) {
  for (const LevelSourceTower& tower : level.Towers) {
    if (tower.Kind == kind) return true;
  }
  return false;
}

bool HasType(const LevelSource& level, TowerGainType type) {
  for (const LevelSourceTower& tower : level.Towers) {
    if (tower.Type == type) return true;
  }
  return false;
}

bool HasSide(const LevelSource& level, GroupType side) {
  for (const LevelSourceTower& tower : level.Towers) {
    if (tower.Side == side) return true;
  }
  return false;
}

size_t Links(const LevelSource& level) {
  size_t links = 0;
  for (const BuildStartData& build : LevelCompiler::Compile(level).BuildStartDatas)
    links += build.CanLinkBuildId.size();
  return links;
}

// Links that holes and walls take away: the same board with its holes filled and its walls gone links more.
size_t CutLinks(const LevelSource& level) {
  LevelSource open = level;
  open.Barriers.clear();
  std::erase_if(open.Links, [](const LevelSourceLink& link) { return !link.Allowed; });
  for (std::string& line : open.Ground) {
    for (char& cell : line) cell = cell == LevelSource::HoleCell ? LevelSource::GroundCell : cell;
  }
  return Links(open) - Links(level);
}

// Links that walls take away: barriers, and the cuts of towers in sight of each other, which the battle
// draws as walls.
size_t WallCutLinks(const LevelSource& level) {
  LevelSource open = level;
  open.Barriers.clear();
  std::erase_if(open.Links, [](const LevelSourceLink& link) { return !link.Allowed; });
  return Links(open) - Links(level);
}

size_t Holes(const LevelSource& level) {
  size_t holes = 0;
  for (const std::string& line : level.Ground) {
    for (char cell : line) holes += cell == LevelSource::HoleCell;
  }
  return holes;
}

using Claim = std::function<bool(const LevelSource&)>;

struct Promise {
  const char* what;
  Claim holds;
};

const Promise Cavalry{"a cavalry tower", [](const LevelSource& l) { return HasKind(l, RoleType::Cavalry); }};
const Promise Pikemen{"a pikeman tower", [](const LevelSource& l) { return HasKind(l, RoleType::Pikeman); }};
const Promise Infantry{"an infantry tower", [](const LevelSource& l) { return HasKind(l, RoleType::Infantry); }};
const Promise AttackTower{"an attack tower", [](const LevelSource& l) { return HasType(l, TowerGainType::Attack); }};
const Promise DefenceTower{"a defence tower", [](const LevelSource& l) { return HasType(l, TowerGainType::Defence); }};
const Promise Neutral{"a neutral tower", [](const LevelSource& l) { return HasSide(l, GroupType::Zero); }};
const Promise BlockedLinks{"holes or walls that cut a link", [](const LevelSource& l) { return CutLinks(l) > 0; }};
const Promise Wall{"a wall that cuts a link", [](const LevelSource& l) { return WallCutLinks(l) > 0; }};
const Promise HolesOnTheBoard{"holes on the board", [](const LevelSource& l) { return Holes(l) > 0; }};
const Promise TwoOpponents{"two opponents", [](const LevelSource& l) { return l.Opponents.size() == 2; }};
const Promise ThreeOpponents{"three opponents", [](const LevelSource& l) { return l.Opponents.size() == 3; }};

TEST(LevelBoardTest, EveryTipShowsOnItsBoard) {
  // Tip text ids of the language table and what each tells the player to look for.
  const std::vector<std::pair<int, std::vector<Promise>>> tips = {
      {310002, {Neutral}},          {310003, {Cavalry, Infantry}},
      {310004, {Pikemen, Cavalry}}, {310005, {Infantry, Pikemen}},
      {310006, {AttackTower}},      {310007, {DefenceTower}},
      {310008, {BlockedLinks}},     {310009, {TwoOpponents}},
      {310010, {ThreeOpponents}},   {310013, {Infantry, Cavalry, Pikemen}},
  };
  for (const LevelSource& level : ShippedLevels()) {
    for (const auto& [tip, promises] : tips) {
      if (level.TipText != tip) continue;
      for (const Promise& promise : promises) {
        EXPECT_TRUE(promise.holds(level)) << level.File << ": its tip " << tip << " needs " << promise.what;
      }
    }
  }
}

TEST(LevelBoardTest, BoardsShowWhatTheirNamesSay) {
  struct Case {
    int level;
    const char* name;
    std::vector<Promise> promises;
  };
  const std::vector<Case> cases = {
      {10002, "Hoofbeats", {Cavalry}},
      {10003, "Two Banners", {TwoOpponents, Wall}},
      {10004, "Broken Ground", {HolesOnTheBoard, BlockedLinks}},
      {10008, "Mind the Gap", {HolesOnTheBoard, BlockedLinks}},
      {10009, "Spears and Saddles", {Pikemen, Cavalry}},
      {10015, "Swift Riders", {Cavalry}},
      {10016, "Stampede", {Cavalry}},
      {10017, "Wall of Spears", {Pikemen}},
      {10020, "Iron Bastion", {DefenceTower}},
      {10021, "Battering Ram", {AttackTower}},
      {10022, "Shield Line", {DefenceTower}},
      {10023, "Sunken Roads", {HolesOnTheBoard, BlockedLinks}},
      {10025, "Broken Bridges", {HolesOnTheBoard, BlockedLinks}},
      {10026, "Maze of Pits", {HolesOnTheBoard, BlockedLinks}},
      {10030, "Two Crowns", {TwoOpponents}},
      {10035, "Divided Valley", {BlockedLinks}},
      {10036, "Shattered Pass", {HolesOnTheBoard, BlockedLinks}},
      {10037, "Three Kings", {ThreeOpponents}},
      {10039, "Triple Threat", {ThreeOpponents}},
      {10040, "Three Borders", {ThreeOpponents, BlockedLinks}},
      {10049, "Stubborn Walls", {Wall}},
  };
  const std::vector<LevelSource> levels = ShippedLevels();
  for (const Case& c : cases) {
    const LevelSource* level = nullptr;
    for (const LevelSource& candidate : levels) {
      if (candidate.LevelId == c.level) level = &candidate;
    }
    ASSERT_NE(level, nullptr) << c.level;
    for (const Promise& promise : c.promises) {
      EXPECT_TRUE(promise.holds(*level)) << c.level << " \"" << c.name << "\" needs " << promise.what;
    }
  }
}

TEST(LevelBoardTest, TheLastThirdUsesWallsHolesSpecialTowersAndMixedOpponents) {
  const std::vector<LevelSource> levels = ShippedLevels();
  ASSERT_GE(levels.size(), 30u);
  int walled = 0;
  int mixed = 0;
  const size_t third = levels.size() / 3;
  for (size_t i = levels.size() - third; i < levels.size(); ++i) {
    const LevelSource& level = levels[i];
    EXPECT_TRUE(HasType(level, TowerGainType::Attack) || HasType(level, TowerGainType::Defence))
        << level.File << ": no special tower";
    EXPECT_GT(CutLinks(level), 0u) << level.File << ": no hole or wall cuts a link";
    std::set<int> presets;
    for (const LevelSourceOpponent& opponent : level.Opponents) presets.insert(opponent.Preset);
    EXPECT_GE(level.Opponents.size(), 2u) << level.File;
    mixed += presets.size() >= 2;
    walled += WallCutLinks(level) > 0;
  }
  // Walls, and opponents that play differently from each other, in a good share of the late levels. Not in
  // all: a tip that says what these opponents do holds only where every one of them does it.
  EXPECT_GE(walled, static_cast<int>(third) / 3);
  EXPECT_GE(mixed, static_cast<int>(third) / 2);
}

}  // namespace
}  // namespace siege::test
