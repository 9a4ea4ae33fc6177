/*
 * Plays clips on a part whose pose is chosen by a time value, and reads that time back from the
 * renderer's property block. SetUp builds a small clip table for two arms sets at 30 frames a
 * second, so a frame number divided by 30 is a time in seconds. Most checks call Play, advance the
 * world with RunFrames and compare the time, the callbacks and the running state.
 */
#include "src/battle/GPUAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Palette.h"
#include "support/GameTest.h"

#include <memory>

namespace siege::test {
namespace {

// Exact in binary, so eight frames add up to exactly one second.
constexpr float Step = 0.125f;

class GPUAnimationTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The tuning is static and would carry over from an earlier test.
    GPUAnimation::SetTuning({});
    config = std::make_shared<GPUAnimaConfig>();
    config->GlobalParam = {2.0f, -2.0f, 120, 30.0f, nullptr, nullptr, nullptr};
    // Each clip has a name, a loop flag and its first and last frame: Attack runs over 10 to 40,
    // which is 30 frames or one second.
    GPUAnimaArmsInfoConfig infantry{GPUAnimaArmsType::DAOBIN,
                                    {{"Idle", true, {0, 30}}, {"Attack", false, {10, 40}}, {"Move", true, {40, 52}}}};
    // Attack exists here too, with other frames, so a lookup has to respect the arms set.
    GPUAnimaArmsInfoConfig pikemen{GPUAnimaArmsType::QIANGBIN, {{"Attack", false, {60, 75}}}};
    config->ArmsClipInfos = {infantry, pikemen};
    material = std::make_shared<engine::Material>("LitVat", "Soldier");
    engine::Object* part = engine::World::Create("Clothes_Infantry");
    renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::MeshLibrary::Instance().Get("Clothes_Infantry");
    renderer->SetSharedMaterial(material);
    animation = part->AddComponent<GPUAnimation>();
    animation->Config = config;
    // Config has to be set first, as Init writes its parameters into the material.
    animation->Init();
  }

  float RendererTime() const {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    return block.GetFloat("_vatTime");
  }

  std::shared_ptr<GPUAnimaConfig> config;
  std::shared_ptr<engine::Material> material;
  engine::MeshRenderer* renderer = nullptr;
  GPUAnimation* animation = nullptr;
};

TEST_F(GPUAnimationTest, InitWritesTheBakingParametersIntoTheSharedMaterials) {
  EXPECT_FLOAT_EQ(material->GetFloat("_posMax"), 2.0f);
  EXPECT_FLOAT_EQ(material->GetFloat("_posMin"), -2.0f);
  EXPECT_EQ(material->GetInt("_numOfFrames"), 120);
  EXPECT_FLOAT_EQ(material->GetFloat("_speed"), 30.0f);
}

TEST_F(GPUAnimationTest, ClipOfFramesTenToFortyRunsFromAThirdToOnePointTwoFourEightInOneSecond) {
  int completions = 0;
  animation->Play("Attack", [&] { ++completions; });
  EXPECT_NEAR(RendererTime(), 10.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(animation->Timer().y, 1.0f, 1e-5f);

  RunFrames(4, Step);
  // Half a second in, the time is half way between 0.3333 and 1.2483, about 0.7908. The end lies
  // 0.085 before frame 40's time of 1.3333.
  EXPECT_NEAR(RendererTime(), 10.0f / 30.0f + (1.248333f - 10.0f / 30.0f) * 0.5f, 1e-4f);
  EXPECT_TRUE(animation->OnPlay());
  EXPECT_EQ(completions, 0);

  RunFrames(4, Step);
  EXPECT_NEAR(RendererTime(), 40.0f / 30.0f - 0.085f, 1e-4f);
  EXPECT_FALSE(animation->OnPlay());
  EXPECT_EQ(completions, 1);

  // A finished clip holds its last time and does not call back again.
  RunFrames(4, Step);
  EXPECT_NEAR(RendererTime(), 1.248333f, 1e-4f);
  EXPECT_EQ(completions, 1);
}

TEST_F(GPUAnimationTest, MissingClipLogsItsNameAndTheRunningClipGoesOn) {
  animation->Play("Idle");
  RunFrames(2, Step);
  const float before = RendererTime();
  engine::LogCapture logs;
  struct Case {
    GPUAnimaArmsType arms;
    const char* name;
  };
  // Unknown names, and names that only another arms set holds.
  for (const Case& c : {Case{GPUAnimaArmsType::DAOBIN, "Die"}, Case{GPUAnimaArmsType::QIBING, "Idle"}}) {
    // No clips are listed for QIBING, so even Idle is missing there, while Die is missing from
    // DAOBIN.
    animation->CurArmsType = c.arms;
    animation->Play(c.name);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, std::string(c.name) + " is null!!")) << c.name;
  }
  // Back to the set that holds the running clip before time goes on.
  animation->CurArmsType = GPUAnimaArmsType::DAOBIN;
  EXPECT_EQ(animation->AniName(), "Idle");
  EXPECT_TRUE(animation->OnPlay());
  RunFrames(1, Step);
  EXPECT_GT(RendererTime(), before);
}

TEST_F(GPUAnimationTest, LoopingClipCallsBackAtTheEndOfEveryLoop) {
  int completions = 0;
  animation->Play("Idle", [&] { ++completions; });  // 30 frames: one second per loop
  // 28 steps of 0.125 s are 3.5 s: three loops ended and a fourth half done.
  RunFrames(8 * 3 + 4, Step);
  EXPECT_EQ(completions, 3);
  EXPECT_TRUE(animation->OnPlay());
  // Half way through the fourth loop the time is back in the first half of the clip.
  EXPECT_LT(RendererTime(), 0.5f);
}

TEST_F(GPUAnimationTest, CompletionCallbackCanStartTheNextClip) {
  animation->Play("Attack", [&] { animation->Play("Move"); });
  RunFrames(8, Step);
  EXPECT_EQ(animation->AniName(), "Move");
  EXPECT_TRUE(animation->OnPlay());
  EXPECT_TRUE(animation->IsLoop());
  // 40 / 30 is Move's first frame: the clip started in the callback begins at its start, and the
  // finished Attack does not overwrite it.
  EXPECT_NEAR(RendererTime(), 40.0f / 30.0f, 1e-4f);
}

TEST_F(GPUAnimationTest, ReusedPartTakesTheNewSideColoursAtTheNextTint) {
  animation->SetMaterialColor(engine::Palette::SideMain(1));
  animation->SetDarkMaterialColor(engine::Palette::SideDark(1));
  // Tints again without clearing, as happens to a reused part; the later colours have to replace
  // the earlier ones.
  animation->SetMaterialColor(engine::Palette::SideMain(3));
  animation->SetDarkMaterialColor(engine::Palette::SideDark(3));
  engine::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Color"), engine::Palette::SideMain(3));
  EXPECT_EQ(block.GetColor("_DarkColor"), engine::Palette::SideDark(3));
  // The shared material stays untouched: every soldier of every side shares it.
  EXPECT_FALSE(material->HasProperty("_Color"));
}

}  // namespace
}  // namespace siege::test
