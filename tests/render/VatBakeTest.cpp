/*
 * Bakes the soldier rig's clips into textures and compares the decoded bone transforms with the
 * pose the rig computes directly for the same moment. The shipped animation config is then held to
 * the same layout, clip names and frame count, and the mesh library to whole triangles and valid
 * bone numbers.
 */
#include "engine/core/AssetBundle.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SoldierMeshes.h"
#include "engine/render/TileMeshes.h"
#include "engine/render/VatBaker.h"
#include "src/battle/GPUAnimationTypes.h"
#include "src/shell/AssetTypes.h"
#include "support/GameTest.h"

#include <set>

namespace siege::test {
namespace {

class VatBakeTest : public GameTest {};

TEST_F(VatBakeTest, BakedTexturesGiveBackTheRigPoseOfEveryClip) {
  const auto baked = engine::VatBaker::Bake(engine::VatBaker::Layout());
  // 16-bit channels over a range of about a metre: well under a millimetre off.
  const float tolerance = (baked.positionMax - baked.positionMin) / 20000.0f + 1e-4f;
  for (const auto& set : baked.sets) {
    for (const auto& clip : set.clips) {
      // Integer division picks the middle frame: a clip over frames 10 to 15 is tested at 10, 12
      // and 15, giving phases 0, 0.4 and 1. The phase needs last above first, or it divides by
      // zero.
      for (int frame : {clip.first, (clip.first + clip.last) / 2, clip.last}) {
        const float phase = static_cast<float>(frame - clip.first) / static_cast<float>(clip.last - clip.first);
        const auto pose = engine::SoldierRig::Evaluate(set.arms, clip.name, phase);
        for (int bone = 0; bone < engine::SoldierRig::BoneCount; ++bone) {
          const auto decoded = engine::VatBaker::Decode(baked, bone, frame);
          // The probe lies off the bone's origin on all three axes, because at the origin a wrong
          // rotation would go unnoticed.
          const glm::vec3 probe(0.05f, 0.3f, 0.02f);
          const glm::vec3 expected =
              pose[static_cast<size_t>(bone)].rotation * probe + pose[static_cast<size_t>(bone)].translation;
          const glm::vec3 actual = decoded.rotation * probe + decoded.translation;
          // Rotation and translation errors add up in the probe, hence the factor: for a range of
          // 1 the tolerance is 0.00015, so 0.0006 is allowed.
          EXPECT_LT(glm::distance(expected, actual), tolerance * 4.0f)
              << clip.name << " frame " << frame << " bone " << bone;
        }
      }
    }
  }
}

TEST_F(VatBakeTest, ShippedConfigHoldsEveryClipOfEveryArmsSetAndItsTextures) {
  RegisterAssetTypes();
  auto bundle = engine::AssetBundle::Load(SIEGELINE_SOURCE_DATA_DIR, "RoleGPUAnima");
  auto config = std::dynamic_pointer_cast<GPUAnimaConfig>(bundle->Find("SoldierGPUAnimaConfig"));
  ASSERT_NE(config, nullptr);
  ASSERT_EQ(config->ArmsClipInfos.size(), 3u);
  for (size_t arms = 0; arms < 3; ++arms) {
    EXPECT_EQ(static_cast<size_t>(config->ArmsClipInfos[arms].ArmsType), arms);
    std::set<std::string> names;
    for (const auto& clip : config->ArmsClipInfos[arms].ClipInfos) {
      names.insert(clip.Name);
      // Both ends are frame numbers, so the last one must stay below the frame count, which is
      // also the texture height checked below.
      EXPECT_LT(clip.FrameRange.x, clip.FrameRange.y);
      EXPECT_LT(clip.FrameRange.y, config->GlobalParam.NumOfFrame);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Idle", "Move", "Attack", "Die"}));
  }
  ASSERT_NE(config->GlobalParam.PosTex0, nullptr);
  ASSERT_NE(config->GlobalParam.PosTex1, nullptr);
  EXPECT_EQ(config->GlobalParam.PosTex0->Height(), config->GlobalParam.NumOfFrame);
  EXPECT_EQ(config->GlobalParam.PosTex0->Width(), engine::SoldierRig::BoneCount * 2);
}

TEST_F(VatBakeTest, EveryNamedModelIsBuiltAndSoldierPartsUseOnlyRigBones) {
  auto& library = engine::MeshLibrary::Instance();
  for (const std::string& name : library.Names()) {
    auto mesh = library.Get(name);
    ASSERT_NE(mesh, nullptr) << name;
    EXPECT_FALSE(mesh->vertices.empty()) << name;
    EXPECT_EQ(mesh->vertices.size() % 3, 0u) << name;
  }
  EXPECT_EQ(engine::TileMeshes::ShapeNames().size(), 38u);
  for (const std::string& part : engine::SoldierMeshes::PartNames()) {
    for (const auto& v : library.Get(part)->vertices) {
      // Bone numbers are stored as floats, and BoneCount itself is already out of range.
      ASSERT_GE(v.bone, 0.0f) << part;
      ASSERT_LT(v.bone, static_cast<float>(engine::SoldierRig::BoneCount)) << part;
    }
  }
}

}  // namespace
}  // namespace siege::test
