/*
 * Exercises the event bus through its static calls: a listener is stored under a CustomEventType,
 * Broadcast hands it typed arguments, and the tests read back call order, listener counts, log
 * text and exceptions. The first listener added to an event fixes the signature for as long as the
 * entry lives. A different signature makes adding or removing log an error and throw
 * EventTypeError, while broadcasting with one is only logged. The table is reached statically
 * rather than through an object, so the cases count on starting without entries for the events
 * they use.
 */
#include "src/base/EventServices.h"
#include "tests/support/TestContext.h"

#include "support/GameTest.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace siege::test {
namespace {

using ::testing::ElementsAre;

// Target for method listeners. It sums the values instead of counting calls, so Hits == 5 after a
// broadcast of 5 shows one call with the right argument, and 0 shows the probe was not reached.
struct Probe {
  int Hits = 0;
  void OnEvent(int value) { Hits += value; }
};

class EventServicesTest : public GameTest {
protected:
  // Filled by the listeners in the order they run, as name plus value, such as "a7".
  std::vector<std::string> calls;

  // The callback captures the fixture, so it must not run after the test ends. Each call builds a
  // separate callback: a test that wants to remove a recorder later has to keep the one it added.
  EventCallBack<int> Recorder(const std::string& name) {
    return EventCallBack<int>([this, name](int value) { calls.push_back(name + std::to_string(value)); });
  }
};

TEST_F(EventServicesTest, BroadcastWithoutListenersDoesNothingAndLogsNothing) {
  engine::LogCapture capture;
  EventServices::Broadcast(CustomEventType::RefreshGold);
  EventServices::Broadcast(CustomEventType::IsShowLogo, true);
  EXPECT_TRUE(capture.Records().empty());
  // Broadcasting must not create an entry as a side effect, since an entry would bind the event to
  // a signature.
  EXPECT_FALSE(EventServices::HasEntry(CustomEventType::RefreshGold));
}

TEST_F(EventServicesTest, ListenersRunInSubscriptionOrderAndTwiceWhenAddedTwice) {
  auto a = Recorder("a");
  auto b = Recorder("b");
  EventServices::AddListener(CustomEventType::DoGuide, a);
  EventServices::AddListener(CustomEventType::DoGuide, b);
  // The repeated add is not merged with the first, so one broadcast of 7 gives a7, b7, a7 and the
  // count is 3.
  EventServices::AddListener(CustomEventType::DoGuide, a);
  EventServices::Broadcast(CustomEventType::DoGuide, 7);
  EXPECT_THAT(calls, ElementsAre("a7", "b7", "a7"));
  EXPECT_EQ(EventServices::ListenerCount(CustomEventType::DoGuide), 3u);
}

TEST_F(EventServicesTest, FiveArgumentListenerReceivesEveryArgument) {
  Probe probe;
  std::string seen;
  EventServices::AddListener(
      CustomEventType::BuildChangeGroup,
      EventCallBack<int, std::string, Probe*, bool, double>([&](int a, std::string b, Probe* c, bool d, double e) {
        // Each argument leaves its own mark: 3, then "x", "p" for the same pointer, "t" for true,
        // and 2.5 * 10 cut to 25, which together read "3xpt25".
        seen = std::to_string(a) + b + (c == &probe ? "p" : "?") + (d ? "t" : "f") +
               std::to_string(static_cast<int>(e * 10));
      }));
  // The arguments are passed in exactly the listener's types, because a broadcast with other types
  // reaches no listener.
  EventServices::Broadcast(CustomEventType::BuildChangeGroup, 3, std::string("x"), &probe, true, 2.5);
  EXPECT_EQ(seen, "3xpt25");
}

TEST_F(EventServicesTest, SignatureNamesAreReadable) {
  struct Case {
    std::string Actual;
    std::string Expected;
  };
  // Without arguments the name has no angle brackets, std::string is shortened to "string", and a
  // pointer keeps its star. The error texts checked below contain these names.
  const Case cases[] = {
      {EventSignature<>::Name(), "EventCallBack"},
      {EventSignature<bool>::Name(), "EventCallBack<bool>"},
      {EventSignature<int, std::string>::Name(), "EventCallBack<int, string>"},
      {EventSignature<CustomEventType, CustomEventType, Probe*>::Name(),
       "EventCallBack<CustomEventType, CustomEventType, Probe*>"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

TEST_F(EventServicesTest, AddingAnotherSignatureLogsThrowsAndKeepsTheEntry) {
  EventServices::AddListener(CustomEventType::RefreshGold, Recorder("a"));
  engine::LogCapture capture;
  // Recorder made this an int event, so a callback without arguments is refused.
  EXPECT_THROW(EventServices::AddListener(CustomEventType::RefreshGold, EventCallBack<>([] {})), EventTypeError);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "尝试为事件RefreshGold添加不同类型的委托，当前事件所对应的委托是EventCallBack<int>"
                               "，要添加的委托类型为EventCallBack"));
  EXPECT_EQ(EventServices::ListenerCount(CustomEventType::RefreshGold), 1u);
  // The refused add must leave the earlier listener in working order, not just keep the count at
  // 1.
  EventServices::Broadcast(CustomEventType::RefreshGold, 1);
  EXPECT_THAT(calls, ElementsAre("a1"));
}

TEST_F(EventServicesTest, RemovingFromAnEventWithoutEntryOnlyLogs) {
  engine::LogCapture capture;
  // With no entry there is no stored signature to conflict with, so this case logs without
  // throwing, unlike a removal with the wrong signature.
  EXPECT_NO_THROW(EventServices::RemoveListener(CustomEventType::HintSkin, EventCallBack<>([] {})));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "移除监听错误：没有事件码HintSkin"));
}

