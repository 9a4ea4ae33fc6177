/*
 * Checks when two delegates count as equal and how an event adds, runs and removes them. Removal
 * depends on equality: a freshly built delegate for the same target and method can take out one
 * added earlier.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

#include <vector>

namespace siege::test {
namespace {

struct Listener {
  int calls = 0;
  void OnEvent(int value) { calls += value; }
};

TEST(DelegateTest, EqualityFollowsTargetAndMethod) {
  Listener a;
  Listener b;
  engine::Delegate<void(int)> first(&a, &Listener::OnEvent);
  engine::Delegate<void(int)> same(&a, &Listener::OnEvent);
  engine::Delegate<void(int)> other(&b, &Listener::OnEvent);
  // A plain lambda has no target and method to compare, so only copies of the same delegate are
  // equal; a second delegate made from an identical lambda is not.
  auto lambda = engine::Delegate<void(int)>([](int) {});
  auto copy = lambda;
  EXPECT_TRUE(first == same);
  EXPECT_FALSE(first == other);
  EXPECT_TRUE(lambda == copy);
  EXPECT_FALSE(lambda == engine::Delegate<void(int)>([](int) {}));
}

TEST(DelegateTest, EventAddsTwiceRunsTwiceAndRemovesTheLastOccurrence) {
  Listener a;
  std::vector<int> order;
  engine::Event<int> event;
  // The explicit key gives this lambda a chosen identity.
  engine::Delegate<void(int)> tagged(engine::DelegateKey::Explicit(&order, 1), [&](int) { order.push_back(1); });
  event += engine::Delegate<void(int)>(&a, &Listener::OnEvent);
  event += tagged;
  event += engine::Delegate<void(int)>(&a, &Listener::OnEvent);
  event.Invoke(5);
  // Two entries for the same listener each add 5. After one is removed, the next call adds only 1,
  // giving 11.
  EXPECT_EQ(a.calls, 10);
  event -= engine::Delegate<void(int)>(&a, &Listener::OnEvent);
  event.Invoke(1);
  EXPECT_EQ(a.calls, 11);
  EXPECT_EQ(order.size(), 2u);
  event -= tagged;
  event -= engine::Delegate<void(int)>(&a, &Listener::OnEvent);
  EXPECT_TRUE(event.Empty());
}

TEST(DelegateTest, BroadcastWalksTheListItStartedWith) {
  engine::Event<> event;
  int added = 0;
  int selfRemoving = 0;
  engine::Delegate<void()> late([&] { ++added; });
  engine::Delegate<void()> self;
  self = engine::Delegate<void()>(engine::DelegateKey::Explicit(&selfRemoving, 7), [&] {
    ++selfRemoving;
    // The handler changes the event while it is being broadcast, so the running call must not pick
    // up the new entry; it runs first on the second Invoke.
    event -= self;
    event += late;
  });
  event += self;
  event.Invoke();
  EXPECT_EQ(selfRemoving, 1);
  EXPECT_EQ(added, 0);
  event.Invoke();
  EXPECT_EQ(selfRemoving, 1);
  EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace siege::test
