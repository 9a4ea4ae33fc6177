/*
 * Checks at which point of a frame routines resume and what ends them early. Each test starts a
 * coroutine on a host object, advances the world with RunFrames and reads a journal that the
 * coroutine wrote. A routine runs at once up to its first wait; after that, it moves on only while
 * frames run.
 */
#include "support/GameTest.h"

#include <string>
#include <vector>

namespace siege::test {
namespace {

using RoutineTest = GameTest;

// The journal is held by reference and must outlive the routine. The wait and the name are taken
// by value, so they live in the coroutine frame after the caller's temporaries are gone.
engine::Routine Waits(std::vector<std::string>& journal, engine::detail::WaitAwaiter wait, std::string name) {
  journal.push_back(name + ":begin");
  co_await wait;
  journal.push_back(name + ":end@" + std::to_string(engine::Time::frameCount));
}

TEST_F(RoutineTest, StartRunsSynchronouslyToTheFirstWait) {
  std::vector<std::string> journal;
  engine::Object* host = engine::World::Create("host");
  engine::World::Current().StartRoutine(*host, Waits(journal, engine::NextFrame(), "a"));
  EXPECT_EQ(journal, std::vector<std::string>{"a:begin"});
  RunFrames(1);
  // The suffix @0 shows that the routine resumed inside the first frame, before frameCount had
  // moved on from 0.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:begin", "a:end@0"}));
}

TEST_F(RoutineTest, EachAwaiterResumesInItsPhase) {
  struct Case {
    const char* name;
    engine::detail::WaitAwaiter wait;
    int framesUntilDone;  // whole frames of 1/60 s to run before the routine has ended
  };
  const Case cases[] = {
      {"NextFrame", engine::NextFrame(), 1},         {"EndOfFrame", engine::EndOfFrame(), 1},
      {"NextFixedStep", engine::NextFixedStep(), 2},  // 1/60 s < 0.02 s: the first frame takes no step
      {"Seconds", engine::Seconds(0.1), 6},          {"RealSeconds", engine::RealSeconds(0.1), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // World and clock start anew for each case, so leftover fixed-step time or an old frame count
    // cannot shift the frame on which the next wait ends.
    engine::World::Reset();
    engine::Time::Reset();
    std::vector<std::string> journal;
    engine::Object* host = engine::World::Create("host");
    engine::World::Current().StartRoutine(*host, Waits(journal, c.wait, "r"));
    // Stopping one frame short proves that the wait does not end early; the single frame after it
    // proves that it does not end late. For 0.1 s at 1/60 s a frame, that means still waiting
    // after 5 frames and done after 6.
    RunFrames(c.framesUntilDone - 1);
    EXPECT_EQ(journal.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(journal.size(), 2u);
  }
}

TEST_F(RoutineTest, SecondsFollowGameTimeAndRealSecondsIgnoreTimeScale) {
  std::vector<std::string> journal;
  engine::Object* host = engine::World::Create("host");
  engine::Time::timeScale = 0.0f;
  engine::World::Current().StartRoutine(*host, Waits(journal, engine::Seconds(0.05), "game"));
  engine::World::Current().StartRoutine(*host, Waits(journal, engine::RealSeconds(0.05), "real"));
  // Ten frames are about 0.17 s of real time, well past 0.05 s, while game time stands still. The
  // journal then holds two begins and one end.
  RunFrames(10);
  ASSERT_EQ(journal.size(), 3u);
  // rfind with position 0 tests for a prefix, which leaves the frame number open.
  EXPECT_EQ(journal[2].rfind("real:end", 0), 0u);
}

TEST_F(RoutineTest, UntilWaitsForThePredicate) {
  std::vector<std::string> journal;
  bool ready = false;
  engine::Object* host = engine::World::Create("host");
  engine::World::Current().StartRoutine(*host, Waits(journal, engine::Until([&] { return ready; }), "u"));
  RunFrames(5);
  EXPECT_EQ(journal.size(), 1u);
  ready = true;
  RunFrames(1);
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsTheRoutineForGood) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "deactivate");
    std::vector<std::string> journal;
    engine::Object* host = engine::World::Create("host");
    // The wait would end after about three frames, so the host has to be stopped before that, and
    // the ten frames below would reveal a routine that came back.
    engine::RoutineId id = engine::World::Current().StartRoutine(*host, Waits(journal, engine::Seconds(0.05), "r"));
    EXPECT_TRUE(engine::World::Current().Routines().IsRunning(id));
    if (destroy) {
      engine::World::Destroy(host);
    } else {
      host->SetActive(false);
    }
    RunFrames(1);
    // Only the deactivated host is touched again; after the frame above, the destroyed one is gone
    // and its pointer must not be used.
    if (!destroy) host->SetActive(true);
    RunFrames(10);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_FALSE(engine::World::Current().Routines().IsRunning(id));
  }
}

engine::Routine Child(std::vector<std::string>& journal) {
  journal.push_back("child:begin");
  co_await engine::NextFrame();
  journal.push_back("child:end");
}

engine::Routine Parent(std::vector<std::string>& journal) {
  journal.push_back("parent:begin");
  co_await Child(journal);
  journal.push_back("parent:after-child");
  co_await engine::NextFrame();
  journal.push_back("parent:end");
}

// The child begins during StartRoutine, without a frame in between. When it ends, the parent goes
// on in that same frame, so the two waits take two frames in total.
TEST_F(RoutineTest, AwaitingARoutineRunsItInline) {
  std::vector<std::string> journal;
  engine::Object* host = engine::World::Create("host");
  engine::World::Current().StartRoutine(*host, Parent(journal));
  EXPECT_EQ(journal, (std::vector<std::string>{"parent:begin", "child:begin"}));
  RunFrames(1);
  EXPECT_EQ(journal.back(), "parent:after-child");
  RunFrames(1);
  EXPECT_EQ(journal.back(), "parent:end");
  EXPECT_EQ(engine::World::Current().Routines().Count(), 0u);
}

engine::Routine Throws() {
  // The wait moves the throw out of StartRoutine and into a frame, where the scheduler resumes the
  // routine and has to catch the exception.
  co_await engine::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
  engine::LogCapture capture;
  engine::Object* host = engine::World::Create("host");
  engine::World::Current().StartRoutine(*host, Throws());
  RunFrames(2);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(engine::World::Current().Routines().Count(), 0u);
}

// Takes a pointer to the id because the id is known only once StartRoutine has returned. The first
// wait makes sure it has been written before it is read.
engine::Routine StopsItself(engine::RoutineId* self, std::vector<std::string>& journal) {
  co_await engine::NextFrame();
  // Stopping does not cut off code that is already running; the routine goes on to its next wait
  // and is never resumed from there.
  engine::World::Current().StopRoutine(*self);
  journal.push_back("still runs to the next wait");
  co_await engine::NextFrame();
  journal.push_back("never");
}

TEST_F(RoutineTest, StoppingItselfEndsAtTheNextWait) {
  std::vector<std::string> journal;
  engine::RoutineId id = 0;
  engine::Object* host = engine::World::Create("host");
  id = engine::World::Current().StartRoutine(*host, StopsItself(&id, journal));
  RunFrames(3);
  EXPECT_EQ(journal, std::vector<std::string>{"still runs to the next wait"});
}

}  // namespace
}  // namespace siege::test
