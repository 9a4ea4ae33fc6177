/*
 * Checks how effects are shown, swept and reused, running against the real resource service that
 * SetUp puts on a "GameController" object. Tests ask ParticleService for an effect by name and
 * bundle, then let time pass through Seconds, which runs frames and updates TimerService, since
 * finished effects leave the service's list only as time is stepped. Raw object pointers are kept
 * across a sweep on purpose: a swept effect's object is switched off, not destroyed, and comparing
 * pointers shows whether the next request reuses it.
 */
#include "src/resources/ParticleService.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "src/base/TimerService.h"
#include "src/resources/CustomEffect.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/ParticleEffectPlayer.h"
#include "support/GameTest.h"

namespace siege::test {
namespace {

// Shows the shipped effects through the real resource service and pools.
class ParticleServiceTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    RegisterAssetTypes();
    engine::World::Create("GameController")->AddComponent<ResourcesService>();
  }
  // Fixed steps drive the timer service, as the root object does every physics step.
  void Seconds(float seconds) {
    // Adding 0.5 before the cut to int rounds to the nearest step, so a quotient that lands just
    // under a whole number loses no step: 1.6 s gives 80 steps, 2.2 s gives 110.
    const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      RunFrames(1, 0.02f);
      engine::Service<TimerService>().Update();
    }
  }
};

TEST_F(ParticleServiceTest, QualityTiersShowUpToTheDeviceLevel) {
  CustomEffect* effect = engine::Service<ParticleService>().ShowParticle("Effect_Change", "UiEffect");
  ASSERT_NE(effect, nullptr);
  engine::Object& object = *effect->EffectObject.Get();
  for (int level = 1; level <= 3; ++level) {
    CustomEffect::ApplyQuality(object, level);
    for (size_t tier = 0; tier < CustomEffect::partNames.size(); ++tier) {
      engine::Transform* child = object.GetTransform().Find(CustomEffect::partNames[tier]);
      ASSERT_NE(child, nullptr);
      // Tiers count from 0 and levels from 1, hence the + 1: level 2 shows tiers 0 and 1 and hides
      // those above.
      EXPECT_EQ(child->GetObject().ActiveSelf(), level >= static_cast<int>(tier) + 1) << "level " << level;
    }
  }
}

TEST_F(ParticleServiceTest, MissingEffectLogsNameAndBundleAndGivesNone) {
  engine::LogCapture logs;
  EXPECT_EQ(engine::Service<ParticleService>().ShowParticle("Effect_Nope", "UiEffect"), nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "ShowParticle 未找到特效 Effect_Nope UiEffect"));
  // The failed request must leave no entry behind in the list.
  EXPECT_TRUE(engine::Service<ParticleService>().Effects().empty());
}

TEST_F(ParticleServiceTest, FinishedEffectsGoBackToThePoolAtTheNextSweep) {
  ParticleService& service = engine::Service<ParticleService>();
  CustomEffect* burst = service.ShowParticle("Effect_Loss", "UiEffect");
  ASSERT_NE(burst, nullptr);
  // Taken now, because the effect's entry leaves the list at the sweep while the object lives on.
  engine::Object* object = burst->EffectObject.Get();
  Seconds(0.5f);
  EXPECT_EQ(service.Effects().size(), 1u);
  // Now 2.1 s in all since the burst was shown.
  Seconds(1.6f);
  EXPECT_TRUE(service.Effects().empty());
  EXPECT_FALSE(object->ActiveSelf());
  // The next request takes the same object out of the pool again.
  CustomEffect* again = service.ShowParticle("Effect_Loss", "UiEffect");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->EffectObject.Get(), object);
}

TEST_F(ParticleServiceTest, LoopingAndDeactivatedEffectsAreNeverSwept) {
  ParticleService& service = engine::Service<ParticleService>();
  service.ShowParticle("TouchEffect", "UiEffect", glm::vec3(0.0f), glm::vec3(0.0f), nullptr, true);
  CustomEffect* hidden = service.ShowParticle("Effect_Loss", "UiEffect");
  ASSERT_NE(hidden, nullptr);
  // Switched off from outside, not by the sweep, so its entry must stay although its running time
  // is long over.
  hidden->EffectObject.Get()->SetActive(false);
  // Longer than the 2.1 s after which an untouched Effect_Loss is already gone.
  Seconds(3.0f);
  EXPECT_EQ(service.Effects().size(), 2u);
}

// The battle's effect hook: a tower's side change or floor loss shows its effect there in the side's colour.
TEST_F(ParticleServiceTest, BattleEffectsShowWhereAskedInTheAskedColourEvenFromThePool) {
  struct Case {
    const char* name;
    const char* property;
    glm::vec3 at;
    glm::vec4 first;
    glm::vec4 second;
  };
  const Case cases[] = {{"Effect_Change", "_TintColor", {2, 1.5f, 3}, {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}},
                        {"Effect_Loss", "_MainColor", {-1, 0.8f, 6}, {0.2f, 0.8f, 0.3f, 1}, {0.9f, 0.8f, 0.1f, 1}}};
  ParticleEffectPlayer player;
  ParticleService& service = engine::Service<ParticleService>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Object* shown = nullptr;
    for (const glm::vec4& colour : {c.first, c.second}) {
      player.ShowEffect(c.name, "UiEffect", c.at, c.property, colour);
      // The newest showing is the last entry, so back() is the one just asked for.
      ASSERT_FALSE(service.Effects().empty());
      engine::Object* object = service.Effects().back().EffectObject.Get();
      ASSERT_NE(object, nullptr);
      EXPECT_NEAR(glm::distance(object->GetTransform().Position(), c.at), 0.0f, 1e-4f);
      std::vector<engine::Renderer*> renderers;
      object->GetComponentsInChildren<engine::Renderer>(renderers, true);
      ASSERT_FALSE(renderers.empty());
      for (engine::Renderer* renderer : renderers) {
        ASSERT_TRUE(renderer->HasPropertyBlock());
        // On the second pass the object still comes from the first showing, so this fails if the
        // old colour survives the pool.
        EXPECT_EQ(renderer->PropertyBlock().GetColor(c.property), colour);
      }
      if (shown) {
        EXPECT_EQ(object, shown) << "the second showing reuses the pooled copy";
      }
      shown = object;
      // Long enough for the effect to end and be swept; without it the second showing would find
      // no pooled copy to reuse.
      Seconds(2.2f);
      EXPECT_FALSE(object->ActiveSelf());
    }
  }
}

}  // namespace
}  // namespace siege::test
