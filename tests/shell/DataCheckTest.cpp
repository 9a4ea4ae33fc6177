/*
 * Runs the data check on good and on deliberately broken asset folders and searches its printed
 * report for the expected complaints. DataCheck::Run returns the number of problems and writes one
 * report to a stream, which the tests split into lines and match by fragments. The shipped data
 * must pass and then be playable by the bot. The broken folders are a stored fixture, a copy of
 * the shipped data with one change, or a small config bundle generated from level text. Whatever a
 * test writes goes under dataDir, so the shipped data stays as it is.
 */
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "src/battle/BattleAutoplay.h"
#include "src/config/ConfigService.h"
#include "src/config/LanguageConfig.h"
#include "src/config/LevelInfoConfig.h"
#include "src/levels/LevelCampaign.h"
#include "src/levels/LevelSource.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/DataCheck.h"
#include "src/shell/TableCrossCheck.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using DataCheckTest = GameTest;

// Splits at line breaks and drops them. A final line break adds no empty entry, and an empty text
// gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// True if a single line contains all the parts, in any order. Parts spread over two lines do not
// count, which ties a file name to its own complaint. With no lines the answer is false.
bool HasLine(const std::vector<std::string>& lines, const std::vector<const char*>& parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const char* part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

TEST_F(DataCheckTest, ShippedDataHasNoProblems) {
  std::ostringstream out;
  // The report is printed on failure, since the count alone would not say which table is wrong.
  EXPECT_EQ(DataCheck::Run(SIEGELINE_SOURCE_DATA_DIR, out), 0) << out.str();
}

// Data that passes the check never stops the game: the bot plays every level of the shipped tables.
TEST_F(DataCheckTest, TheBotPlaysEveryLevelOfDataThatPasses) {
  std::ostringstream out;
  // Asserted rather than expected: the promise under test holds only for data that passed, so
  // there is no point in playing data that did not.
  ASSERT_EQ(DataCheck::Run(SIEGELINE_SOURCE_DATA_DIR, out), 0) << out.str();
  engine::Object* root = AutoplayLauncher::StartGame();
  // The tables are read through a service, so the game has to be started before this line.
  const auto rows = engine::Service<ConfigService>().GetAll<LevelInfoConfig>();
  ASSERT_FALSE(rows.empty());
  // The first and last row give the range of level ids, and the loop below pairs results with rows
  // by index. The range must therefore cover exactly the table's rows, in table order.
  std::vector<AutoplayResult> results = BattleAutoplay::PlayLevels(rows.front()->Id, rows.back()->Id, *root);
  // Must hold before the loop, which indexes the results by the number of rows.
  ASSERT_EQ(results.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(results[i].Level, rows[i]->Id);
    // Win or loss does not matter here, only that each level came to some result.
    EXPECT_FALSE(results[i].Result.empty()) << rows[i]->Id;
  }
}

TEST_F(DataCheckTest, EveryBrokenTableIsReportedWithFileRowAndColumn) {
  std::ostringstream out;
  int problems = DataCheck::Run(std::string(SIEGELINE_TEST_DATA_DIR) + "/badgame", out);
  std::vector<std::string> lines = Lines(out.str());
  // Nine bundles are missing from the fixture and three tables are broken.
  EXPECT_EQ(problems, 12) << out.str();
  EXPECT_TRUE(HasLine(lines, {"ADTaskConfig.tsv:3", "AdCount", "three"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"SoundConfig.tsv:3"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"EquipEntityConfig.tsv:4", "Id"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"bundles/rolegpuanima", "missing"})) << out.str();
}

// The shipped data with one cell of one file changed: every change that would stop the game later
// must fail the check, naming the file, the line and what was expected.
class DataCheckMutationTest : public GameTest {
protected:
  // A copy of the shipped tables and UI packages; every other folder is linked, not copied.
  std::filesystem::path MakeAssets() {
    namespace fs = std::filesystem;
    // Everything is read from the shipped folder and built under dataDir, where tests may change
    // it.
    const fs::path source = SIEGELINE_SOURCE_DATA_DIR;
    const fs::path assets = fs::path(dataDir) / "assets";
    fs::create_directories(assets / "bundles");
    for (const auto& entry : fs::directory_iterator(source)) {
      const std::string name = entry.path().filename().string();
      if (name == "ui") {
        // A real copy, because a test truncates one of these files and deletes another.
        fs::copy(entry.path(), assets / name, fs::copy_options::recursive);
      } else if (name != "bundles") {
        // Linking avoids copying large folders. A test must not write below such a link, because
        // the change would land in the shipped data.
        fs::create_symlink(entry.path(), assets / name);
      }
    }
    // The bundles folder is walked separately because only its config subfolder needs to be
    // writable. The other bundles are linked one by one.
    for (const auto& entry : fs::directory_iterator(source / "bundles")) {
      const std::string name = entry.path().filename().string();
      if (name == "config") {
        fs::copy(entry.path(), assets / "bundles" / name, fs::copy_options::recursive);
      } else {
        fs::create_symlink(entry.path(), assets / "bundles" / name);
      }
    }
    return assets;
  }

  // Replaces the cell of `column` (0-based) on `line` (1-based) of a table file; line 0 keeps the header alone.
  static void SetCell(const std::filesystem::path& file, int line, size_t column, const std::string& value) {
    // The whole file is held in memory before anything is written, since it is rewritten in place.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(text);
    // The column and the value are ignored in this case. The result is a table with a header and
    // no rows.
    if (line == 0) {
      std::ofstream(file, std::ios::trunc) << lines.at(0) << "\n";
      return;
    }
    std::vector<std::string> cells;
    std::istringstream row(lines.at(static_cast<size_t>(line - 1)));
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    // Throws if the row has fewer cells than the case assumes, so a changed table layout shows up
    // as a test error.
    cells.at(column) = value;
    std::string joined;
    for (const std::string& cell : cells) joined += (joined.empty() ? "" : "\t") + cell;
    lines[static_cast<size_t>(line - 1)] = joined;
    // Opening for writing empties the file, then every line is written back and only the chosen
    // one differs.
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& text : lines) out << text << "\n";
  }
};

