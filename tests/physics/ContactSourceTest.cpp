/*
 * Checks how a contact source shares the work with the physics system's generic pass. Colliders
 * marked as paired by source meet each other only when the source adds their pair, yet still meet
 * other layers in the generic pass. The tests place overlapping balls, step physics and compare
 * the log their recorders share.
 */
#include "engine/physics/ContactSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "physics/PhysicsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace siege::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds the pairs it is told to, by collider, while both are registered.
class ListedPairs : public engine::ContactSource {
public:
  void FindContacts(engine::PhysicsSystem& system) override {
    ++passes;
    for (auto [a, b] : Pairs) {
      uint32_t slotA = 0, slotB = 0;
      uint64_t serialA = 0, serialB = 0;
      // Overlaps are added by slot, and Registration supplies the slot only for a registered
      // collider, so a pair with an unregistered one is skipped.
      if (system.Registration(*a, slotA, serialA) && system.Registration(*b, slotB, serialB)) {
        system.AddOverlap(slotA, slotB);
      }
    }
  }
  std::vector<std::pair<engine::Collider*, engine::Collider*>> Pairs;
  int passes = 0;
};

class ContactSourceTest : public GameTest {
protected:
  static constexpr int Soldiers = 8;
  static constexpr int Walls = 9;

  void SetUp() override {
    GameTest::SetUp();
    // Leaves the soldier layer colliding with itself alone, so a wall meets a soldier only after a
    // test lifts that.
    physics().SetLayerCollisionMask(Soldiers, 1u << Soldiers);
  }
  static engine::PhysicsSystem& physics() { return engine::PhysicsSystem::Get(); }

  // Balls have radius 0.5, so two of them overlap when their centres are less than 1 apart.
  engine::SphereCollider* Ball(const std::string& name, const glm::vec3& at, int layer, bool bySource) {
    engine::Object* object = MakeObject(name, at, layer);
    engine::SphereCollider* sphere = AddSphere(object, 0.5f);
    if (bySource) physics().SetPairedBySource(*sphere, true);
    object->AddComponent<ContactRecorder>()->Log = &log;
    return sphere;
  }
  std::vector<std::string> log;
};

TEST_F(ContactSourceTest, SourcePairedCollidersMeetEachOtherOnlyThroughTheSource) {
  ListedPairs source;
  physics().SetContactSource(&source, Soldiers);
  engine::SphereCollider* a = Ball("A", glm::vec3(0), Soldiers, true);
  engine::SphereCollider* b = Ball("B", glm::vec3(0.5f, 0, 0), Soldiers, true);
  Ball("C", glm::vec3(0.2f, 0, 0), Soldiers, true);
  StepPhysics();
  EXPECT_THAT(log, IsEmpty()) << "the generic pass must leave the source's colliders to it";
  EXPECT_EQ(source.passes, 1);

  // Added out of serial order: reported in it, once while the pair lasts.
  source.Pairs = {{b, a}};
  // Three steps add the pair three times, but each side logs it once. A comes first although the
  // source names B first.
  StepPhysics(3);
  EXPECT_THAT(log, ElementsAre("A<B", "B<A"));
  // One step without the pair ends the contact, so adding it again is logged as a new one.
  source.Pairs.clear();
  StepPhysics();
  source.Pairs = {{a, b}};
  StepPhysics();
  EXPECT_THAT(log, ElementsAre("A<B", "B<A", "A<B", "B<A")) << "a pair that parted is new again";
}

TEST_F(ContactSourceTest, SourcePairedCollidersStillMeetOtherLayersInTheGenericPass) {
  ListedPairs source;
  physics().SetContactSource(&source, Soldiers);
  Ball("A", glm::vec3(0), Soldiers, true);
  Ball("B", glm::vec3(0.5f, 0, 0), Soldiers, true);
  // The wall is 0.8 from A and overlaps it, but 1.3 from B and does not, so only A can meet it.
  Ball("W", glm::vec3(-0.8f, 0, 0), Walls, false);
  StepPhysics();
  EXPECT_THAT(log, IsEmpty()) << "the soldier layer meets only itself";

  physics().IgnoreLayerCollision(Soldiers, Walls, false);
  StepPhysics();
  EXPECT_THAT(log, ElementsAre("A<W", "W<A")) << "a wall meets a soldier, but the two soldiers still do not";
}

// With no source set, the generic pass has to report marked pairs itself, or they would never
// meet.
TEST_F(ContactSourceTest, WithoutASourceTheMarkHasNoEffect) {
  Ball("A", glm::vec3(0), Soldiers, true);
  Ball("B", glm::vec3(0.5f, 0, 0), Soldiers, true);
  StepPhysics();
  EXPECT_THAT(log, ElementsAre("A<B", "B<A"));
}

}  // namespace
}  // namespace siege::test
