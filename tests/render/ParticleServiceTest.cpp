#include "src/resources/ParticleService.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/resources/CustomEffect.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/shell/TimerService.h"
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
    const int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      RunFrames(1, 0.02f);
      TimerService::Instance().Update();
    }
  }
};

TEST_F(ParticleServiceTest, QualityTiersShowUpToTheDeviceLevel) {
  CustomEffect* effect = ParticleService::Instance().ShowParticle("Effect_Change", "UiEffect");
  ASSERT_NE(effect, nullptr);
  engine::Object& object = *effect->EffectObject.Get();
  for (int level = 1; level <= 3; ++level) {
    CustomEffect::ApplyQuality(object, level);
    for (size_t tier = 0; tier < CustomEffect::partNames.size(); ++tier) {
      engine::Transform* child = object.GetTransform().Find(CustomEffect::partNames[tier]);
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(child->GetObject().ActiveSelf(), level >= static_cast<int>(tier) + 1) << "level " << level;
    }
  }
}

TEST_F(ParticleServiceTest, MissingEffectLogsNameAndBundleAndGivesNone) {
  engine::LogCapture logs;
  EXPECT_EQ(ParticleService::Instance().ShowParticle("Effect_Nope", "UiEffect"), nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "ShowParticle 未找到特效 Effect_Nope UiEffect"));
  EXPECT_TRUE(ParticleService::Instance().Effects().empty());
}

TEST_F(ParticleServiceTest, FinishedEffectsGoBackToThePoolAtTheNextSweep) {
  ParticleService& service = ParticleService::Instance();
  CustomEffect* burst = service.ShowParticle("Effect_Loss", "UiEffect");
  ASSERT_NE(burst, nullptr);
  engine::Object* object = burst->EffectObject.Get();
  Seconds(0.5f);
  EXPECT_EQ(service.Effects().size(), 1u);
  Seconds(1.6f);
  EXPECT_TRUE(service.Effects().empty());
  EXPECT_FALSE(object->ActiveSelf());
  // The next request takes the same object out of the pool again.
  CustomEffect* again = service.ShowParticle("Effect_Loss", "UiEffect");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->EffectObject.Get(), object);
}

TEST_F(ParticleServiceTest, LoopingAndDeactivatedEffectsAreNeverSwept) {
  ParticleService& service = ParticleService::Instance();
  service.ShowParticle("TouchEffect", "UiEffect", glm::vec3(0.0f), glm::vec3(0.0f), nullptr, true);
  CustomEffect* hidden = service.ShowParticle("Effect_Loss", "UiEffect");
  ASSERT_NE(hidden, nullptr);
  hidden->EffectObject.Get()->SetActive(false);
  Seconds(3.0f);
  EXPECT_EQ(service.Effects().size(), 2u);
}

}  // namespace
}  // namespace siege::test
