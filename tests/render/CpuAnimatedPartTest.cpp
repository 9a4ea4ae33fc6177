// The menu's showcase soldier and other parts drawn by the CPU animator: side
// tints through NoGpuColor, clip end events reaching the soldier, posing, and
// Billboard facing the main camera.
#include "battle/BattleFixture.h"
#include "engine/core/ServiceSet.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "src/battle/Billboard.h"
#include "src/battle/GPUAnimation.h"
#include "src/battle/NoGpuColor.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleModel.h"
#include "src/player/SkinServices.h"
#include "src/shell/ShowcaseRole.h"

#include <glm/gtc/epsilon.hpp>

#include <vector>

namespace siege::test {
namespace {

bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); }

// Holds one showcase soldier and its RoleAI; the tests put on the parts they need through Dress.
class CpuAnimatedPartTest : public BattleFixture {
protected:
  // A CPU-drawn soldier (as the showcase is made) wearing `model` in `slot`.
  RoleSkinEntity Dress(SkinType slot, const std::string& model) {
    RoleSkinEntity entity;
    // EXPECT, because gtest's fatal assertions cannot be used in a function that returns a value.
    EXPECT_TRUE(ShowcaseRole::CreatePart(slot, soldier, model, entity));
    entity.OBJ->GetTransform().SetParent(&soldier->GetTransform(), false);
    soldier->GetComponent<RoleAI>()->SetModel(slot, model);
    return entity;
  }
  void SetUp() override {
    BattleFixture::SetUp();
    soldier = ShowcaseRole::Create();
    role = soldier->GetComponent<RoleAI>();
  }
  void RunSeconds(float seconds) {
    // The cast cuts the fraction off and the extra frame makes up for it: 0.51 s is 30.6 steps,
    // cut to 30, so 31 frames run. The time run is thus not shorter than the time asked for.
    const int frames = static_cast<int>(seconds / Step) + 1;
    RunFrames(frames, Step);
  }

  static constexpr float Step = 1.0f / 60.0f;
  engine::Object* soldier = nullptr;
  RoleAI* role = nullptr;
};

// Tints one part for several sides in a row, as a pooled part would be, and reads both side
// colours back from its second material.
TEST_F(CpuAnimatedPartTest, TintsTheSecondMaterialInTheSideColoursAndRetintsOnReuse) {
  RoleSkinEntity clothes = Dress(SkinType::Clothes, "Clothes_Infantry");
  auto* tint = dynamic_cast<NoGpuColor*>(clothes.ColorRenderer);
  ASSERT_NE(tint, nullptr);
  auto* renderer = clothes.OBJ->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(tint->MyRenderer, renderer);
  ASSERT_EQ(renderer->sharedMaterials.size(), 2u);
  // Slot 0 holds the shared look, so its colour is noted to prove that tinting leaves it alone.
  const glm::vec4 baseColor = renderer->sharedMaterials[0]->GetColor("_Color");
  for (GroupType side : {GroupType::One, GroupType::Two, GroupType::Zero, GroupType::Six}) {
    SCOPED_TRACE(static_cast<int>(side));
    tint->SetColor(side);
    // Fetched anew on each pass, since SetColor may put another material in the slot.
    const auto& second = renderer->sharedMaterials[1];
    EXPECT_TRUE(Near(second->GetColor("_Color"), engine::Service<BattleServices>().GetGroupColor(side, 0)));
    EXPECT_TRUE(Near(second->GetColor("_DarkColor"), engine::Service<BattleServices>().GetGroupColor(side, 1)));
    EXPECT_TRUE(Near(renderer->sharedMaterials[0]->GetColor("_Color"), baseColor)) << "the shared material stays";
  }
  // Two parts never share their tinted material.
  RoleSkinEntity weapon = Dress(SkinType::Weapon, "Sword_Iron");
  // The clothes were last tinted for Six; if both parts used one material, this call would turn
  // them to Three.
  dynamic_cast<NoGpuColor*>(weapon.ColorRenderer)->SetColor(GroupType::Three);
  EXPECT_TRUE(Near(renderer->sharedMaterials[1]->GetColor("_DarkColor"),
                   engine::Service<BattleServices>().GetGroupColor(GroupType::Six, 1)));
}

TEST_F(CpuAnimatedPartTest, RendererWithOneMaterialKeepsItsLook) {
  RoleSkinEntity clothes = Dress(SkinType::Clothes, "Clothes_Infantry");
  auto* renderer = clothes.OBJ->GetComponent<engine::MeshRenderer>();
  // Takes away the slot that SetColor tints, so it must neither reach past the end nor fall back
  // on slot 0.
  renderer->sharedMaterials.resize(1);
  const glm::vec4 before = renderer->sharedMaterials[0]->GetColor("_Color");
  dynamic_cast<NoGpuColor*>(clothes.ColorRenderer)->SetColor(GroupType::Two);
  EXPECT_TRUE(Near(renderer->sharedMaterials[0]->GetColor("_Color"), before));
}

