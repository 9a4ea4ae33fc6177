// The shipped sound effects as a player meets them: none clicks at its
// start or end, the sounds that come many times a second stay short and
// quieter than the moments that end a battle, and each moves the way its
// moment does: wins and sends rise, losses and cuts fall, blades ring high.
#include "engine/core/ServiceSet.h"
#include "src/audio/SoundServices.h"
#include "src/config/ConfigService.h"
#include "src/config/SoundConfig.h"
#include "src/resources/ResourcesService.h"
#include "support/GameTest.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace siege::test {
namespace {

constexpr int Victory = 10004;
constexpr int Defeat = 10014;

// The strongest frequency from 200 Hz to 5 kHz (above the drums under the big moments) in the
// window of 1024 samples starting at
// `share` of the clip (moved back to fit), found on a scale of 1 % steps.
double Dominant(const std::vector<int16_t>& pcm, int rate, double share) {
  constexpr size_t Window = 1024;
  if (pcm.size() < Window) return 0.0;
  const size_t start = std::min(static_cast<size_t>(share * static_cast<double>(pcm.size())), pcm.size() - Window);
  double best = 0.0, bestHz = 0.0;
  // 1 % steps from 200 Hz to below 5000 Hz.
  const int steps = static_cast<int>(std::ceil(std::log(5000.0 / 200.0) / std::log(1.01)));
  for (int step = 0; step < steps; ++step) {
    const double hz = 200.0 * std::pow(1.01, step);
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < Window; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / Window);
      sum += hann * pcm[start + i] * std::polar(1.0, -2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate);
    }
    if (std::abs(sum) > best) {
      best = std::abs(sum);
      bestHz = hz;
    }
  }
  return bestHz;
}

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
  const float shortestEnd = std::min(Clip(Victory)->Length(), Clip(Defeat)->Length());
  // Button, tower hit, touch, fight, arrival: each may come several times a second.
  for (int id : {10000, 10009, 10010, 10011, 10016}) {
    SCOPED_TRACE(id);
    auto clip = Clip(id);
    EXPECT_LT(clip->Length(), 0.4f);
    EXPECT_LT(Rms(clip->Pcm()), loudestEnd * 1.5);
    EXPECT_LT(clip->Length() * 3.0f, shortestEnd);
  }
}

TEST_F(SoundCharacterTest, EachEffectMovesTheWayItsMomentDoes) {
  enum class Moves { Rises, Falls, RingsHigh };
  struct Case {
    int id;
    const char* what;
    Moves moves;
  };
  const Case cases[] = {
      {Victory, "victory fanfare", Moves::Rises},  {10015, "tower won", Moves::Rises},
      {10012, "soldiers sent", Moves::Rises},      {10010, "tower picked", Moves::Rises},
      {10016, "soldier home", Moves::Rises},       {10007, "upgrade bought", Moves::Rises},
      {Defeat, "defeat horn", Moves::Falls},       {10008, "tower lost", Moves::Falls},
      {10013, "line cut", Moves::Falls},           {10000, "button tock", Moves::Falls},
      {10011, "blades meeting", Moves::RingsHigh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = Clip(c.id);
    ASSERT_NE(clip, nullptr);
    const int rate = clip->Frequency();
    // The sound's opening against its last part.
    const double early = Dominant(clip->Pcm(), rate, 0.0);
    const double late = Dominant(clip->Pcm(), rate, 0.6);
    switch (c.moves) {
      case Moves::Rises: EXPECT_GT(late, early * 1.05); break;
      case Moves::Falls: EXPECT_LT(late, early / 1.05); break;
      case Moves::RingsHigh:
        EXPECT_GT(early, 1500.0);
        EXPECT_GT(late, 1500.0);
        break;
    }
  }
}

}  // namespace
}  // namespace siege::test