TEST_F(DataCheckMutationTest, EveryChangeThatWouldStopTheGameFailsTheCheck) {
  struct Case {
    const char* name;
    const char* file;  // under the assets folder
    int line;
    // Counted from 0. In LevelInfoConfig, for example, column 3 is HaveGroup, 4 is GroupLevel and
    // 5 is Coins, so inserting a column in a table means renumbering its cases.
    size_t column;
    std::string value;
    // All parts must appear in the same line of the report, so file, line number and reason are
    // checked together.
    std::vector<const char*> expected;  // parts of one output line
  };
  // Each value breaks one rule and leaves the rest of the row alone. In the first case the cell
  // "2|3" lists two sides while the row still has one strength, hence "(2 and 1)". The value -40
  // fits an integer and fails only the lower bound for coins, whereas 99999999999 fails the
  // integer range itself.
  const std::vector<Case> cases = {
      {"sides and strengths of different lengths",
       "bundles/config/LevelInfoConfig.tsv",
       2,
       3,
       "2|3",
       {"LevelInfoConfig.tsv:2", "HaveGroup and GroupLevel", "(2 and 1)"}},
      {"a side twice",
       "bundles/config/LevelInfoConfig.tsv",
       3,
       3,
       "2|2",
       {"LevelInfoConfig.tsv:3", "side 2 is listed twice"}},
      {"an unknown side",
       "bundles/config/LevelInfoConfig.tsv",
       2,
       3,
       "9",
       {"LevelInfoConfig.tsv:2", "a computer side from 2 to 6, got 9"}},
      {"an unknown opponent strength",
       "bundles/config/LevelInfoConfig.tsv",
       2,
       4,
       "9999",
       {"LevelInfoConfig.tsv:2", "GroupLevel", "9999", "no such row"}},
      {"an unknown level design",
       "bundles/config/LevelInfoConfig.tsv",
       2,
       2,
       "77777",
       {"LevelInfoConfig.tsv:2", "LevelConfigId", "77777"}},
      {"a number that does not fit",
       "bundles/config/LevelInfoConfig.tsv",
       2,
       5,
       "99999999999",
       {"LevelInfoConfig.tsv:2", "Coins", "from -2147483648 to 2147483647", "99999999999"}},
      {"coins below zero",
       "bundles/config/LevelInfoConfig.tsv",
       2,
       5,
       "-40",
       {"LevelInfoConfig.tsv:2", "Coins: from 0 to"}},
      {"property keys and values of different lengths",
       "bundles/config/PlayerRolePropertyConfig.tsv",
       2,
       1,
       "1|2",
       {"PlayerRolePropertyConfig.tsv:2", "InfantryKey and InfantryValue", "(2 and 3)"}},
      {"a property key twice",
       "bundles/config/AIRolePropertyConfig.tsv",
       2,
       3,
       "1|1|3",
       {"AIRolePropertyConfig.tsv:2", "PikemanKey", "property 1 is listed twice"}},
      {"an unknown property",
       "bundles/config/AIRolePropertyConfig.tsv",
       2,
       5,
       "1|2|8",
       {"AIRolePropertyConfig.tsv:2", "CavalryKey", "from 1 to 3, got 8"}},
      {"a float that does not fit",
       "bundles/config/SoundConfig.tsv",
       2,
       3,
       "1e50",
       {"SoundConfig.tsv:2", "Duration", "from -3.4e38 to 3.4e38", "1e50"}},
      {"no advertisement task", "bundles/config/ADTaskConfig.tsv", 0, 0, "", {"ADTaskConfig.tsv", "at least one task"}},
      {"a sound with no clip",
       "bundles/config/SoundConfig.tsv",
       2,
       1,
       "no_such_clip",
       {"SoundConfig.tsv:2", "ClipName", "no_such_clip", "no such clip"}},
      {"a text that is not UTF-8",
       "bundles/config/LanguageConfig.tsv",
       2,
       3,
       "Power\xff Up",
       {"LanguageConfig.tsv:2", "English", "UTF-8"}},
      {"a truncated text",
       "bundles/config/LanguageConfig.tsv",
       2,
       1,
       "\xe5\x8d",
       {"LanguageConfig.tsv:2", "ChineseSimplified", "UTF-8"}},
  };
  for (const Case& c : cases) {
    // Adds the case name to every failure in this round, since the checks below are the same for
    // all cases.
    SCOPED_TRACE(c.name);
    // Each case starts from unchanged data, so changes do not add up. Removing the folder deletes
    // the links themselves and not the folders they point to.
    std::filesystem::remove_all(std::filesystem::path(dataDir) / "assets");
    const std::filesystem::path assets = MakeAssets();
    SetCell(assets / c.file, c.line, c.column, c.value);
    std::ostringstream out;
    // Only more than zero is asked for, because one changed cell may lead to several complaints.
    // The next check looks for the right one.
    EXPECT_GT(DataCheck::Run(assets.string(), out), 0) << out.str();
    EXPECT_TRUE(HasLine(Lines(out.str()), c.expected)) << out.str();
  }
}

