/*
 * Casts rays at boxes, spheres and capsules placed in the engine world and compares the collider,
 * distance, point and normal with values worked out by hand. Objects are built with the shared
 * helpers and queried straight away: no test here runs a physics step, so a ray has to see a move,
 * a changed field, a disabled collider or a pending destroy at once. One fixture sets up a row of
 * boxes for the questions of order, mask and length; the other starts without colliders of its
 * own, and its tests build the shapes they need.
 */
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "physics/PhysicsTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace siege::test {
namespace {

using engine::Physics;
using engine::RaycastHit;

class RaycastTest : public GameTest {};

// Three boxes in a row on the x axis, on layers 1, 2 and 3.
class RaycastRowTest : public GameTest {
protected:
  // The base SetUp runs first, before objects are created. The unit boxes then sit at x = 5, 10
  // and 15, so their near faces seen from the origin are at 4.5, 9.5 and 14.5.
  void SetUp() override {
    GameTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      engine::Object* object = MakeObject("Box" + std::to_string(i), glm::vec3(5.0f * (i + 1), 0, 0), i + 1);
      boxes[i] = AddBox(object, glm::vec3(1.0f));
    }
  }
  engine::BoxCollider* boxes[3] = {};
};

TEST_F(RaycastRowTest, HitsTheNearestOfSeveral) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, boxes[0]);
  // The first box is centred at 5 with half size 0.5, so its face is at 4.5; the normal points
  // back against the ray.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

  // From the far side the same row answers with the other end.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(30, 0, 0), glm::vec3(-1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, boxes[2]);
  // The last box ends at 15.5, and 30 - 15.5 = 14.5.
  EXPECT_NEAR(hit.distance, 14.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);
}

TEST_F(RaycastRowTest, SkipsLayersOutsideTheMask) {
  RaycastHit hit;
  // Bit n of the mask stands for layer n. Box0 is on layer 1, whose bit is missing, so the ray
  // passes through it to Box1.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, (1u << 2) | (1u << 3), hit));
  EXPECT_EQ(hit.collider, boxes[1]);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, 1u << 3, hit));
  EXPECT_EQ(hit.collider, boxes[2]);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, 1u << 4));
}

TEST_F(RaycastRowTest, StopsAtMaxDistance) {
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 4.4f));
  // The limit is inclusive: a face exactly at the maximum distance still counts as hit.
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 4.5f));
  // The length is in world units whatever the direction's length.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(10, 0, 0), 4.4f));
}

TEST_F(RaycastRowTest, MissesDisabledInactiveAndDestroyedColliders) {
  RaycastHit hit;
  // The boxes are taken away one at a time from the front, each in a different way, so each cast
  // must reach the next one in the row.
  boxes[0]->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, boxes[1]);

  boxes[1]->GetObject().SetActive(false);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, boxes[2]);

  // A destroy takes effect at the end of the frame, but the object is gone for rays at once.
  engine::World::Destroy(&boxes[2]->GetObject());
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f));

  // Disabling and deactivating can be undone and the nearest box answers again, while the
  // destroyed Box2 stays gone.
  boxes[0]->SetEnabled(true);
  boxes[1]->GetObject().SetActive(true);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, boxes[0]);
}

TEST_F(RaycastRowTest, RaycastAllListsEveryHitNearestFirst) {
  // From x = 30 the far faces lie at distances 14.5, 19.5 and 24.5, which is the reverse of the
  // order of creation.
  auto hits = Physics::RaycastAll(glm::vec3(30, 0, 0), glm::vec3(-1, 0, 0), 100.0f, Physics::AllLayers);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, boxes[2]);
  EXPECT_EQ(hits[1].collider, boxes[1]);
  EXPECT_EQ(hits[2].collider, boxes[0]);
  // The mask leaves just Box0, at distance 24.5, so a length of 20 ends before it: RaycastAll
  // obeys both limits together.
  EXPECT_EQ(Physics::RaycastAll(glm::vec3(30, 0, 0), glm::vec3(-1, 0, 0), 20.0f, 1u << 1).size(), 0u);
}

TEST_F(RaycastRowTest, DegenerateRaysHitNothing) {
  // Comparisons with NaN are false, so a plain "less than zero" test would let a NaN length
  // through; it has to be turned down in some other way.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float maxDistance;
  } cases[] = {
      {"zero direction", glm::vec3(0), glm::vec3(0), 100.0f},
      {"negative length", glm::vec3(0), glm::vec3(1, 0, 0), -1.0f},
      {"NaN length", glm::vec3(0), glm::vec3(1, 0, 0), nan},
      {"NaN origin", glm::vec3(nan, 0, 0), glm::vec3(1, 0, 0), 100.0f},
      {"NaN direction", glm::vec3(0), glm::vec3(1, nan, 0), 100.0f},
      {"infinite direction", glm::vec3(0), glm::vec3(std::numeric_limits<float>::infinity(), 0, 0), 100.0f},
  };
  // Except for the zero direction, the broken rays would be aimed along the row if their bad value
  // were ignored, so an empty answer shows that the input was refused.
  for (const Case& c : cases) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, c.maxDistance, Physics::AllLayers, hit)) << c.what;
    EXPECT_TRUE(Physics::RaycastAll(c.origin, c.direction, c.maxDistance).empty()) << c.what;
  }
  // An infinite length is valid, unlike an infinite direction, which cannot be normalized.
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), Physics::Infinity)) << "an endless ray is fine";
}

