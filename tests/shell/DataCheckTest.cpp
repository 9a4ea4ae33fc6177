#include "support/GameTest.h"

#include "src/battle/LevelCampaign.h"
#include "src/battle/LevelSource.h"
#include "src/config/LanguageConfig.h"
#include "src/config/LevelInfoConfig.h"
#include "src/shell/DataCheck.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using DataCheckTest = GameTest;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, std::initializer_list<const char*> parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const char* part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return true;
  }
  return false;
}

TEST_F(DataCheckTest, ShippedDataHasNoProblems) {
  std::ostringstream out;
  EXPECT_EQ(DataCheck::Run(SIEGELINE_SOURCE_DATA_DIR, out), 0) << out.str();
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

// A config bundle of four small levels whose texts go wrong in different ways.
class LevelTextCheckTest : public GameTest {
protected:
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

  static std::string Row(int id, std::vector<std::string> texts) {
    std::string line = std::to_string(id);
    for (const std::string& text : texts) line += "\t" + text;
    return line + "\n";
  }

  std::string Write(const std::string& languageRows, const std::vector<std::pair<int, int>>& namesAndKinds) {
    std::filesystem::path config = std::filesystem::path(dataDir) / "assets" / "bundles" / "config";
    std::filesystem::create_directories(config);
    std::vector<LevelSource> levels;
    for (size_t i = 0; i < namesAndKinds.size(); ++i) {
      std::string text = Level;
      auto put = [&](const std::string& key, int value) {
        text.replace(text.find(key), key.size(), std::to_string(value));
      };
      put("{id}", 10001 + static_cast<int>(i));
      put("{index}", 1 + static_cast<int>(i));
      put("{name}", namesAndKinds[i].first);
      put("{kind}", namesAndKinds[i].second);
      levels.push_back(LevelSource::Parse(text, "fixture.level"));
    }
    std::string header;
    for (const std::string& column : LanguageConfig::Columns()) header += (header.empty() ? "" : "\t") + column;
    std::ofstream(config / "LanguageConfig.tsv") << header << "\n" << languageRows;
    std::ofstream(config / "LevelInfoConfig.tsv") << LevelCampaign::TableText(levels);
    std::ofstream(config / "LevelConfigCategory.json") << LevelCampaign::DesignsText(levels);
    std::ofstream(config / "config.json") << R"({"assets": [
      {"key": "LanguageConfig", "type": "table", "row": "LanguageConfig", "file": "LanguageConfig.tsv"},
      {"key": "LevelInfoConfig", "type": "table", "row": "LevelInfoConfig", "file": "LevelInfoConfig.tsv"},
      {"key": "LevelConfigCategory", "type": "LevelConfigCategory", "file": "LevelConfigCategory.json"}]})";
    return (std::filesystem::path(dataDir) / "assets").string();
  }
};

TEST_F(LevelTextCheckTest, EveryLevelTextProblemIsReportedWithRowAndColumn) {
  std::string tip =
      Row(310001, {"提示", "提示", "Tip", "팁", "Tipp", "ヒント", "Consiglio", "Consejo", "Astuce", "Dica", "Hint"});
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
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "row 300002", "Korean", "level 10002", "empty"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "row 300003", "French", "copy of the English"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "row 300004", "German", "at most 24"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LanguageConfig.tsv", "level 10005", "300099", "missing"})) << out.str();
  EXPECT_TRUE(HasLine(lines, {"LevelInfoConfig.tsv", "level 10006", "LostTips"})) << out.str();
  EXPECT_FALSE(HasLine(lines, {"level 10001"})) << out.str();
  EXPECT_FALSE(HasLine(lines, {"310001"})) << out.str();
}

TEST_F(LevelTextCheckTest, LevelWithoutNameIsReported) {
  std::string assets = Write("", {{0, 0}});
  std::ostringstream out;
  DataCheck::Run(assets, out);
  EXPECT_TRUE(HasLine(Lines(out.str()), {"level 10001", "name text id"})) << out.str();
}

}  // namespace
}  // namespace siege::test