TEST_F(EventServicesTest, RemovingAnotherSignatureLogsThrowsAndKeepsTheEntry) {
  EventServices::AddListener(CustomEventType::IsShowLogo, EventCallBack<bool>([](bool) {}));
  engine::LogCapture capture;
  // This recorder was never added, yet the call throws: a wrong signature is an error, whereas an
  // unknown listener of the right signature is ignored.
  EXPECT_THROW(EventServices::RemoveListener(CustomEventType::IsShowLogo, Recorder("a")), EventTypeError);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "移除监听错误：尝试为事件IsShowLogo移除不同类型的委托，当前委托类型为"
                               "EventCallBack<bool>，要移除的委托类型为EventCallBack<int>"));
  EXPECT_EQ(EventServices::ListenerCount(CustomEventType::IsShowLogo), 1u);
}

TEST_F(EventServicesTest, BroadcastOfAnotherSignatureLogsAndRunsNoListener) {
  EventServices::AddListener(CustomEventType::IsShowLogo, Recorder("a"));
  engine::LogCapture capture;
  // A bool would convert to int in a plain call, but the bus compares signatures exactly. Both
  // broadcasts are therefore refused, which gives two error records.
  EventServices::Broadcast(CustomEventType::IsShowLogo, true);
  EventServices::Broadcast(CustomEventType::IsShowLogo, std::string("1"));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "广播事件错误：事件IsShowLogo对应委托具有不同的类型"));
}

TEST_F(EventServicesTest, RemoveDropsTheLastOccurrenceAndTheLastListenerDropsTheEntry) {
  auto a = Recorder("a");
  auto b = Recorder("b");
  EventServices::AddListener(CustomEventType::DoGuide, a);
  EventServices::AddListener(CustomEventType::DoGuide, b);
  EventServices::AddListener(CustomEventType::DoGuide, a);
  // The list a, b, a becomes a, b. Dropping the first occurrence instead would leave b, a and
  // record b1 before a1.
  EventServices::RemoveListener(CustomEventType::DoGuide, a);
  EventServices::Broadcast(CustomEventType::DoGuide, 1);
  EXPECT_THAT(calls, ElementsAre("a1", "b1"));

  // Same signature, but a callback that was never added: nothing matches and the count stays at 2.
  EventServices::RemoveListener(CustomEventType::DoGuide, Recorder("stranger"));
  EXPECT_EQ(EventServices::ListenerCount(CustomEventType::DoGuide), 2u);

  EventServices::RemoveListener(CustomEventType::DoGuide, b);
  EventServices::RemoveListener(CustomEventType::DoGuide, a);
  EXPECT_FALSE(EventServices::HasEntry(CustomEventType::DoGuide));
  // With the entry gone, another signature may take the event.
  EXPECT_NO_THROW(EventServices::AddListener(CustomEventType::DoGuide, EventCallBack<>([] {})));
}

TEST_F(EventServicesTest, MethodListenersAreRemovedByTargetAndMethod) {
  Probe first;
  Probe second;
  EventServices::AddListener(CustomEventType::RefreshGold, &first, &Probe::OnEvent);
  EventServices::AddListener(CustomEventType::RefreshGold, &second, &Probe::OnEvent);
  // Both listeners share one method, so only the target tells them apart. Matching by method alone
  // could remove the wrong one.
  EventServices::RemoveListener(CustomEventType::RefreshGold, &first, &Probe::OnEvent);
  EventServices::Broadcast(CustomEventType::RefreshGold, 5);
  EXPECT_EQ(first.Hits, 0);
  EXPECT_EQ(second.Hits, 5);
}