TEST_F(DataCheckMutationTest, ABrokenUiPackageFailsTheCheckWithItsFile) {
  // One folder serves both halves of this test, so the second run sees the cut-off Main.json as
  // well as the deleted Battle.json.
  const std::filesystem::path assets = MakeAssets();
  { std::ofstream(assets / "ui" / "Main.json", std::ios::trunc) << "{\"name\": \"Main\", \"items\": ["; }
  std::ostringstream out;
  EXPECT_GT(DataCheck::Run(assets.string(), out), 0) << out.str();
  EXPECT_TRUE(HasLine(Lines(out.str()), {"Main.json"})) << out.str();
  std::filesystem::remove(assets / "ui" / "Battle.json");
  std::ostringstream missing;
  // The count is not used here: the package broken above is still in the folder and would make it
  // positive anyway.
  DataCheck::Run(assets.string(), missing);
  EXPECT_TRUE(HasLine(Lines(missing.str()), {"UI package Battle", "missing"})) << missing.str();
}

TEST_F(DataCheckMutationTest, Utf8CheckerTellsWellFormedTextFromBrokenBytes) {
  struct Case {
    std::string text;
    bool valid;
  };
  // Accepted texts cover plain ASCII, accented and Korean letters and a four-byte character. Among
  // the rejected ones are sequences that have the outline of a multi-byte character and still are
  // not allowed by UTF-8, so counting continuation bytes would not be enough.
  for (const Case& c : {Case{"plain", true}, Case{"升级 강화 Améliorer", true}, Case{"\xf0\x9f\x8f\xb0", true},
                        Case{"\xff", false}, Case{"\xc0\xaf", false}, Case{"\xed\xa0\x80", false},
                        Case{"\xe5\x8d", false}, Case{"a\x80", false}, Case{"\xf4\x90\x80\x80", false}}) {
    EXPECT_EQ(TableCrossCheck::IsUtf8(c.text), c.valid) << c.text;
  }
}