// Follows the whole chain: the attack clip ends, its event clears Attack and starts Die, and the
// end of Die deactivates the soldier.
TEST_F(CpuAnimatedPartTest, AttackEndEventTurnsTheSoldierToDeathAndDeathEndReturnsIt) {
  RoleSkinEntity clothes = Dress(SkinType::Clothes, "Clothes_Infantry");
  Dress(SkinType::Weapon, "Sword_Iron");
  auto* animator = clothes.OBJ->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  const engine::AnimatorClip* attack = animator->runtimeAnimatorController->Find("Attack");
  const engine::AnimatorClip* die = animator->runtimeAnimatorController->Find("Die");
  ASSERT_NE(attack, nullptr);
  ASSERT_NE(die, nullptr);
  // The events are matched by name, so clips and NoGpuColor have to agree on it or the soldier
  // would stay in its attack.
  EXPECT_EQ(attack->EndEvent, NoGpuColor::AttackOverEvent);
  EXPECT_EQ(die->EndEvent, NoGpuColor::DieOverEvent);

  const glm::quat facing = soldier->GetTransform().LocalRotation();
  role->PlayAttack();
  EXPECT_TRUE(role->Attack);
  EXPECT_EQ(animator->CurrentClip(), "Attack");
  RunSeconds(attack->Length * 0.5f);
  EXPECT_TRUE(role->Attack) << "the attack is still running half way";
  // The extra step carries the time past the clip's end, where the event fires.
  RunSeconds(attack->Length * 0.5f + Step);
  EXPECT_FALSE(role->Attack) << "the clothes part's end event reached the soldier";
  EXPECT_EQ(animator->CurrentClip(), "Die");
  EXPECT_NE(soldier->GetTransform().LocalRotation(), facing) << "the soldier turns as it falls";
  EXPECT_TRUE(soldier->ActiveSelf());
  RunSeconds(die->Length + Step);
  EXPECT_FALSE(soldier->ActiveSelf()) << "the death's end event sent the soldier back to the pool";
}

// Sends the events by hand to a weapon. If every part passed them on, a soldier in several parts
// would get each end more than once.
TEST_F(CpuAnimatedPartTest, EndEventsOfPartsOtherThanClothesLeaveTheSoldierAlone) {
  RoleSkinEntity weapon = Dress(SkinType::Weapon, "Sword_Iron");
  // Set so that a wrongly handled attack end would show as a change.
  role->Attack = true;
  auto* tint = dynamic_cast<NoGpuColor*>(weapon.ColorRenderer);
  tint->OnAnimationEvent(NoGpuColor::AttackOverEvent);
  tint->OnAnimationEvent(NoGpuColor::DieOverEvent);
  EXPECT_TRUE(role->Attack);
  EXPECT_TRUE(soldier->ActiveSelf());
}

TEST_F(CpuAnimatedPartTest, AnimatorPosesItsOwnCopyAndLeavesTheLibraryMeshAtRest) {
  RoleSkinEntity clothes = Dress(SkinType::Clothes, "Clothes_Infantry");
  const auto rest = engine::MeshLibrary::Instance().Get("Clothes_Infantry");
  // A copy of the values, since rest points at the library's own mesh and would change along with
  // it.
  const std::vector<engine::MeshVertex> restVertices = rest->vertices;
  auto* renderer = clothes.OBJ->GetComponent<engine::MeshRenderer>();
  role->PlayAttack();
  RunSeconds(0.3f);
  ASSERT_NE(renderer->mesh, rest);
  ASSERT_EQ(renderer->mesh->vertices.size(), restVertices.size());
  size_t moved = 0;
  for (size_t i = 0; i < restVertices.size(); ++i) {
    moved += glm::distance(renderer->mesh->vertices[i].position, restVertices[i].position) > 1e-3f ? 1 : 0;
    EXPECT_EQ(rest->vertices[i].position, restVertices[i].position);
  }
  EXPECT_GT(moved, 0u) << "the swing moves the arms";
}