TEST_F(RaycastTest, RotatedAndScaledBoxIsHitOnItsWorldFaces) {
  // The parent turns the box a quarter about Y, the box's own scale stretches its local x.
  engine::Object* parent = MakeObject("Parent", glm::vec3(10, 0, 0));
  parent->GetTransform().SetLocalEulerAngles(glm::vec3(0, 90, 0));
  engine::Object* child = engine::World::Create("Box");
  // With false the child keeps its local pose, so it takes over the parent's position and turn and
  // ends up centred at x = 10.
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  child->GetTransform().SetLocalScale(glm::vec3(1.5f, 1, 1));
  engine::BoxCollider* box = AddBox(child, glm::vec3(2, 1, 6));

  // Local z (half 3) now runs along world x; local x (half 1 * 1.5) along world z.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.collider, box);
  // The centre is at 10 and the half extent along world x is 3, so the face is at 7.
  EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(10, 0, -10), glm::vec3(0, 0, 1), 100.0f, Physics::AllLayers, hit));
  // The stretched half extent along world z is 1.5, and the ray starts 10 away: 10 - 1.5 = 8.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  // Just beyond the stretched side along z the ray passes by.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 0, 1.6f), glm::vec3(1, 0, 0), 100.0f));
  // The side lies at z = 1.5, so 1.6 misses and 1.4 hits.
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0, 0, 1.4f), glm::vec3(1, 0, 0), 100.0f));
}

TEST_F(RaycastTest, BoxTurnedFortyFiveDegreesIsHitOnTheSlantedFace) {
  engine::Object* object = MakeObject("Diamond", glm::vec3(0));
  object->GetTransform().SetLocalEulerAngles(glm::vec3(0, 45, 0));
  AddBox(object, glm::vec3(1));
  RaycastHit hit;
  // The ray runs at z = 0.1 to stay off the vertical edge at z = 0, where two faces meet and
  // either normal would do. The slanted face satisfies -x + z = 0.7071, which puts the hit at x =
  // -0.6071.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-5, 0, 0.1f), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  const float halfDiagonal = std::sqrt(0.5f);
  EXPECT_NEAR(hit.point.x, -halfDiagonal + 0.1f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -halfDiagonal, 1e-4f);
  EXPECT_NEAR(hit.normal.z, halfDiagonal, 1e-4f);
}

TEST_F(RaycastTest, SpheresAndCapsulesAreHitOnTheirSurface) {
  engine::Object* ball = MakeObject("Ball", glm::vec3(0, 0, 10));
  AddSphere(ball, 2.0f);
  ball->GetTransform().SetLocalScale(glm::vec3(1, 1.5f, 1));  // the largest scale sets the radius: 3
  engine::Object* pill = MakeObject("Pill", glm::vec3(10, 0, 0));
  // Radius 0.5 and height 4 place the cap centres at y = 1.5 and -1.5, with the cylinder between
  // them and the tips at 2 and -2.
  engine::CapsuleCollider* capsule = AddCapsule(pill, 0.5f, 4.0f);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), 100.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  // The side view at y = 1.9 passes 0.4 above the cap's centre, where the half chord is sqrt(0.25
  // - 0.16) = 0.3, giving 10 - 0.3 = 9.7. At y = 1.2 the ray still meets the cylinder, at 10 - 0.5
  // = 9.5.
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    bool hits;
    float distance;
  } cases[] = {
      {"side of the cylinder", glm::vec3(0, 1.2f, 0), glm::vec3(1, 0, 0), true, 9.5f},
      {"top cap from above", glm::vec3(10, 10, 0), glm::vec3(0, -1, 0), true, 8.0f},
      {"cap seen from the side", glm::vec3(0, 1.9f, 0), glm::vec3(1, 0, 0), true, 10.0f - std::sqrt(0.25f - 0.16f)},
      {"above the cap", glm::vec3(0, 2.6f, 0), glm::vec3(1, 0, 0), false, 0.0f},
      {"passing beside", glm::vec3(0, 0, 0.6f), glm::vec3(1, 0, 0), false, 0.0f},
  };
  for (const Case& c : cases) {
    // This asks the capsule itself, without a layer mask and without the ball taking part.
    bool hits = capsule->Raycast(c.origin, c.direction, 100.0f, hit);
    ASSERT_EQ(hits, c.hits) << c.what;
    if (hits) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
      EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f) << c.what;
    }
  }
}

