#include "support/GameTest.h"

#include "src/shell/DataCheck.h"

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

}  // namespace
}  // namespace siege::test
