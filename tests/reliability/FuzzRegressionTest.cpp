/*
 * Feeds stored inputs back to the fuzz targets and expects no exception to come out. Each folder
 * is named after its target, and each file in it is one input.
 */
#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "fuzz/FuzzEntryPoints.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace siege::test {
namespace {

namespace fs = std::filesystem;

const fs::path RegressionDir = fs::path(SIEGELINE_TEST_DATA_DIR) / "fuzz-regressions";

// Binary mode keeps the input byte for byte. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every input a fuzzer once crashed on, fed again through the target's own entry point.
class FuzzRegressionTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // Read before Prepare runs, so that TearDown can restore the level for later tests even if it
    // was changed.
    logLevel = engine::Log::GetLevel();
    fuzz::FuzzEntryPoints::Prepare(dataDir);
  }
  void TearDown() override {
    engine::Log::SetLevel(logLevel);
    GameTest::TearDown();
  }

  engine::LogLevel logLevel = engine::LogLevel::Info;
};

TEST_F(FuzzRegressionTest, EverySavedCrasherLoadsWithoutEscapingTheLoader) {
  if (!fs::exists(RegressionDir)) GTEST_SKIP() << "no saved crashers";
  for (const auto& folder : fs::directory_iterator(RegressionDir)) {
    const fuzz::FuzzEntryPoints::Target* target = fuzz::FuzzEntryPoints::Find(folder.path().filename().string());
    // A folder with a misspelt name fails the test; skipping it would leave its inputs unrun
    // without notice.
    ASSERT_NE(target, nullptr) << folder.path() << " names no fuzz target";
    for (const auto& input : fs::directory_iterator(folder.path())) {
      std::string bytes = ReadBytes(input.path());
      EXPECT_NO_THROW(target->Feed(bytes)) << input.path();
    }
  }
}

}  // namespace
}  // namespace siege::test