TEST_F(EventServicesTest, ListenerRemovingItselfStillGetsThisBroadcastButNotTheNext) {
  // Declared before it is assigned, because the lambda refers to this variable to remove itself.
  // It must outlive the broadcasts.
  EventCallBack<int> self;
  self = EventCallBack<int>(engine::DelegateKey::Explicit(this, 1), [&](int value) {
    calls.push_back("self" + std::to_string(value));
    EventServices::RemoveListener(CustomEventType::DoGuide, self);
  });
  EventServices::AddListener(CustomEventType::DoGuide, self);
  EventServices::AddListener(CustomEventType::DoGuide, Recorder("after"));
  // The removal happens while the bus is running its listeners, and "after" must still get its
  // turn. The second broadcast finds only "after".
  EventServices::Broadcast(CustomEventType::DoGuide, 1);
  EventServices::Broadcast(CustomEventType::DoGuide, 2);
  EXPECT_THAT(calls, ElementsAre("self1", "after1", "after2"));
}

TEST_F(EventServicesTest, ListenerAddedDuringBroadcastRunsFromTheNextBroadcast) {
  auto late = Recorder("late");
  EventServices::AddListener(CustomEventType::DoGuide, EventCallBack<int>([&](int value) {
                               calls.push_back("first" + std::to_string(value));
                               // The check on 1 adds the late listener once; without it the second
                               // broadcast would add it again.
                               if (value == 1) EventServices::AddListener(CustomEventType::DoGuide, late);
                             }));
  EventServices::Broadcast(CustomEventType::DoGuide, 1);
  EventServices::Broadcast(CustomEventType::DoGuide, 2);
  EXPECT_THAT(calls, ElementsAre("first1", "first2", "late2"));
}

TEST_F(EventServicesTest, ListenerExceptionPropagatesAndStopsTheRest) {
  EventServices::AddListener(CustomEventType::DoGuide, Recorder("a"));
  EventServices::AddListener(CustomEventType::DoGuide,
                             EventCallBack<int>([](int) { throw std::runtime_error("listener failed"); }));
  EventServices::AddListener(CustomEventType::DoGuide, Recorder("c"));
  // The bus does not catch what a listener throws: "a" has already run, the exception reaches the
  // caller, and "c" is never called.
  EXPECT_THROW(EventServices::Broadcast(CustomEventType::DoGuide, 1), std::runtime_error);
  EXPECT_THAT(calls, ElementsAre("a1"));
}

TEST_F(EventServicesTest, ClearingTheTableDuringBroadcastFinishesTheBroadcast) {
  // The first listener wipes the table in mid-broadcast. The second still runs, so a broadcast
  // under way must not depend on the entry staying in the table.
  EventServices::AddListener(CustomEventType::DoGuide, EventCallBack<int>([](int) { EventServices::Clear(); }));
  EventServices::AddListener(CustomEventType::DoGuide, Recorder("b"));
  EventServices::Broadcast(CustomEventType::DoGuide, 1);
  EXPECT_THAT(calls, ElementsAre("b1"));
  EXPECT_FALSE(EventServices::HasEntry(CustomEventType::DoGuide));
}

TEST_F(EventServicesTest, FreshGameTeardownEmptiesTheBusEveryTime) {
  // Two rounds, so that a cleanup working only for the first teardown would be noticed.
  for (int round = 0; round < 2; ++round) {
    EventServices::AddListener(CustomEventType::HintSkin, EventCallBack<>([] {}));
    siege::test::FreshContext();
    EXPECT_FALSE(EventServices::HasEntry(CustomEventType::HintSkin)) << "round " << round;
  }
}

TEST_F(EventServicesTest, EmptyListenerIsIgnored) {
  // A default-constructed callback has nothing to call. Adding it must not create an entry, or the
  // event would be bound to a signature with no listener behind it.
  EventServices::AddListener(CustomEventType::HintSkin, EventCallBack<>());
  EXPECT_FALSE(EventServices::HasEntry(CustomEventType::HintSkin));
  EXPECT_NO_THROW(EventServices::Broadcast(CustomEventType::HintSkin));
}

}  // namespace
}  // namespace siege::test
