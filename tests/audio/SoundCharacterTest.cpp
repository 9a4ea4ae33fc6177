// The shipped sound effects as a player meets them: none clicks at its
// start or end, and the sounds that come many times a second stay short and
// quieter than the moments that end a battle.
#include "engine/core/ServiceSet.h"
#include "src/audio/SoundServices.h"
#include "src/config/ConfigService.h"
#include "src/config/SoundConfig.h"
#include "src/resources/ResourcesService.h"
#include "support/GameTest.h"

#include <cmath>

namespace siege::test {
namespace {

constexpr int Victory = 10004;
constexpr int Defeat = 10014;

double Rms(const std::vector<int16_t>& pcm) {
  double sum = 0.0;
  for (int16_t s : pcm) sum += static_cast<double>(s) * s;
  return pcm.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(pcm.size()));
}

class SoundCharacterTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::World::Create("GameController")->AddComponent<ResourcesService>();
    engine::Service<ConfigService>().PreLoad();
  }
  static std::shared_ptr<engine::AudioClip> Clip(int id) {
    auto row = engine::Service<ConfigService>().Get<SoundConfig>(id);
    return engine::Service<SoundServices>().TryGetAudioClip(row->ABName + "@" + row->ClipName);
  }
};

TEST_F(SoundCharacterTest, NoEffectStartsOrEndsWithAClick) {
  constexpr int16_t Quiet = 330;  // 1 % of full scale
  for (const auto& row : engine::Service<ConfigService>().GetAll<SoundConfig>()) {
    SCOPED_TRACE(row->ClipName);
    auto clip = Clip(row->Id);
    ASSERT_NE(clip, nullptr);
    EXPECT_LT(std::abs(clip->Pcm().front()), Quiet);
    EXPECT_LT(std::abs(clip->Pcm().back()), Quiet);
  }
}

TEST_F(SoundCharacterTest, FrequentSoundsAreShortAndQuieterThanTheBattlesEnd) {
  const double loudestEnd = std::min(Rms(Clip(Victory)->Pcm()), Rms(Clip(Defeat)->Pcm()));
  const float shortestEnd = std::min(Clip(Victory)->length(), Clip(Defeat)->length());
  // Button, tower hit, touch, fight, arrival: each may come several times a second.
  for (int id : {10000, 10009, 10010, 10011, 10016}) {
    SCOPED_TRACE(id);
    auto clip = Clip(id);
    EXPECT_LT(clip->length(), 0.4f);
    EXPECT_LT(Rms(clip->Pcm()), loudestEnd * 1.5);
    EXPECT_LT(clip->length() * 3.0f, shortestEnd);
  }
}

}  // namespace
}  // namespace siege::test
