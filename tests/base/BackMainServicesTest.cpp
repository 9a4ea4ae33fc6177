/*
 * Drives the queue of main-menu tasks through a fake context that says whether the menu is open
 * and a guide is running. Tasks sit in slots, and their actions write to a shared trace, so the
 * trace shows what ran, in which order and with what result. A call of OnBackMain tries the slots
 * in order until a task reports that it did something, which uses up one of its runs. An auto-next
 * task lets the call go on instead. The service works through the context it was given, so a fresh
 * service must be given it again.
 */
#include "src/base/BackMainServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "support/GameTest.h"
#include "tests/support/TestContext.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace siege::test {
namespace {

using ::testing::ElementsAre;
using Slot = BackMainPriorityType;

class FakeBackMainContext : public IBackMainContext {
public:
  // The defaults let tasks run, so a test changes just the condition it is about.
  bool MenuOpen = true;
  bool GuideRunning = false;
  bool IsMainMenuOpen() const override { return MenuOpen; }
  bool IsGuideRunning() const override { return GuideRunning; }
};

class BackMainServicesTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The service gets the address of a fixture member, which stays valid for the whole test body.
    service().SetContext(&context);
  }

  // The service is looked up on each use and not kept, because the table test below starts a fresh
  // context between its cases.
  BackMainServices& service() { return engine::Service<BackMainServices>(); }

  // A task that writes "<slot>+" into the trace when it does something and "<slot>-" when it does not.
  BackMainDel Task(Slot slot, bool result) {
    return [this, slot, result] {
      trace.push_back(BackMainPriorityTypeName(slot) + (result ? "+" : "-"));
      return result;
    };
  }

  // Useful defaults for most tests, with the replacement warning switched on. The order differs
  // from AddDo, which takes autoNext before useState.
  void Add(Slot slot, int useState, bool result, bool autoNext = false, bool inGuide = false) {
    service().AddDo(slot, Task(slot, result), autoNext, useState, true, inGuide);
  }

  FakeBackMainContext context;
  std::vector<std::string> trace;
};

TEST_F(BackMainServicesTest, NothingRunsWhileTheMainMenuIsClosed) {
  Add(Slot::Flyitem, BackMainMeg::Unlimited, true);
  context.MenuOpen = false;
  service().OnBackMain();
  // Without a context the service must treat the menu as closed, and the waiting task stays in its
  // slot in both situations.
  service().SetContext(nullptr);
  service().OnBackMain();
  EXPECT_TRUE(trace.empty());
  EXPECT_NE(service().Find(Slot::Flyitem), nullptr);
}

TEST_F(BackMainServicesTest, RunsTheFirstTaskThatDoesSomethingAndCountsItsRuns) {
  struct TaskSpec {
    Slot Where;
    int UseState;
    bool Result;
  };
  struct Case {
    const char* Name;
    std::vector<TaskSpec> Tasks;
    int Calls;
    std::vector<std::string> Expected;
  };
  const int unlimited = BackMainMeg::Unlimited;
  // In the third case IDFA uses its two runs in calls one and two and leaves, CheckIDFA runs once
  // in call three, and call four finds nothing. In the fourth, ShowAutoGold returns false both
  // times and so keeps its single run, while Guide is used up by the first call.
  const std::vector<Case> cases = {
      {"slot order, not insertion order",
       {{Slot::SkipPowerUp, unlimited, true}, {Slot::Guide, unlimited, true}, {Slot::Flyitem, unlimited, true}},
       2,
       {"Flyitem+", "Flyitem+"}},
      {"a task with nothing to do passes to the next slot",
       {{Slot::Flyitem, unlimited, false}, {Slot::OpenSuperReward, unlimited, true}},
       2,
       {"Flyitem-", "OpenSuperReward+", "Flyitem-", "OpenSuperReward+"}},
      {"limited tasks leave their slot when used up",
       {{Slot::IDFA, 2, true}, {Slot::CheckIDFA, 1, true}},
       4,
       {"IDFA+", "IDFA+", "CheckIDFA+"}},
      {"a task doing nothing keeps its runs",
       {{Slot::ShowAutoGold, 1, false}, {Slot::Guide, 1, true}},
       2,
       {"ShowAutoGold-", "Guide+", "ShowAutoGold-"}},
      {"a run count of zero or below still runs once",
       {{Slot::Flyitem, 0, true}, {Slot::Guide, -3, true}},
       3,
       {"Flyitem+", "Guide+"}},
  };
  for (const Case& c : cases) {
    // Unlimited tasks from the case before would otherwise still hold their slots and appear in
    // this trace.
    siege::test::FreshContext();
    service().SetContext(&context);
    trace.clear();
    for (const TaskSpec& task : c.Tasks) Add(task.Where, task.UseState, task.Result);
    for (int i = 0; i < c.Calls; ++i) service().OnBackMain();
    EXPECT_EQ(trace, c.Expected) << c.Name;
  }
}

TEST_F(BackMainServicesTest, GuideTaskIsRemovedAfterItsSixthRun) {
  Add(Slot::Guide, 6, true);
  for (int run = 1; run <= 6; ++run) {
    ASSERT_NE(service().Find(Slot::Guide), nullptr) << "before run " << run;
    // The count falls by one per run, from 6 before the first to 1 before the sixth, after which
    // the slot is empty.
    EXPECT_EQ(service().Find(Slot::Guide)->UseState, 7 - run);
    service().OnBackMain();
  }
  EXPECT_EQ(service().Find(Slot::Guide), nullptr);
  service().OnBackMain();
  EXPECT_EQ(trace.size(), 6u);
}

