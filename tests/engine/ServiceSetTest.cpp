#include "engine/core/ServiceSet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace siege::test {
namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct First {
  First() { Journal().push_back("make First"); }
  ~First() { Journal().push_back("end First"); }
  int Value = 0;
};

// Reaches First while it is made and again while it ends, as services that subscribe to each other do.
struct Second {
  Second() {
    engine::Service<First>().Value += 1;
    Journal().push_back("make Second");
  }
  ~Second() { Journal().push_back(engine::HasService<First>() ? "end Second, First still there" : "end Second alone"); }
};

// Asks for a service that has already ended while it ends itself.
struct Late {
  ~Late() { engine::Service<First>().Value = 7; }
};

struct Component {};

class ServiceSetTest : public ::testing::Test {
protected:
  void SetUp() override { Journal().clear(); }
};

TEST_F(ServiceSetTest, ServicesAreMadeOnFirstUseAndEndNewestFirst) {
  {
    engine::ServiceSet set;
    Second& second = engine::Service<Second>();
    EXPECT_EQ(&engine::Service<Second>(), &second);
    EXPECT_EQ(engine::Service<First>().Value, 1);
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"make First", "make Second"}));
    Journal().clear();
  }
  // Second was made last (its constructor finished after First's), so it ends first and still finds First.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"end Second, First still there", "end First"}));
}

TEST_F(ServiceSetTest, AServiceMadeAgainWhileTheSetEndsEndsToo) {
  {
    engine::ServiceSet set;
    engine::Service<Late>();
    engine::Service<First>();
    Journal().clear();
  }
  // First ended before Late, whose destructor made a new First; that one must not outlive the set.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"end First", "make First", "end First"}));
  EXPECT_EQ(engine::ServiceSet::ActiveOrNull(), nullptr);
}

TEST_F(ServiceSetTest, EachSetHasItsOwnServicesAndTheOuterOneComesBack) {
  engine::ServiceSet outer;
  engine::Service<First>().Value = 3;
  {
    engine::ServiceSet inner;
    EXPECT_EQ(&engine::ServiceSet::Active(), &inner);
    EXPECT_EQ(engine::Service<First>().Value, 0);
  }
  EXPECT_EQ(&engine::ServiceSet::Active(), &outer);
  EXPECT_EQ(engine::Service<First>().Value, 3);
}

TEST_F(ServiceSetTest, BoundObjectsAreFoundUntilTheyUnbindAndAStaleUnbindKeepsTheNewer) {
  engine::ServiceSet set;
  Component older;
  Component newer;
  EXPECT_EQ(engine::FindService<Component>(), nullptr);
  EXPECT_THROW(engine::RequireService<Component>(), std::logic_error);
  engine::BindService(&older);
  engine::BindService(&newer);
  engine::UnbindService(&older);
  EXPECT_EQ(engine::FindService<Component>(), &newer);
  engine::UnbindService(&newer);
  EXPECT_FALSE(engine::HasService<Component>());
  // Bound objects are not owned: none of them counts among the services that end with the set.
  EXPECT_EQ(set.Count(), 0u);
}

TEST_F(ServiceSetTest, WithoutAnActiveSetServicesAreRefusedAndLookupsFindNothing) {
  ASSERT_EQ(engine::ServiceSet::ActiveOrNull(), nullptr);
  EXPECT_THROW(engine::Service<First>(), std::logic_error);
  EXPECT_FALSE(engine::HasService<First>());
  Component component;
  // A component that ends after its game (a world torn down late) unbinds without a set.
  EXPECT_NO_THROW(engine::UnbindService(&component));
  EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace siege::test
