// The step-script driver: its parse errors name file and line, and a script
// plays the real headless game through the same touches a player makes.
#include "support/GameTest.h"

#include "engine/core/DataError.h"
#include "engine/platform/HeadlessPlatform.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/shell/AutomationScript.h"
#include "src/shell/GameLauncher.h"

#include <fstream>
#include <sstream>

namespace siege::test {
namespace {

class AutomationScriptTest : public GameTest {
protected:
  std::string WriteScript(const std::string& text) {
    const std::string path = dataDir + "/script.steps";
    std::ofstream(path) << text;
    return path;
  }

  int RunScript(const std::string& text) {
    LaunchOptions options;
    options.Headless = true;
    options.AutomationPath = WriteScript(text);
    options.AutomationOutput = dataDir + "/shots";
    engine::HeadlessPlatform platform;
    return GameLauncher::Run(platform, options);
  }
};

TEST_F(AutomationScriptTest, BadLinesNameTheirFileLineAndProblem) {
  struct Case {
    const char* script;
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"wait-window Panel_Main\nfly away\n", 2, "unknown command"},
      {"# note\n\nclick\n", 3, "expects 1 to 2 arguments, got 0"},
      {"drag 1 2 3\n", 1, "expects 4 arguments, got 3"},
      {"drag 1 2 x 4\n", 1, "a coordinate must be a number, got 'x'"},
      {"drag-towers 2 five\n", 1, "a tower id must be a whole number"},
      {"wait-seconds soon\n", 1, "the time must be a number"},
      {"screenshot ../../etc/passwd\n", 1, "the name may hold only letters"},
      {"wait-window Panel_Main later\n", 1, "the timeout must be a number"},
      {"expect-text Panel_Main/Text_Level\n", 1, "expects 2 or more arguments, got 1"},
      {"wait-tower 4 Red\n", 1, "the side must be Zero to Six, got 'Red'"},
      {"push\n", 1, "expects 1 to 2 arguments, got 0"},
      {"conquer soon\n", 1, "the timeout must be a number"},
      {"remember Panel_Main/Btn_Gold ../gold\n", 1, "the name may hold only letters"},
      {"expect-remembered Panel_Main/Btn_Gold\n", 1, "expects 2 arguments, got 1"},
      {"cut-towers 2 x\n", 1, "a tower id must be a whole number"},
      {"click-if-shown Panel_Main/Btn_Start soon\n", 1, "the timeout must be a number"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.script);
    try {
      AutomationScript::Parse("first.steps", in);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), "first.steps");
      EXPECT_EQ(error.Line(), c.line) << c.script;
      EXPECT_NE(error.Problem().find(c.problem), std::string::npos) << error.what();
    }
  }
  std::istringstream good("# the menu\nwait-window Panel_Main 5\nexpect-text Panel_Main/Text_Level Level 1\n");
  AutomationScript script = AutomationScript::Parse("good.steps", good);
  ASSERT_EQ(script.Steps().size(), 2u);
  EXPECT_EQ(script.Steps()[1].Line, 3);
  EXPECT_EQ(script.Steps()[1].Args.back(), "Level 1") << "the expected text keeps its spaces";
  EXPECT_THROW(AutomationScript::Load(dataDir + "/missing.steps"), engine::DataError);
}

TEST_F(AutomationScriptTest, ScriptStartsABattleAndDragsBetweenTowersThroughTheCamera) {
  const int code = RunScript(
      "wait-window Panel_Main 10\n"
      "click Panel_Main/Btn_Start\n"
      "wait-window Panel_Battle 20\n"
      "click Panel_HandBook/Btn_OK 20\n"
      "wait-window Panel_Guide/Hand 10\n"
      "drag-towers 2 5\n"
      "wait-seconds 0.5\n"
      "screenshot headless-is-skipped\n");
  ASSERT_EQ(code, 0);
  BuildAI* from = nullptr;
  ASSERT_TRUE(BuildServices::Instance().GetBuildAI(2, from));
  EXPECT_TRUE(from->HavePath()) << "the drag from tower 2 to tower 5 opened a path";
}

TEST_F(AutomationScriptTest, FailingStepStopsTheGameWithItsLineAndReason) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"wait-window Panel_Main 10\nclick Panel_Main/Btn_Nowhere 0.5\n",
       "script.steps:2: click: Panel_Main/Btn_Nowhere cannot be clicked: it does not exist"},
      {"wait-window Panel_Pause 0.5\n", "script.steps:1: wait-window: Panel_Pause did not open within"},
      {"wait-window Panel_Main 10\ndrag-towers 2 5\n",
       "script.steps:2: drag-towers: there is no tower 2 in this battle"},
  };
  for (const Case& c : cases) {
    SetUp();
    engine::LogCapture log;
    EXPECT_EQ(RunScript(c.script), 3) << c.script;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.script;
    TearDown();
  }
}

}  // namespace
}  // namespace siege::test
