/*
 * Runs a table of shape pairs through two routes that must agree: the direct Physics::Overlaps
 * query and the contact step with its bounds, grid and narrowphase. Each table row becomes its own
 * test. Helper functions fill a ShapeSpec for each shape, Build turns it into an object with a
 * collider, and the test compares both routes with the expected answer.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace siege::test {
namespace {

using engine::ShapeKind;

// Describes one shape before any object exists. Only the fields that fit the kind are used: size
// for boxes, radius for spheres and capsules, height and direction for capsules. Direction 0 is
// the x axis, 1 is y and 2 is z, and angles are in degrees.
struct ShapeSpec {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  glm::vec3 center{0.0f};
};

ShapeSpec Sphere(glm::vec3 position, float radius, glm::vec3 scale = glm::vec3(1)) {
  ShapeSpec s;
  s.kind = ShapeKind::Sphere;
  s.position = position;
  s.radius = radius;
  s.scale = scale;
  return s;
}

// Height includes the round caps. With height 3 and radius 0.5 the top is at 1.5, so a ball of
// radius 0.5 touches it from 1.9 (its bottom is at 1.4) but not from 2.1 (1.6).
ShapeSpec Capsule(glm::vec3 position, float radius, float height, int direction = 1, glm::vec3 euler = glm::vec3(0),
                  glm::vec3 scale = glm::vec3(1)) {
  ShapeSpec s;
  s.kind = ShapeKind::Capsule;
  s.position = position;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  s.euler = euler;
  s.scale = scale;
  return s;
}

// The soldier's trigger: centre (0, 0.5, 0.5), radius 0.2, height 1, turned to face `yaw`.
ShapeSpec Soldier(glm::vec3 position, float yaw) {
  ShapeSpec s = Capsule(position, 0.2f, 1.0f, 1, glm::vec3(0, yaw, 0));
  // The centre turns with the object, so yaw decides which side the capsule is on. Facing soldiers
  // at z 0 and 1.3 have capsules at 0.5 and 0.8, closer than the 0.4 their radii add up to. Back
  // to back at 0 and 0.5, the capsules sit at -0.5 and 1.0 and stay apart.
  s.center = glm::vec3(0, 0.5f, 0.5f);
  return s;
}

ShapeSpec Box(glm::vec3 position, glm::vec3 size, glm::vec3 euler = glm::vec3(0)) {
  ShapeSpec s;
  s.kind = ShapeKind::Box;
  s.position = position;
  s.size = size;
  s.euler = euler;
  return s;
}

// The name becomes part of the gtest name, so it must be unique and contain only letters, digits
// and underscores.
struct OverlapCase {
  const char* name;
  ShapeSpec a;
  ShapeSpec b;
  bool overlaps;
};

// Distance from the centre of a unit box to its upright edges, about 0.707. Turned by 45 degrees,
// the box reaches this far along x instead of 0.5.
const float HalfDiagonal = std::sqrt(0.5f);

// Many rows come in pairs just inside and just outside the limit, so a small error in the geometry
// flips one of them. Two unit boxes, one turned by 45 degrees, meet below 0.5 + 0.707 = 1.207,
// hence 1.15 and 1.25. The capsule end near the box corner is 0.15 away on each axis, 0.26 in all
// and under its radius of 0.3; moved to 1.2 in x and z it is 0.32 away. A shape without any size
// overlaps nothing, even inside a box.
const OverlapCase Cases[] = {
    {"SpheresJustTouchingRadii", Sphere({0, 0, 0}, 1), Sphere({1.9f, 0, 0}, 1), true},
    {"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.1f, 0, 0}, 1), false},
    {"SphereScaledByLargestAxis", Sphere({0, 0, 0}, 0.5f, {1, 3, 1}), Sphere({1.9f, 0, 0}, 0.5f), true},
    {"SphereBesideCapsuleBody", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0.9f, 0, 0}, 0.5f), true},
    {"SphereClearOfCapsuleBody", Capsule({0, 0, 0}, 0.5f, 3), Sphere({1.1f, 0, 0}, 0.5f), false},
    {"SphereOnCapsuleCap", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 1.9f, 0}, 0.5f), true},
    {"SphereAboveCapsuleCap", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 2.1f, 0}, 0.5f), false},
    {"CapsuleHeightFollowsScale", Capsule({0, 0, 0}, 0.5f, 2, 1, {0, 0, 0}, {1, 2, 1}), Sphere({0, 2.4f, 0}, 0.5f),
     true},
    {"CapsuleAlongZTurnedOntoX", Capsule({0, 0, 0}, 0.25f, 4, 2, {0, 90, 0}), Sphere({2.0f, 0, 0}, 0.3f), true},
    {"CapsuleAlongZTurnedAwayFromZ", Capsule({0, 0, 0}, 0.25f, 4, 2, {0, 90, 0}), Sphere({0, 0, 2.0f}, 0.3f), false},
    {"UprightCapsulesSideBySide", Capsule({0, 0, 0}, 0.2f, 1), Capsule({0.39f, 0, 0}, 0.2f, 1), true},
    {"UprightCapsulesApart", Capsule({0, 0, 0}, 0.2f, 1), Capsule({0.41f, 0, 0}, 0.2f, 1), false},
    {"UprightCapsulesStackedApart", Capsule({0, 0, 0}, 0.2f, 1), Capsule({0, 1.05f, 0}, 0.2f, 1), false},
    {"CrossedCapsulesClose", Capsule({0, 0, 0}, 0.2f, 3, 0), Capsule({0, 0, 0.35f}, 0.2f, 3), true},
    {"CrossedCapsulesApart", Capsule({0, 0, 0}, 0.2f, 3, 0), Capsule({0, 0, 0.45f}, 0.2f, 3), false},
    // Facing soldiers stand 1 apart but their capsules sit 0.5 ahead of them.
    {"SoldiersFacingEachOtherMeet", Soldier({0, 0, 0}, 0), Soldier({0, 0, 1.3f}, 180), true},
    {"SoldiersBackToBackDoNotMeet", Soldier({0, 0, 0}, 180), Soldier({0, 0, 0.5f}, 0), false},
    {"SphereNearTurnedBoxCorner", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), Sphere({HalfDiagonal + 0.15f, 0, 0}, 0.2f),
     true},
    {"SphereClearOfTurnedBoxCorner", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), Sphere({HalfDiagonal + 0.25f, 0, 0}, 0.2f),
     false},
    {"SphereCentreInsideBox", Box({0, 0, 0}, {4, 4, 4}), Sphere({1, 1, 1}, 0.1f), true},
    {"CapsuleLyingOnBoxTop", Box({0, 0, 0}, {2, 2, 2}), Capsule({0, 1.25f, 0}, 0.3f, 4, 0), true},
    {"CapsuleAboveBoxTop", Box({0, 0, 0}, {2, 2, 2}), Capsule({0, 1.35f, 0}, 0.3f, 4, 0), false},
    {"CapsuleEndNearBoxCorner", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.15f, 1.35f, 1.15f}, 0.3f, 1), true},
    {"CapsuleEndClearOfBoxCorner", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.2f, 1.35f, 1.2f}, 0.3f, 1), false},
    {"SlantedCapsulePassingBoxEdge", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.2f, 0, 1.2f}, 0.3f, 6, 0, {0, 45, 0}), true},
    {"SlantedCapsuleMissingBoxEdge", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.3f, 0, 1.3f}, 0.3f, 6, 0, {0, 45, 0}),
     false},
    {"CapsuleThroughBox", Box({0, 0, 0}, {1, 1, 1}), Capsule({0, 0, 0}, 0.1f, 10, 2), true},
    {"BoxesSharingSpace", Box({0, 0, 0}, {1, 1, 1}), Box({0.99f, 0, 0}, {1, 1, 1}), true},
    {"BoxesApart", Box({0, 0, 0}, {1, 1, 1}), Box({1.01f, 0, 0}, {1, 1, 1}), false},
    {"TurnedBoxCornerReachesBox", Box({0, 0, 0}, {1, 1, 1}), Box({1.15f, 0, 0}, {1, 1, 1}, {0, 45, 0}), true},
    {"TurnedBoxCornerShortOfBox", Box({0, 0, 0}, {1, 1, 1}), Box({1.25f, 0, 0}, {1, 1, 1}, {0, 45, 0}), false},
    {"DiamondsOnTheDiagonalApart", Box({0, 0, 0}, {1, 1, 1}, {0, 45, 0}), Box({1.2f, 0, 1.2f}, {1, 1, 1}, {0, 45, 0}),
     false},
    {"BoxInsideBox", Box({0, 0, 0}, {10, 10, 10}), Box({1, 2, 3}, {1, 1, 1}, {30, 20, 10}), true},
    {"ZeroSizeBoxHasNoArea", Box({0, 0, 0}, {10, 10, 10}), Box({0, 0, 0}, {0, 0, 0}), false},
    {"ZeroRadiusSphereHasNoArea", Box({0, 0, 0}, {10, 10, 10}), Sphere({0, 0, 0}, 0), false},
};

class OverlapTest : public GameTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
  // Position, rotation and scale go on the object, while size, radius and centre go on the
  // collider, so the test covers how the two combine.
  engine::Collider* Build(const std::string& name, const ShapeSpec& shape) {
    engine::Object* object = MakeObject(name, shape.position);
    object->GetTransform().SetLocalEulerAngles(shape.euler);
    object->GetTransform().SetLocalScale(shape.scale);
    engine::Collider* collider = nullptr;
    // Each kind must set the collider, because it is dereferenced right after the switch. A new
    // ShapeKind needs its own case here.
    switch (shape.kind) {
      case ShapeKind::Sphere: collider = AddSphere(object, shape.radius); break;
      case ShapeKind::Capsule: collider = AddCapsule(object, shape.radius, shape.height, shape.direction); break;
      case ShapeKind::Box: collider = AddBox(object, shape.size, true); break;
    }
    collider->center = shape.center;
    return collider;
  }
};

TEST_P(OverlapTest, ShapesOverlapExactlyWhenTheGeometrySaysSo) {
  const OverlapCase& c = GetParam();
  engine::Collider* a = Build("A", c.a);
  engine::Collider* b = Build("B", c.b);
  EXPECT_EQ(engine::Physics::Overlaps(*a, *b), c.overlaps);
  // The two shapes may be of different kinds, so the swapped order checks that the answer does not
  // depend on which comes first.
  EXPECT_EQ(engine::Physics::Overlaps(*b, *a), c.overlaps);
  // The contact step (bounds, grid, narrowphase) agrees with the direct test.
  auto* recorder = a->GetObject().AddComponent<ContactRecorder>();
  StepPhysics();
  // Only A carries a recorder, so one contact gives one entry. The system's own count has to be
  // one for the pair as well, not one for each side.
  EXPECT_EQ(recorder->Others.size(), c.overlaps ? 1u : 0u);
  EXPECT_EQ(engine::PhysicsSystem::Get().ContactCount(), c.overlaps ? 1u : 0u);
}

// Uses the name of the case instead of an index, so a failing test says which pair of shapes it is
// about.
INSTANTIATE_TEST_SUITE_P(ShapePairs, OverlapTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<OverlapCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace siege::test