TEST_F(BackMainServicesTest, GuideBlockedTaskWaitsWhileAGuideRuns) {
  // The last argument makes this task wait while a guide runs. The first call therefore falls
  // through to SkipPowerUp. In the second ShowAutoGold is free again, and as the earlier slot it
  // runs and ends the call.
  Add(Slot::ShowAutoGold, BackMainMeg::Unlimited, true, false, true);
  Add(Slot::SkipPowerUp, BackMainMeg::Unlimited, true);
  context.GuideRunning = true;
  service().OnBackMain();
  context.GuideRunning = false;
  service().OnBackMain();
  EXPECT_THAT(trace, ElementsAre("SkipPowerUp+", "ShowAutoGold+"));
}

TEST_F(BackMainServicesTest, AddingToAnOccupiedSlotReplacesTheTaskAndWarnsWhenAsked) {
  engine::LogCapture capture;
  service().AddDo(Slot::Guide, Task(Slot::Guide, false), false, 6, true, false);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  // The fifth argument asks for the warning, and it takes effect here because the slot is already
  // taken. The third add passes false and replaces the task silently.
  service().AddDo(Slot::Guide, Task(Slot::Guide, true), false, 2, true, false);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "重复添加:Guide"));
  capture.Clear();
  service().AddDo(Slot::Guide, Task(Slot::Guide, true), false, 3, false, false);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(service().Count(), 1u);
  EXPECT_EQ(service().Find(Slot::Guide)->UseState, 3);
  service().OnBackMain();
  // The first task would have written "Guide-", so this also shows that its action is gone and not
  // just its run count.
  EXPECT_THAT(trace, ElementsAre("Guide+"));
}

TEST_F(BackMainServicesTest, RunLogsTheSlotAndRemoveDoFreesIt) {
  Add(Slot::OpenSuperReward, BackMainMeg::Unlimited, true);
  engine::LogCapture capture;
  service().OnBackMain();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "执行主页任务:\nOpenSuperReward"));
  service().RemoveDo(Slot::OpenSuperReward);
  // Removing from a slot that is already empty must do nothing.
  service().RemoveDo(Slot::OpenSuperReward);
  service().OnBackMain();
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_EQ(service().Find(Slot::OpenSuperReward), nullptr);
}

TEST_F(BackMainServicesTest, AutoNextRetriesFromTheFirstSlotThenContinuesWithTheNext) {
  bool goldReady = false;
  service().AddDo(
      Slot::Flyitem,
      [&] {
        trace.push_back(goldReady ? "Flyitem+" : "Flyitem-");
        return goldReady;
      },
      false, BackMainMeg::Unlimited, true, false);
  service().AddDo(
      Slot::Guide,
      [&] {
        trace.push_back("Guide+");
        goldReady = true;
        return true;
      },
      true, BackMainMeg::Unlimited, true, false);
  Add(Slot::SkipPowerUp, BackMainMeg::Unlimited, true);
  engine::LogCapture capture;
  service().OnBackMain();
  // Flyitem has nothing to do at first, then Guide runs and makes the gold ready. As Guide is
  // auto-next, the pass starts again at the first slot, where Flyitem now succeeds, and then goes
  // on to SkipPowerUp without running Guide twice.
  EXPECT_THAT(trace, ElementsAre("Flyitem-", "Guide+", "Flyitem+", "SkipPowerUp+"));
  // An auto-next run leaves out the log line that an ordinary run writes.
  EXPECT_FALSE(capture.Contains("执行主页任务:\nGuide"));
}

// An unlimited auto-next task that was picked again on the retry would keep the call going
// forever, so a task gets one run per call.
TEST_F(BackMainServicesTest, EndlessAutoNextTaskRunsOncePerCall) {
  Add(Slot::Guide, BackMainMeg::Unlimited, true, true);
  service().OnBackMain();
  service().OnBackMain();
  EXPECT_THAT(trace, ElementsAre("Guide+", "Guide+"));
}

TEST_F(BackMainServicesTest, ActionCallingOnBackMainDoesNotRunItselfAgain) {
  service().AddDo(
      Slot::Guide,
      [&] {
        trace.push_back("Guide+");
        // The nested call must pass over Guide, which is still running, and so it reaches
        // SkipPowerUp. Without that the action would call itself without end.
        service().OnBackMain();  // starting a guide asks the queue again
        return true;
      },
      false, BackMainMeg::Unlimited, true, false);
  Add(Slot::SkipPowerUp, BackMainMeg::Unlimited, true);
  service().OnBackMain();
  EXPECT_THAT(trace, ElementsAre("Guide+", "SkipPowerUp+"));
  trace.clear();
  // The same trace a second time shows that Guide is no longer marked as running once its call has
  // finished.
  service().OnBackMain();
  EXPECT_THAT(trace, ElementsAre("Guide+", "SkipPowerUp+"));
}

TEST_F(BackMainServicesTest, TaskReplacedByItsOwnActionLeavesTheReplacementUntouched) {
  service().AddDo(
      Slot::Guide,
      [&] {
        trace.push_back("first");
        // The slot changes hands while the first task is still running. That task had a single
        // run, so charging the run to whatever holds the slot afterwards would take one of the
        // replacement's six.
        service().AddDo(Slot::Guide, Task(Slot::Guide, true), false, 6, false, false);
        return true;
      },
      false, 1, true, false);
  service().OnBackMain();
  ASSERT_NE(service().Find(Slot::Guide), nullptr);
  EXPECT_EQ(service().Find(Slot::Guide)->UseState, 6);
  service().OnBackMain();
  EXPECT_THAT(trace, ElementsAre("first", "Guide+"));
}

}  // namespace
}  // namespace siege::test
