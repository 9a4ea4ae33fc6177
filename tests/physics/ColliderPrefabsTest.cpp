/*
 * Builds prefabs from JSON component lists and checks the colliders on the instantiated copy. Good
 * fields must arrive unchanged and take part in physics, while bad ones must raise a DataError
 * that names the prefab and the field. Both tests go through Spawn, which relies on the collider
 * types registered in SetUp.
 */
#include "engine/core/DataError.h"
#include "engine/core/Prefab.h"
#include "engine/physics/ColliderPrefabs.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace siege::test {
namespace {

class ColliderPrefabsTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::ColliderPrefabs::Register();
  }
  // Validates the prefab before copying its template, so a bad field may be reported by any of the
  // three steps. The returned object is the copy, on layer 9, which is the layer the raycast below
  // asks for.
  static engine::Object* Spawn(const nlohmann::json& components) {
    engine::PrefabAsset prefab(nlohmann::json{{"name", "Thing"}, {"layer", 9}, {"components", components}},
                               "test.json:Thing");
    prefab.Validate();
    return engine::World::Instantiate(*prefab.Template());
  }
};

TEST_F(ColliderPrefabsTest, PrefabFieldsReachTheCopiedColliders) {
  engine::Object* thing = Spawn(nlohmann::json::parse(R"([
    {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 2]},
    {"type": "CapsuleCollider", "isTrigger": true, "center": [0, 0.5, 0.5], "radius": 0.2, "height": 1,
     "direction": 2},
    {"type": "SphereCollider", "radius": 3, "enabled": false}
  ])"));
  auto* box = thing->GetComponent<engine::BoxCollider>();
  auto* capsule = thing->GetComponent<engine::CapsuleCollider>();
  auto* sphere = thing->GetComponent<engine::SphereCollider>();
  ASSERT_TRUE(box && capsule && sphere);
  EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
  EXPECT_EQ(box->size, glm::vec3(2));
  EXPECT_FALSE(box->isTrigger);
  EXPECT_TRUE(capsule->isTrigger);
  EXPECT_EQ(capsule->center, glm::vec3(0, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(capsule->radius, 0.2f);
  EXPECT_FLOAT_EQ(capsule->height, 1.0f);
  EXPECT_EQ(capsule->direction, 2);
  EXPECT_FLOAT_EQ(sphere->radius, 3.0f);
  // The copy is live, except for the collider the prefab switched off.
  EXPECT_TRUE(box->IsRegistered());
  EXPECT_FALSE(sphere->Enabled());
  EXPECT_FALSE(sphere->IsRegistered());
  // The copy has three colliders and the sphere is switched off, which leaves two. A higher count
  // would mean the template's own colliders had been registered.
  EXPECT_EQ(engine::PhysicsSystem::Get().ColliderCount(), 2u) << "the template's colliders stay out";
  engine::RaycastHit hit;
  // The ray runs along z at height 1 and enters the box at z -1. The capsule lies along z with its
  // centre at height 0.5 and radius 0.2, so it reaches only 0.7 and the ray passes above it.
  ASSERT_TRUE(engine::Physics::Raycast(glm::vec3(0, 1, -10), glm::vec3(0, 0, 1), 100.0f, 1u << 9, hit));
  EXPECT_EQ(hit.collider, box);
}

// The expected field is the component type and the JSON key joined by a dot, and the file is the
// label Spawn gives the prefab. A capsule's direction must be a whole number, so 1.5 is refused as
// well as 3.
TEST_F(ColliderPrefabsTest, BadFieldsNameTheField) {
  struct Case {
    const char* components;
    const char* field;
  } cases[] = {
      {R"([{"type": "BoxCollider", "size": [1, 2]}])", "BoxCollider.size"},
      {R"([{"type": "BoxCollider", "center": "middle"}])", "BoxCollider.center"},
      {R"([{"type": "SphereCollider", "radius": "big"}])", "SphereCollider.radius"},
      {R"([{"type": "SphereCollider", "isTrigger": 1}])", "SphereCollider.isTrigger"},
      {R"([{"type": "CapsuleCollider", "direction": 3}])", "CapsuleCollider.direction"},
      {R"([{"type": "CapsuleCollider", "direction": 1.5}])", "CapsuleCollider.direction"},
  };
  for (const Case& c : cases) {
    try {
      Spawn(nlohmann::json::parse(c.components));
      ADD_FAILURE() << "accepted " << c.components;
    } catch (const engine::DataError& error) {
      EXPECT_EQ(error.Field(), c.field) << c.components;
      EXPECT_EQ(error.File(), "test.json:Thing") << c.components;
    }
  }
}

}  // namespace
}  // namespace siege::test
