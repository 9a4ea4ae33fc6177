/*
 * Places overlapping and separate colliders, runs fixed physics steps and checks which trigger
 * contacts are reported, to whom and in what order. A contact is reported to both sides in the
 * step where the overlap begins, and not again until it has ended and begun anew. The recorders
 * gather the reports: their own lists tell what one object heard, while the fixture's shared log
 * shows the order across objects. Since the reports come out of a step, each test sets up or
 * changes the scene first, steps, and then looks at the lists. Later tests cover handlers that
 * remove objects during a report, copies of a prefab, and a large random scene compared with a
 * brute-force search.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "physics/PhysicsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace siege::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerContactTest : public GameTest {
protected:
  // A trigger sphere of radius 0.5 with a recorder.
  ContactRecorder* Ball(const std::string& name, const glm::vec3& position, int layer = 0) {
    engine::Object* object = MakeObject(name, position, layer);
    AddSphere(object, 0.5f);
    // The recorder sits on the same object as the sphere, since reports go to the components of
    // the collider's object.
    auto* recorder = object->AddComponent<ContactRecorder>();
    recorder->Log = &log;
    return recorder;
  }
  static void MoveTo(ContactRecorder* recorder, const glm::vec3& position) {
    recorder->GetTransform().SetPosition(position);
  }
  // Shared by the balls of one test, in the order in which the reports arrive.
  std::vector<std::string> log;
};

TEST_F(TriggerContactTest, EnterFiresOnceWhileOverlappingAndAgainAfterSeparation) {
  ContactRecorder* a = Ball("A", glm::vec3(0));
  ContactRecorder* b = Ball("B", glm::vec3(5, 0, 0));
  StepPhysics();
  EXPECT_THAT(log, IsEmpty());

  // Two radii of 0.5 touch at distance 1, so 0.8 overlaps and the earlier 5 did not.
  MoveTo(b, glm::vec3(0.8f, 0, 0));
  StepPhysics();
  // A was created and registered first, so it hears first.
  EXPECT_THAT(log, ElementsAre("A<B", "B<A"));
  StepPhysics(3);
  MoveTo(b, glm::vec3(0.6f, 0, 0));  // moving while still overlapping is no new contact
  StepPhysics();
  EXPECT_EQ(log.size(), 2u);

  // The step at distance 5 ends the contact; the move to 0.9 can then begin a new one.
  MoveTo(b, glm::vec3(5, 0, 0));
  StepPhysics();
  MoveTo(b, glm::vec3(0.9f, 0, 0));
  StepPhysics();
  EXPECT_THAT(log, ElementsAre("A<B", "B<A", "A<B", "B<A"));
  EXPECT_EQ(a->Others.size(), 2u);
}

TEST_F(TriggerContactTest, EveryEnabledComponentOfBothSidesHearsTheOtherCollider) {
  ContactRecorder* a = Ball("A", glm::vec3(0));
  ContactRecorder* b = Ball("B", glm::vec3(0.5f, 0, 0));
  // The extra recorders have no Log, so they are checked through their own Others lists.
  auto* aSecond = a->GetObject().AddComponent<ContactRecorder>();
  auto* aDisabled = a->GetObject().AddComponent<ContactRecorder>();
  aDisabled->SetEnabled(false);
  // Asking for the base class finds the sphere, the same pointer type that the recorders store.
  auto* aCollider = a->GetObject().GetComponent<engine::Collider>();
  auto* bCollider = b->GetObject().GetComponent<engine::Collider>();
  StepPhysics();
  // ElementsAre also fixes the count: each enabled component hears exactly once, even with several
  // on one object.
  EXPECT_THAT(a->Others, ElementsAre(bCollider));
  EXPECT_THAT(aSecond->Others, ElementsAre(bCollider));
  EXPECT_THAT(aDisabled->Others, IsEmpty());
  EXPECT_THAT(b->Others, ElementsAre(aCollider));
}

TEST_F(TriggerContactTest, ContactsNeedATrigger) {
  // The two solids overlap, at 0.5 apart with radii of 0.5, so the silence comes from the missing
  // trigger and not from distance.
  engine::Object* solidA = MakeObject("SolidA", glm::vec3(0));
  engine::Object* solidB = MakeObject("SolidB", glm::vec3(0.5f, 0, 0));
  AddSphere(solidA, 0.5f, false);
  AddSphere(solidB, 0.5f, false);
  auto* solidRecorder = solidA->AddComponent<ContactRecorder>();
  StepPhysics();
  EXPECT_THAT(solidRecorder->Others, IsEmpty());

  // A trigger meets solids as well as triggers.
  ContactRecorder* trigger = Ball("Trigger", glm::vec3(0.25f, 0, 0));
  StepPhysics();
  // SolidB has no recorder but is still reported to the trigger: a side need not listen in order
  // to be heard of.
  EXPECT_THAT(trigger->Names, ::testing::UnorderedElementsAre("SolidA", "SolidB"));
  EXPECT_THAT(solidRecorder->Names, ElementsAre("Trigger"));
}

TEST_F(TriggerContactTest, TwoCollidersOfOneObjectDoNotMeetEachOther) {
  ContactRecorder* a = Ball("A", glm::vec3(0));
  // The capsule is a trigger by default and shares the sphere's centre, so the shapes overlap and
  // just their common object keeps them apart.
  AddCapsule(&a->GetObject(), 0.3f, 2.0f);
  StepPhysics();
  EXPECT_THAT(a->Others, IsEmpty());
}

TEST_F(TriggerContactTest, LayerMatrixDecidesWhichLayersMeet) {
  const int Soldiers = 8;
  const int Towers = 9;
  // Layer 8 may now meet only itself. The setting works in both directions, so layer 9 loses layer
  // 8 as well, although its own mask was not set.
  engine::Physics::SetLayerCollisionMask(Soldiers, 1u << Soldiers);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(Soldiers, Towers));
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(Towers, Soldiers));
  EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(Towers, 12));
  EXPECT_EQ(engine::Physics::GetLayerCollisionMask(Soldiers), 1u << Soldiers);

  // The four balls all overlap one another; the longest distance is about 0.56, well below 1. A
  // name missing from a list is therefore the work of the layer matrix.
  ContactRecorder* soldierA = Ball("SoldierA", glm::vec3(0), Soldiers);
  ContactRecorder* soldierB = Ball("SoldierB", glm::vec3(0.5f, 0, 0), Soldiers);
  ContactRecorder* tower = Ball("Tower", glm::vec3(0.25f, 0, 0), Towers);
  ContactRecorder* barrier = Ball("Barrier", glm::vec3(0.25f, 0.5f, 0), 12);
  StepPhysics();
  EXPECT_THAT(soldierA->Names, ElementsAre("SoldierB"));
  EXPECT_THAT(soldierB->Names, ElementsAre("SoldierA"));
  EXPECT_THAT(tower->Names, ElementsAre("Barrier"));
  EXPECT_THAT(barrier->Names, ElementsAre("Tower"));

  // Pairs blocked while overlapping begin their contact once the layers may meet again.
  engine::Physics::IgnoreLayerCollision(Soldiers, Towers, false);
  StepPhysics();
  // The running contact with the barrier is not reported again; the two soldiers are added in the
  // order of their registration. Layers 8 and 12 stay blocked.
  EXPECT_THAT(tower->Names, ElementsAre("Barrier", "SoldierA", "SoldierB"));
  // Without a third argument the call blocks the pair, and asking with the layers swapped must
  // give the same answer.
  engine::Physics::IgnoreLayerCollision(Towers, 12);
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(12, Towers));

  EXPECT_THROW(engine::Physics::IgnoreLayerCollision(32, 0), std::out_of_range);
  EXPECT_THROW(engine::Physics::GetIgnoreLayerCollision(0, -1), std::out_of_range);
  EXPECT_THROW(engine::Physics::SetLayerCollisionMask(40, 0), std::out_of_range);
}

TEST_F(TriggerContactTest, ReportsFollowRegistrationOrder) {
  // Created X, Y, Z, but Y's collider registers last.
  ContactRecorder* x = Ball("X", glm::vec3(0));
  ContactRecorder* y = Ball("Y", glm::vec3(0.2f, 0, 0));
  Ball("Z", glm::vec3(0.4f, 0, 0));
  auto* yCollider = y->GetObject().GetComponent<engine::Collider>();
  // Disabling takes the collider out of the physics system and enabling adds it at the end, so the
  // order becomes X, Z, Y.
  yCollider->SetEnabled(false);
  yCollider->SetEnabled(true);
  StepPhysics();
  // Pairs are sorted by their earlier registered side, then by the later one, and the earlier side
  // of each pair hears first.
  EXPECT_THAT(log, ElementsAre("X<Z", "Z<X", "X<Y", "Y<X", "Z<Y", "Y<Z"));
  EXPECT_EQ(x->Others.size(), 2u);
}

TEST_F(TriggerContactTest, ReEnablingOrReactivatingBeginsTheContactAgain) {
  ContactRecorder* a = Ball("A", glm::vec3(0));
  ContactRecorder* b = Ball("B", glm::vec3(0.5f, 0, 0));
  StepPhysics();
  ASSERT_EQ(a->Others.size(), 1u);

  auto* bCollider = b->GetObject().GetComponent<engine::Collider>();
  bCollider->SetEnabled(false);
  StepPhysics();
  // The collider is disabled but the recorder on the same object is not, so B can still hear the
  // new contact later.
  EXPECT_FALSE(bCollider->IsRegistered());
  bCollider->SetEnabled(true);
  StepPhysics();
  EXPECT_EQ(a->Others.size(), 2u);

  // Off and on between two steps still counts as a new beginning.
  b->GetObject().SetActive(false);
  b->GetObject().SetActive(true);
  StepPhysics();
  EXPECT_EQ(a->Others.size(), 3u);
  EXPECT_EQ(b->Others.size(), 3u);
}

// What a handler on the first side does to the second side (or itself) mid-report.
enum class Sabotage { DestroyOther, DestroyOtherNow, DeactivateOther, DisableOtherCollider, DestroySelfNow };

// Each way of removing a side runs as a test of its own with a fresh fixture, so one removal
// cannot affect the next.
class TriggerSabotageTest : public TriggerContactTest, public ::testing::WithParamInterface<Sabotage> {};

TEST_P(TriggerSabotageTest, HandlerThatRemovesASideStopsItsReportsSafely) {
  // A is registered first, so its handlers run first. B and C both overlap A and each other.
  ContactRecorder* a = Ball("A", glm::vec3(0));
  ContactRecorder* b = Ball("B", glm::vec3(0.3f, 0, 0));
  Ball("C", glm::vec3(0, 0.3f, 0));
  // The objects are looked up before the step, so the handler does not need to go through a
  // recorder that may be gone.
  engine::Object* bObject = &b->GetObject();
  engine::Object* aObject = &a->GetObject();
  // A second listener after the saboteur must not hear of a side that is already gone.
  aObject->AddComponent<ContactRecorder>()->Log = &log;
  Sabotage sabotage = GetParam();
  // The handler captures locals by reference, which works because the steps that call it run
  // within this test body.
  a->OnEnter = [&, sabotage](engine::Collider& other) {
    // Acting on B alone leaves the report about C undisturbed, so the log shows whether the
    // remaining pairs are still handled.
    if (other.GetObject().name != "B") return;
    switch (sabotage) {
      case Sabotage::DestroyOther: engine::World::Destroy(bObject); break;
      case Sabotage::DestroyOtherNow: engine::World::DestroyImmediate(bObject); break;
      case Sabotage::DeactivateOther: bObject->SetActive(false); break;
      case Sabotage::DisableOtherCollider: bObject->GetComponent<engine::Collider>()->SetEnabled(false); break;
      case Sabotage::DestroySelfNow: engine::World::DestroyImmediate(aObject); break;
    }
  };
  // Undisturbed, the log would begin "A<B", "A<B", "B<A", as A has two recorders. The removal
  // happens inside the first of these, so the other two must drop out. Then A and C follow with
  // "A<C" twice and "C<A", and the pair B and C yields nothing.
  StepPhysics();
  if (sabotage == Sabotage::DestroySelfNow) {
    // A went away during its own first report: only B and C still meet.
    EXPECT_THAT(log, ElementsAre("A<B", "B<C", "C<B"));
  } else {
    // B never hears from anyone once it was taken away; A and C meet normally.
    EXPECT_THAT(log, ElementsAre("A<B", "A<C", "A<C", "C<A"));
  }
  // Later steps must add nothing: the removed side stays silent and the surviving contact has
  // already been reported.
  const size_t reports = log.size();
  StepPhysics(2);
  EXPECT_EQ(log.size(), reports);
}

INSTANTIATE_TEST_SUITE_P(Sabotages, TriggerSabotageTest,
                         ::testing::Values(Sabotage::DestroyOther, Sabotage::DestroyOtherNow, Sabotage::DeactivateOther,
                                           Sabotage::DisableOtherCollider, Sabotage::DestroySelfNow),
                         [](const ::testing::TestParamInfo<Sabotage>& testCase) -> std::string {
                           // GoogleTest puts this text into the test name, so it must be unique
                           // and made of letters, digits or underscores.
                           switch (testCase.param) {
                             case Sabotage::DestroyOther: return "DestroyOther";
                             case Sabotage::DestroyOtherNow: return "DestroyOtherNow";
                             case Sabotage::DeactivateOther: return "DeactivateOther";
                             case Sabotage::DisableOtherCollider: return "DisableOtherCollider";
                             case Sabotage::DestroySelfNow: return "DestroySelfNow";
                           }
                           // Reached just for a value outside the enum; it gives the lambda a
                           // result on that path too.
                           return "Unknown";
                         });

TEST_F(TriggerContactTest, InstantiatedCopyHasItsOwnRegisteredCollider) {
  engine::Object* prefab = MakeObject("Soldier", glm::vec3(0), 8);
  engine::CapsuleCollider* original = AddCapsule(prefab, 0.2f, 1.0f);
  original->center = glm::vec3(0, 0.5f, 0.5f);
  prefab->AddComponent<ContactRecorder>();
  // The prefab is switched off before copying, so it takes no part in physics and the copies have
  // to be activated below.
  prefab->SetActive(false);

  engine::Object* first = engine::World::Instantiate(*prefab);
  engine::Object* second = engine::World::Instantiate(*prefab);
  first->SetActive(true);
  second->SetActive(true);
  auto* copy = first->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  // A copy takes over the field values but has its own identity, so contacts can tell it from the
  // prefab's collider.
  EXPECT_NE(copy->InstanceId(), original->InstanceId());
  EXPECT_TRUE(copy->isTrigger);
  EXPECT_EQ(copy->center, original->center);
  EXPECT_EQ(copy->radius, 0.2f);
  EXPECT_TRUE(copy->IsRegistered());
  EXPECT_FALSE(original->IsRegistered());
  // Two copies are counted, and the inactive prefab is not.
  EXPECT_EQ(engine::PhysicsSystem::Get().ColliderCount(), 2u);

  StepPhysics();
  // Both copies are at the same place as the prefab, yet each may hear only of the other copy.
  EXPECT_THAT(first->GetComponent<ContactRecorder>()->Others, ElementsAre(second->GetComponent<engine::Collider>()));
}

// Many shapes of mixed kinds and sizes, some huge, scattered and then moved: the reports must
// be exactly the pairs that a brute-force test finds beginning to overlap.
TEST_F(TriggerContactTest, BroadphaseFindsExactlyThePairsThatBeginToOverlap) {
  // The fixed seed makes a run repeatable. The expected pairs are computed below and not written
  // down, so the test does not depend on a particular layout.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-15.0f, 15.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<engine::Collider*> colliders;
  std::vector<ContactRecorder*> recorders;
  // Six shapes get size 25 (0, 50 and so on), six get size 8 (25, 75 and so on), and the others
  // lie between 0.2 and 1.2. Indices ending in 5 are solid, which includes all six of size 8.
  for (int i = 0; i < 300; ++i) {
    engine::Object* object = MakeObject("S" + std::to_string(i), glm::vec3(coordinate(random), 0, coordinate(random)));
    object->GetTransform().SetLocalEulerAngles(glm::vec3(0, 360.0f * unit(random), 0));
    // A few shapes span many grid cells, a few more than the grid lists them under.
    const float size = i % 50 == 0 ? 25.0f : i % 25 == 0 ? 8.0f : 0.2f + unit(random);
    engine::Collider* collider = nullptr;
    switch (i % 3) {
      case 0: collider = AddSphere(object, size * 0.5f); break;
      case 1: collider = AddCapsule(object, size * 0.3f, size * 2.0f, i % 2 == 0 ? 1 : 0); break;
      case 2: collider = AddBox(object, glm::vec3(size, size, size * 0.5f), true); break;
    }
    // Every tenth is solid: it meets triggers only.
    collider->isTrigger = i % 10 != 5;
    // Both lists are filled together, so index i names the same object in each; the lambdas below
    // rely on it.
    colliders.push_back(collider);
    recorders.push_back(object->AddComponent<ContactRecorder>());
  }
  // Uses the exact shape test on each pair without any grid. The smaller index comes first, and
  // two solids are skipped because they make no contact.
  auto bruteForce = [&] {
    std::set<std::pair<int, int>> pairs;
    for (size_t i = 0; i < colliders.size(); ++i) {
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        if (!colliders[i]->isTrigger && !colliders[j]->isTrigger) continue;
        if (engine::Physics::Overlaps(*colliders[i], *colliders[j])) pairs.emplace(int(i), int(j));
      }
    }
    return pairs;
  };
  size_t calls = 0;
  // Turns recorded pointers back into indices. Sorting the two indices folds both sides' reports
  // into one pair, so calls counts the raw reports separately. The lists are emptied so that the
  // next round holds just new contacts.
  auto reported = [&] {
    std::set<std::pair<int, int>> pairs;
    calls = 0;
    for (size_t i = 0; i < recorders.size(); ++i) {
      calls += recorders[i]->Others.size();
      for (engine::Collider* other : recorders[i]->Others) {
        int j = int(std::find(colliders.begin(), colliders.end(), other) - colliders.begin());
        pairs.emplace(std::min(int(i), j), std::max(int(i), j));
      }
      recorders[i]->Others.clear();
    }
    return pairs;
  };

  std::set<std::pair<int, int>> before;
  for (int round = 0; round < 4; ++round) {
    StepPhysics();
    std::set<std::pair<int, int>> now = bruteForce();
    std::set<std::pair<int, int>> begun;
    // In the first round nothing was there before, so every overlap counts as begun. Later, pairs
    // that also overlapped in the previous round are taken out; std::set supplies the sorted order
    // that set_difference needs.
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(begun, begun.end()));
    // Without overlaps the comparisons below would pass while proving nothing.
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(reported(), begun) << "round " << round;
    // This reads the count that the reported() call just above has filled in, so the two checks
    // must stay in this order.
    EXPECT_EQ(calls, 2 * begun.size()) << "each side hears of each pair once, round " << round;
    // The system's count covers the contacts still running, not just those that began in this
    // step.
    EXPECT_EQ(engine::PhysicsSystem::Get().ContactCount(), now.size()) << "round " << round;
    before = now;
    for (engine::Collider* collider : colliders) {
      engine::Transform& t = collider->GetTransform();
      // Each shape shifts by at most 1 along x and z, so some pairs part, some last and some are
      // new in the next round.
      t.SetPosition(t.Position() + glm::vec3(unit(random) - 0.5f, 0, unit(random) - 0.5f) * 2.0f);
    }
  }
}

TEST_F(TriggerContactTest, PairsAreFoundAcrossAWorldMillionsOfCellsWide) {
  // Clusters at the far corners of a huge world: the grid's cell numbers no longer fit 32 bits.
  const glm::vec3 corners[] = {{-1e6f, 0, -1e6f}, {1e6f, 0, -1e6f}, {-1e6f, 0, 1e6f}, {1e6f, 0, 1e6f}};
  // In each corner, N and M are about 0.71 apart and overlap, while F is over 2.5 from both. At a
  // million, floats are 0.0625 apart, so the offsets of 0.5 and 3 are still exact.
  std::vector<ContactRecorder*> near;
  std::vector<ContactRecorder*> far;
  int index = 0;
  for (const glm::vec3& corner : corners) {
    near.push_back(Ball("N" + std::to_string(index), corner));
    near.push_back(Ball("M" + std::to_string(index), corner + glm::vec3(0.5f, 0, 0.5f)));
    far.push_back(Ball("F" + std::to_string(index), corner + glm::vec3(3.0f, 0, 0)));
    ++index;
  }
  StepPhysics();
  // N and M were pushed in turn, so a step of 2 visits each pair once.
  for (size_t i = 0; i < near.size(); i += 2) {
    EXPECT_THAT(near[i]->Others, ElementsAre(near[i + 1]->GetObject().GetComponent<engine::Collider>()));
    EXPECT_EQ(near[i + 1]->Others.size(), 1u);
  }
  // The lone balls show that nearness in a huge world is not mistaken for contact.
  for (ContactRecorder* alone : far) EXPECT_THAT(alone->Others, IsEmpty());
}

}  // namespace
}  // namespace siege::test