TEST_F(RaycastTest, RayStartingInsideAColliderSeesPastIt) {
  // A ray cast from a tower's own position must find what lies beyond, not the tower itself.
  engine::Object* source = MakeObject("Source", glm::vec3(0));
  engine::Object* target = MakeObject("Target", glm::vec3(10, 0, 0));
  engine::Object* shell = MakeObject("Shell", glm::vec3(0));
  engine::Object* pill = MakeObject("Pill", glm::vec3(0));
  // Size 2 centred at y = 1 spans y from 0 to 2, which puts the origin exactly on the bottom face.
  AddBox(source, glm::vec3(2))->center = glm::vec3(0, 1, 0);
  engine::BoxCollider* targetBox = AddBox(target, glm::vec3(2));
  targetBox->center = glm::vec3(0, 1, 0);
  AddSphere(shell, 3.0f);
  AddCapsule(pill, 0.5f, 3.0f, 0);

  // The origin sits on the source's bottom face and inside the sphere and capsule; a ray that
  // climbs out through that face must not count the face as an entry at distance 0.
  for (const glm::vec3& direction : {glm::vec3(1, 0, 0), glm::vec3(6, 0.1f, 0), glm::vec3(1, 0.05f, 0.01f)}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), direction, 10.0f, Physics::AllLayers, hit)) << direction.y;
    EXPECT_EQ(hit.collider, targetBox) << direction.y;
    // The target's near face is at x = 9, and a slanted ray travels 9 / x of its unit direction to
    // get there. The direction (6, 0.1, 0) has risen to y = 0.15 by then, still within the box's 0
    // to 2.
    EXPECT_NEAR(hit.distance, 9.0f / glm::normalize(direction).x, 1e-3f) << direction.y;
  }
  // Short of the target nothing at all is in the way.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(6, 0.1f, 0), 6.0f));
}

TEST_F(RaycastTest, ShapeFollowsMovesAndFieldChanges) {
  engine::Object* object = MakeObject("Box", glm::vec3(5, 0, 0));
  engine::BoxCollider* box = AddBox(object, glm::vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

  // No step runs between the change and the next cast, so a shape remembered from the first cast
  // would give the old 4.5 here.
  object->GetTransform().SetPosition(glm::vec3(8, 0, 0));
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  box->size = glm::vec3(3, 1, 1);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  // The centre is at 8 and the half size is now 1.5: 8 - 1.5 = 6.5. Moving the collider's centre
  // by 1 below adds 1 to that.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);

  box->center = glm::vec3(1, 0, 0);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, Physics::AllLayers, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  // A box whose size was set to zero (a parked line) has no area left to hit.
  box->size = glm::vec3(0);
  // The ray still runs straight through the box's centre, so it is the zero size that makes it
  // miss.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f));
}

TEST_F(RaycastTest, LayerNamesBuildMasks) {
  Physics::SetLayerName(9, "Build");
  Physics::SetLayerName(10, "Floor");
  Physics::SetLayerName(11, "Line");
  EXPECT_EQ(engine::LayerMask::NameToLayer("Floor"), 10);
  EXPECT_EQ(engine::LayerMask::NameToLayer("Default"), 0);
  // An unknown name gives -1, which must not be used as a shift count.
  EXPECT_EQ(engine::LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(engine::LayerMask::LayerToName(11), "Line");
  EXPECT_EQ(engine::LayerMask::GetMask("Floor"), 1u << 10);
  EXPECT_EQ(engine::LayerMask::GetMask("Build", "Line"), (1u << 9) | (1u << 11));

  engine::LogCapture capture;
  // The unknown name adds no bit and logs one warning, while the known name still counts.
  EXPECT_EQ(engine::LayerMask::GetMask("Floor", "Nowhere"), 1u << 10);
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);

  // Layers run from 0 to 31, one for each bit of the mask.
  EXPECT_THROW(Physics::SetLayerName(32, "Bad"), std::out_of_range);
  EXPECT_THROW(engine::LayerMask::LayerToName(-1), std::out_of_range);

  // A floor on the named layer is found through the mask.
  engine::Object* floor = MakeObject("Floor", glm::vec3(0), 10);
  AddBox(floor, glm::vec3(50, 0.2f, 50));
  // The tower stands between the ray's start and the floor, so the floor can be found just because
  // the mask leaves out layer 9.
  MakeObject("Tower", glm::vec3(0, 1, 0), 9)->AddComponent<engine::BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast(glm::vec3(0, 20, 0), glm::vec3(0, -1, 0), 100.0f, engine::LayerMask::GetMask("Floor"), hit));
  EXPECT_EQ(&hit.collider->GetObject(), floor);
  // The floor is 0.2 thick and centred at 0, so its top is at 0.1.
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
}

}  // namespace
}  // namespace siege::test
