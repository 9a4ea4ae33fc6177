/*
 * Loads the sound table, fetches each row's clip under the key "ABName@ClipName" and checks that
 * it is short, loud enough to hear and mostly distinct in length.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/core/ServiceSet.h"
#include "src/audio/SoundServices.h"
#include "src/config/ConfigService.h"
#include "src/config/SoundConfig.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "support/GameTest.h"

#include <set>

namespace siege::test {
namespace {

class SoundBundleTest : public GameTest {};

TEST_F(SoundBundleTest, EverySoundRowFindsAShortDistinctClipInTheSoundBundle) {
  RegisterAssetTypes();
  engine::World::Create("GameController")->AddComponent<ResourcesService>();
  engine::Service<ConfigService>().PreLoad();
  const auto rows = engine::Service<ConfigService>().GetAll<SoundConfig>();
  ASSERT_FALSE(rows.empty());
  // Sample counts stand in for the clips' identity, as two rows sharing one clip add a single
  // entry.
  std::set<size_t> lengths;
  for (const auto& row : rows) {
    SCOPED_TRACE(row->Id);
    auto clip = engine::Service<SoundServices>().TryGetAudioClip(row->ABName + "@" + row->ClipName);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.05f);
    EXPECT_LT(clip->Length(), 2.0f);
    int16_t peak = 0;
    for (int16_t s : clip->Pcm()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(peak, 3000);
    lengths.insert(clip->Samples());
  }
  // Up to two lengths may coincide: ten rows need at least eight different ones.
  EXPECT_GE(lengths.size(), rows.size() - 2);
}

}  // namespace
}  // namespace siege::test