// A config bundle of four small levels whose texts go wrong in different ways.
class LevelTextCheckTest : public GameTest {
protected:
  // Template for one level, with placeholders in braces that Write fills in. Ground, towers and
  // opponent are the same for all levels, so the levels differ only in id, index, name text and
  // hinted soldier kind. The tip id is fixed as well, so every level refers to text 310001.
  static constexpr const char* Level = R"(level {id}
index {index}
name {name}
tip 310001
coins 40
lost-tips {kind} 2
upgrades 30 2
ground
A..
...
B..
end
tower A id=1 side=Two start=20
tower B id=2 side=One start=30
opponent Two preset=1 strength=2
)";

  // Builds one table line: the id, then each text after a tab. The texts must follow the column
  // order of LanguageConfig. An empty text keeps its place as an empty cell, so Row(5, {"a", "",
  // "b"}) has four cells, the third one empty.
  static std::string Row(int id, std::vector<std::string> texts) {
    std::string line = std::to_string(id);
    for (const std::string& text : texts) line += "\t" + text;
    return line + "\n";
  }

  // Creates an asset folder with one level for each pair of name text id and soldier kind, and
  // returns its path. Ids and indexes follow from the position: the third pair becomes level 10003
  // with index 3.
  std::string Write(const std::string& languageRows, const std::vector<std::pair<int, int>>& namesAndKinds) {
    std::filesystem::path config = std::filesystem::path(dataDir) / "assets" / "bundles" / "config";
    std::filesystem::create_directories(config);
    std::vector<LevelSource> levels;
    for (size_t i = 0; i < namesAndKinds.size(); ++i) {
      std::string text = Level;
      // Replaces the first occurrence only, so a placeholder may stand once in the template. If
      // the key is not found, replace throws because the position is past the end of the text.
      auto put = [&](const std::string& key, int value) {
        text.replace(text.find(key), key.size(), std::to_string(value));
      };
      put("{id}", 10001 + static_cast<int>(i));
      put("{index}", 1 + static_cast<int>(i));
      put("{name}", namesAndKinds[i].first);
      put("{kind}", namesAndKinds[i].second);
      // The name passed here stands in for a file name, as the text comes from memory.
      levels.push_back(LevelSource::Parse(text, "fixture.level"));
    }
    std::string header;
    // Taking the header from the config class keeps it in step with the columns the game reads.
    // The rows given by the tests must then have the same number of cells.
    for (const std::string& column : LanguageConfig::Columns()) header += (header.empty() ? "" : "\t") + column;
    std::ofstream(config / "LanguageConfig.tsv") << header << "\n" << languageRows;
    // The level table and the designs below come from the same parsed levels, so their ids agree
    // and the texts remain the thing under test.
    std::ofstream(config / "LevelInfoConfig.tsv") << LevelCampaign::TableText(levels);
    std::ofstream(config / "LevelConfigCategory.json") << LevelCampaign::DesignsText(levels);
    // The bundle lists just the three assets written above. The tests therefore search the report
    // for lines about their levels and do not rely on the number of problems.
    std::ofstream(config / "config.json") << R"({"assets": [
      {"key": "LanguageConfig", "type": "table", "row": "LanguageConfig", "file": "LanguageConfig.tsv"},
      {"key": "LevelInfoConfig", "type": "table", "row": "LevelInfoConfig", "file": "LevelInfoConfig.tsv"},
      {"key": "LevelConfigCategory", "type": "LevelConfigCategory", "file": "LevelConfigCategory.json"}]})";
    return (std::filesystem::path(dataDir) / "assets").string();
  }
};

