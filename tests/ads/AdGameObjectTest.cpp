/*
 * Checks how the runner calls its registered actions. One test drives Tick by hand to fix when
 * changes to the list apply; the other runs frames and counts calls against real time.
 */
#include "src/ads/AdGameObject.h"
#include "support/GameTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace siege::test {
namespace {

class AdGameObjectTest : public GameTest {
protected:
  AdGameObject* MakeRunner() { return engine::World::Create("AdGroupController")->AddComponent<AdGameObject>(); }
};

TEST_F(AdGameObjectTest, AdditionsAndRemovalsTakeEffectAtTheNextTick) {
  enum class Op { Add, Remove, Tick };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    int runs;
  };
  // In the last case both entries run at the first tick, the removal then drops one of them, and
  // the second tick adds a single run: 2 + 1 = 3.
  const std::vector<Case> cases = {
      {"added runs from the next tick on", {Op::Add, Op::Tick, Op::Tick}, 2},
      {"removed stops at the next tick", {Op::Add, Op::Tick, Op::Remove, Op::Tick}, 1},
      {"removed before it took effect never runs", {Op::Add, Op::Remove, Op::Tick, Op::Tick}, 0},
      {"added twice runs twice", {Op::Add, Op::Add, Op::Tick}, 2},
      {"one removal of two additions leaves one", {Op::Add, Op::Add, Op::Tick, Op::Remove, Op::Tick}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AdGameObject* runner = MakeRunner();
    int runs = 0;
    AdGameObject::Action action([&] { ++runs; });
    for (Op op : c.ops) {
      if (op == Op::Add) runner->AddAction(action);
      if (op == Op::Remove) runner->RemoveAction(action);
      if (op == Op::Tick) runner->Tick();
    }
    EXPECT_EQ(runs, c.runs);
    TearDown();
  }
}

TEST_F(AdGameObjectTest, TicksEveryTenthOfARealSecondWhateverTheTimeScale) {
  AdGameObject* runner = MakeRunner();
  int runs = 0;
  runner->AddAction(AdGameObject::Action([&] { ++runs; }));
  // A scale of zero stops scaled time, so calls that still arrive must be paced by the real clock.
  engine::Time::timeScale = 0.0f;
  RunFrames(1, 0.05f);
  EXPECT_EQ(runs, 1) << "the first call is due at once";
  // 40 frames of 0.05 s make 2 s; at one call per 0.1 s that adds 20 to the first.
  RunFrames(40, 0.05f);
  EXPECT_EQ(runs, 21) << "2 s of frames give 20 more calls";
}

}  // namespace
}  // namespace siege::test
