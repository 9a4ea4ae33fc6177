#include "src/shell/PresetLadder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace siege::test {
namespace {

// The wins `games` matches per pair give when preset i has rating truth[i]: the expected shares.
std::vector<std::vector<double>> Expected(const std::vector<double>& truth, double games) {
  std::vector<std::vector<double>> wins(truth.size(), std::vector<double>(truth.size(), 0.0));
  for (size_t i = 0; i < truth.size(); ++i) {
    for (size_t j = 0; j < truth.size(); ++j) {
      if (i != j) wins[i][j] = games / (1.0 + std::pow(10.0, (truth[j] - truth[i]) / 400.0));
    }
  }
  return wins;
}

TEST(PresetLadderTest, RecoversTheRatingsBehindTheResults) {
  const std::vector<double> truth = {0.0, 120.0, 260.0, 250.0};
  PresetLadder ladder(Expected(truth, 400.0));
  for (size_t i = 0; i < truth.size(); ++i) EXPECT_NEAR(ladder.Ratings()[i], truth[i], 0.5) << "preset " << i;
  // Four hundred games a pair measure a rating to well under 30 points.
  for (size_t i = 1; i < truth.size(); ++i) EXPECT_LT(ladder.StandardErrors()[i], 30.0);
  EXPECT_EQ(ladder.StandardErrors()[0], 0.0);
  const std::vector<std::string> broken = ladder.BrokenRules();
  ASSERT_EQ(broken.size(), 1u) << "only preset 3 falls short of its step";
  EXPECT_NE(broken[0].find("preset 3 is rated 250, -10 points above preset 2"), std::string::npos) << broken[0];
}

TEST(PresetLadderTest, FewGamesOrAnUnbeatenPresetAreNotAMeasuredLadder) {
  struct Case {
    const char* name;
    std::vector<std::vector<double>> wins;
    size_t unmeasured;  // the preset whose error is too large
  };
  const Case cases[] = {
      {"four games a pair", Expected({0.0, 200.0, 400.0}, 4.0), 2},
      {"never lost", {{0, 3, 2}, {7, 0, 4}, {8, 6, 0}}, 2},
      {"never played", {{0, 5, 0}, {5, 0, 0}, {0, 0, 0}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresetLadder ladder(c.wins);
    EXPECT_FALSE(ladder.StandardErrors()[c.unmeasured] <= PresetLadder::MaxStandardError);
    bool named = false;
    for (const std::string& line : ladder.BrokenRules()) {
      named |=
          line.find("preset " + std::to_string(c.unmeasured) + "'s rating has a standard error") != std::string::npos;
    }
    EXPECT_TRUE(named);
  }
}

TEST(PresetLadderTest, ARisingLadderPassesAndShowsItsSteps) {
  PresetLadder ladder(Expected({0.0, 110.0, 230.0}, 2000.0));
  EXPECT_TRUE(ladder.BrokenRules().empty());
  EXPECT_NE(ladder.Table().find("| 2 | 230 |"), std::string::npos) << ladder.Table();
  EXPECT_NE(ladder.Table().find("| +120 |"), std::string::npos) << ladder.Table();
}

// The last entrant is the player bot's setting: it need not rise a step above the best preset, but may not
// fall below it by more than its standard error.
TEST(PresetLadderTest, ThePlayerBotMustPlayAtLeastAsWellAsTheBestPreset) {
  struct Case {
    const char* name;
    double bot;  // its true rating; the presets stand at 0, 150 and 300
    bool broken;
  };
  const Case cases[] = {
      {"above the best", 360.0, false},
      {"level with the best", 300.0, false},
      {"just below, within its error", 290.0, false},
      {"below the best", 200.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresetLadder ladder(Expected({0.0, 150.0, 300.0, c.bot}, 400.0), 3);
    const std::vector<std::string> broken = ladder.BrokenRules();
    ASSERT_EQ(broken.size(), c.broken ? 1u : 0u) << (broken.empty() ? "" : broken[0]);
    if (c.broken) {
      EXPECT_NE(broken[0].find("player bot's strong setting is rated 200"), std::string::npos) << broken[0];
    }
    EXPECT_NE(ladder.Table().find("| player bot |"), std::string::npos) << ladder.Table();
  }
}

}  // namespace
}  // namespace siege::test