// The showcase must be built from CPU-animated parts, without GPUAnimation or RoleModel, and wear
// one part for each checked slot that has a skin in use.
TEST_F(CpuAnimatedPartTest, ShowcaseSoldierWearsAnimatorPartsAndIdles) {
  engine::Object* showcase = engine::Service<SkinServices>().RoleOBJ();
  ASSERT_NE(showcase, nullptr);
  EXPECT_EQ(engine::Service<SkinServices>().RoleOBJ(), showcase) << "made once";
  EXPECT_EQ(showcase->GetComponentInChildren<GPUAnimation>(true), nullptr);
  EXPECT_EQ(showcase->GetComponent<RoleModel>(), nullptr);
  std::vector<NoGpuColor*> parts;
  showcase->GetComponentsInChildren<NoGpuColor>(parts);
  // An empty list would let the loop below pass without a check.
  ASSERT_FALSE(parts.empty());
  std::vector<SkinType> slots;
  for (NoGpuColor* part : parts) {
    slots.push_back(part->nowSkinType);
    EXPECT_EQ(part->nowRoleAI, showcase->GetComponent<RoleAI>());
    auto* animator = part->GetObject().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentClip(), "Idle");
  }
  for (SkinType slot : {SkinType::Clothes, SkinType::Weapon, SkinType::Shield}) {
    // No skin in use for this slot means no part to look for.
    if (engine::Service<SkinServices>().UseRoleSkin[slot].empty()) continue;
    EXPECT_EQ(std::count(slots.begin(), slots.end(), slot), 1) << static_cast<int>(slot);
  }
}

TEST_F(CpuAnimatedPartTest, ShowcaseChangesClothesWithoutKeepingTheOldOnes) {
  engine::Object* showcase = engine::Service<SkinServices>().RoleOBJ();
  ASSERT_NE(showcase, nullptr);
  const auto& clothes = engine::Service<SkinServices>().GetSkinConfig(SkinType::Clothes);
  ASSERT_GE(clothes.size(), 2u);
  bool toDefault = false;
  engine::Service<SkinServices>().SetUseSkin(SkinType::Clothes, clothes[1]->Id, toDefault);
  std::vector<NoGpuColor*> parts;
  showcase->GetComponentsInChildren<NoGpuColor>(parts);
  int worn = 0;
  for (NoGpuColor* part : parts) {
    if (part->nowSkinType != SkinType::Clothes) continue;
    ++worn;
    // The part's object is named after its model, which tells the new clothes from the old.
    EXPECT_EQ(part->GetObject().name, clothes[1]->ModelID);
  }
  // Two would mean the old clothes were still attached, none that the new ones were not.
  EXPECT_EQ(worn, 1);
}

struct FacingCase {
  const char* name;
  glm::vec3 angles;
};

class BillboardTest : public GameTest {};

TEST_F(BillboardTest, FacesTheWayTheMainCameraLooksAfterItMoves) {
  engine::Object* eye = engine::World::Create("Main Camera");
  eye->tag = "MainCamera";
  eye->AddComponent<engine::Camera>();
  engine::Object* sign = engine::World::Create("Sign");
  sign->GetTransform().SetPosition({2.0f, 1.0f, 5.0f});
  sign->AddComponent<Billboard>();
  const FacingCase cases[] = {
      {"menu view", {30.0f, 0.0f, 0.0f}},
      {"straight down on the map", {90.0f, 0.0f, 0.0f}},
      {"turned and tilted", {15.0f, 120.0f, 0.0f}},
      {"looking back", {-10.0f, 200.0f, 0.0f}},
  };
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    eye->GetTransform().SetEulerAngles(c.angles);
    // The position changes too, x being 1.2 for a turn of 120 degrees, so the sign has to follow
    // the camera's direction and not its place.
    eye->GetTransform().SetPosition(glm::vec3(c.angles.y * 0.01f, 9.0f, -8.0f));
    RunFrames(1);
    // The sign takes the camera's own direction instead of pointing at it, so both forwards are
    // equal and their dot product is 1.
    const glm::vec3 want = eye->GetTransform().Forward();
    const glm::vec3 got = sign->GetTransform().Forward();
    EXPECT_NEAR(glm::dot(want, got), 1.0f, 1e-4f);
    // A roll about the forward axis leaves Forward unchanged, so it takes Up to reveal it.
    EXPECT_NEAR(glm::dot(eye->GetTransform().Up(), sign->GetTransform().Up()), 1.0f, 1e-3f) << "no roll";
  }
}

TEST_F(BillboardTest, WithoutACameraTheObjectKeepsItsTurn) {
  engine::Object* sign = engine::World::Create("Sign");
  sign->GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  auto* billboard = sign->AddComponent<Billboard>();
  const glm::quat before = sign->GetTransform().Rotation();
  RunFrames(2);
  EXPECT_FALSE(billboard->Face());
  // Compared exactly, so even a tiny turn made without a camera would fail.
  EXPECT_EQ(sign->GetTransform().Rotation(), before);
}

}  // namespace
}  // namespace siege::test