TEST_F(LevelTextCheckTest, EveryLevelTextProblemIsReportedWithRowAndColumn) {
  // A complete row in all languages, used by every level, so that the shared tip causes no
  // complaint of its own.
  std::string tip =
      Row(310001, {"提示", "提示", "Tip", "팁", "Tipp", "ヒント", "Consiglio", "Consejo", "Astuce", "Dica", "Hint"});
  // Row 300001 is complete, and each later one has a single flaw: 300002 has no Korean text,
  // 300003 repeats the English word in French, and 300004 has a German name of 30 letters where 24
  // are allowed.
  std::string rows = Row(300001, {"一", "一", "Fine", "하나", "Gut", "一つ", "Bene", "Bien", "Bon", "Bom", "Goed"}) +
                     Row(300002, {"二", "二", "Two", "", "Zwei", "二つ", "Due", "Dos", "Deux", "Dois", "Twee"}) +
                     Row(300003, {"三", "三", "Three", "셋", "Drei", "三つ", "Tre", "Tres", "Three", "Três", "Drie"}) +
                     Row(300004, {"四", "四", "Four", "넷", std::string(30, 'V'), "四つ", "Quattro", "Cuatro", "Quatre",
                                  "Quatro", "Vier"}) +
                     tip;
  // Level 10005 names a text that does not exist; level 10006 hints soldier kind 7.
  std::string assets = Write(rows, {{300001, 0}, {300002, 1}, {300003, 2}, {300004, 0}, {300099, 0}, {300001, 7}});
  std::ostringstream out;
  DataCheck::Run(assets, out);
  std::vector<std::string> lines = Lines(out.str());
  // The report must name the level that uses the text as well as the row and the language: 300002
  // belongs to the second pair and so to level 10002.
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "row 300002", "Korean", "level 10002", "empty"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "row 300003", "French", "copy of the English"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "row 300004", "German", "at most 24"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "level 10005", "300099", "missing"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LevelInfoConfig.tsv", "level 10006", "LostTips"})) << out.str();
  // The check must not complain about good data either. Level 10001 uses the complete row, and
  // level 10006 shares that name, so its only fault is the soldier kind.
  EXPECT_FALSE(HasLine(lines, {"level 10001"})) << out.str();
  EXPECT_FALSE(HasLine(lines, {"310001"})) << out.str();
}

TEST_F(LevelTextCheckTest, LevelWithoutNameIsReported) {
  // A name id of 0 stands for no name. The language table has a header and no rows, so the
  // complaint has to come from the level's own id and not from a row.
  std::string assets = Write("", {{0, 0}});
  std::ostringstream out;
  DataCheck::Run(assets, out);
  EXPECT_TRUE(HasLine(Lines(out.str()), {"level 10001", "name text id"})) << out.str();
}

}  // namespace
}  // namespace siege::test
