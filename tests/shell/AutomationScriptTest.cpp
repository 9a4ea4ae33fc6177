// The step-script driver: its parse errors name file and line, and a script
// plays the real headless game through the same touches a player makes.
#include "support/GameTest.h"

#include "engine/core/DataError.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Input.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/RoleServices.h"
#include "src/shell/AutomationScript.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameLauncher.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace siege::test {
namespace {

// Fixture that turns step text into a file and plays it through the launcher's own entry point, so
// a test sees what a user of a script sees: an exit code, log lines and the state left in the
// services.
class AutomationScriptTest : public GameTest {
protected:
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before the path is returned. Every call overwrites the same file, and its name is why the
  // expected errors below begin with script.steps.
  std::string WriteScript(const std::string& text) {
    const std::string path = dataDir + "/script.steps";
    std::ofstream(path) << text;
    return path;
  }

  // Returns the launcher's exit code: the tests expect 0 when the script ran to its end and 3 when
  // a step failed. The platform dies with this call, while the game's services can still be
  // queried afterwards.
  int RunScript(const std::string& text) {
    LaunchOptions options;
    options.Headless = true;
    options.AutomationPath = WriteScript(text);
    options.AutomationOutput = dataDir + "/shots";
    engine::HeadlessPlatform platform;
    return GameLauncher::Run(Context(), platform, options);
  }
};

// Parses from memory, so the file name in an error is the one handed to Parse, and no game is
// started.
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
      {"play soon\n", 1, "the timeout must be a number"},
      {"play 10 20\n", 1, "expects 0 to 1 arguments, got 2"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.script);
    try {
      // Parse has to throw here. If it returns, the next statement records the accepted script and
      // the loop goes on to the remaining cases.
      AutomationScript::Parse("first.steps", in);
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.File(), "first.steps");
      EXPECT_EQ(error.Line(), c.line) << c.script;
      // Only a part of the message is compared, so its wording around that part may change.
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
  // The waits matter: each click or drag needs its window or tower to exist first, and the number
  // after a window is how long the step may wait. The screenshot step must not fail the run
  // although nothing is drawn.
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
  // The tower comes back through the second argument. The assertion ends the test if the lookup
  // fails, before the null pointer could be used.
  ASSERT_TRUE(engine::Service<BuildServices>().GetBuildAI(2, from));
  EXPECT_TRUE(from->HavePath()) << "the drag from tower 2 to tower 5 opened a path";
}

TEST_F(AutomationScriptTest, FailingStepStopsTheGameWithItsLineAndReason) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The short timeouts let the failing steps give up quickly. The drag case never leaves the menu,
  // so tower 2 does not exist yet.
  const Case cases[] = {
      {"wait-window Panel_Main 10\nclick Panel_Main/Btn_Nowhere 0.5\n",
       "script.steps:2: click: Panel_Main/Btn_Nowhere cannot be clicked: it does not exist"},
      {"wait-window Panel_Pause 0.5\n", "script.steps:1: wait-window: Panel_Pause did not open within"},
      {"wait-window Panel_Main 10\ndrag-towers 2 5\n",
       "script.steps:2: drag-towers: there is no tower 2 in this battle"},
      // The first game's help page holds the battle, so nothing can decide it.
      {"wait-window Panel_Main 10\nclick Panel_Main/Btn_Start\nwait-window Panel_Battle 20\nplay 3\n",
       "script.steps:4: play: the battle was not decided within 3 s"},
  };
  for (const Case& c : cases) {
    // Each case gets its own SetUp and TearDown inside the pair that gtest runs around the body.
    // Both must therefore bear two calls in a row, at the start and at the end of the test.
    SetUp();
    // A new capture for each case keeps an error logged by an earlier script from satisfying the
    // check of a later one.
    engine::LogCapture log;
    EXPECT_EQ(RunScript(c.script), 3) << c.script;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.script;
    TearDown();
  }
}

// Plays level 10002 from the menu with `play`; `sabotage` runs once, a few seconds into the first attempt.
class PlayStepTest : public AutomationScriptTest {
protected:
  // Runs the frame loop here instead of in GameLauncher, so that sabotage can act between two
  // frames and the script's status and error stay readable afterwards. The game is started first
  // because the lines after it use its services.
  AutomationScript::Status PlayLevel(std::function<void()> sabotage = {}) {
    AutoplayLauncher::StartGame();
    engine::Service<BattleHooks>().Guide().SkipAllGuides();
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(10002);
    std::istringstream steps(
        "wait-window Panel_Main 10\n"
        "wait-seconds 1\n"
        "click Panel_Main/Btn_Start 10\n"
        "wait-window Panel_Battle 20\n"
        "play\n"
        "wait-window Panel_Victor 30\n");
    script = AutomationScript::Parse("play.steps", steps);
    engine::HeadlessPlatform platform;
    AutomationScript::Status status = AutomationScript::Status::Running;
    // An upper bound on frames, at 60 for each second of waiting and for each allowed try. A
    // script that hangs leaves the loop with the status still Running, which the callers'
    // comparison with Done turns into a failure.
    const int frameLimit = static_cast<int>(AutomationScript::PlayWaitSeconds * 60.0f) * AutomationScript::PlayTries;
    double battleSince = -1.0;
    for (int frame = 0; frame < frameLimit && status == AutomationScript::Status::Running; ++frame) {
      // Input is polled, the world advances, and only then does the script look at the result and
      // take its next step.
      platform.PollEvents();
      engine::World::Current().Frame(platform.FrameDelta(), false);
      status = script.Tick(platform);
      // A negative value means no battle has been entered yet. The time is set once and not reset
      // on a retry.
      if (battleSince < 0.0 && engine::Service<BattleServices>().IsInScene(GameType::Battle))
        battleSince = engine::Time::time;
      // Emptying the function after the call makes this condition false for good, so a second
      // attempt is left alone.
      if (sabotage && battleSince >= 0.0 && engine::Time::time - battleSince > 5.0) {
        sabotage();
        sabotage = {};
      }
    }
    return status;
  }

  // A member rather than a local, so a failed assertion can still print the script's error.
  AutomationScript script;
};

TEST_F(PlayStepTest, WinsALevelThroughTheTouchesAlone) {
  ASSERT_EQ(PlayLevel(), AutomationScript::Status::Done) << script.Error();
  EXPECT_TRUE(engine::Service<LevelServices>().Victory);
  EXPECT_GT(engine::Service<RoleServices>().SentBySide[GroupType::One], 0)
      << "side One's soldiers left on the player's drags";
  // A touch left pressed would leak into whatever the player does next.
  EXPECT_EQ(engine::Input::TouchCount(), 0) << "no finger is left down after the battle";
}

TEST_F(PlayStepTest, RestartsALostLevelFromTheDefeatWindow) {
  engine::LogCapture log;
  // The player's towers fall at once: the game decides a defeat as it does when the last one is taken.
  const auto loseEverything = [] {
    // The towers are looked up when the lambda runs, not when it is made, because the battle does
    // not exist until the script has started it.
    for (BuildAI* tower : engine::Service<BuildServices>().FindGroupBuildAi(GroupType::One)) {
      tower->OnChangeGroupType(GroupType::Two);
    }
  };
  // The last step waits for the victory window, so Done already needs a win. The log line then
  // proves that a lost attempt came before it.
  ASSERT_EQ(PlayLevel(loseEverything), AutomationScript::Status::Done) << script.Error();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "trying again"));
  EXPECT_TRUE(engine::Service<LevelServices>().Victory) << "the second attempt won";
}

}  // namespace
}  // namespace siege::test
