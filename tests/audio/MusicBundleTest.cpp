// The music the build renders, read as the game streams it: each theme
// loops with no gap and no jump at the seam, and the two are equally loud,
// so a fade between them neither drops nor blares.
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioStream.h"
#include "engine/core/AssetBundle.h"
#include "src/audio/AudioServices.h"
#include "support/GameTest.h"

#include <algorithm>
#include <cmath>

namespace siege::test {
namespace {

struct Decoded {
  std::vector<int16_t> pcm;
  int channels = 0;
  int rate = 0;
};

double Rms(const std::vector<int16_t>& pcm, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

class MusicBundleTest : public GameTest {
protected:
  static Decoded Theme(const std::string& key) {
    auto bundle = engine::AssetBundle::Load(SIEGELINE_SOURCE_DATA_DIR, "music");
    auto stream = std::dynamic_pointer_cast<engine::AudioStream>(bundle->Find(key.substr(key.find('@') + 1)));
    if (!stream) return {};
    auto decoder = stream->OpenDecoder();
    Decoded d{std::vector<int16_t>(static_cast<size_t>(decoder->Frames() * decoder->Channels())), decoder->Channels(),
              decoder->Frequency()};
    d.pcm.resize(static_cast<size_t>(decoder->Read(d.pcm.data(), decoder->Frames()) * d.channels));
    return d;
  }
};

TEST_F(MusicBundleTest, EachThemeLoopsWithoutAGapOrAJumpAtTheSeam) {
  for (const std::string& key : {AudioServices::MenuTheme, AudioServices::BattleTheme}) {
    SCOPED_TRACE(key);
    const Decoded d = Theme(key);
    ASSERT_EQ(d.channels, 2);
    ASSERT_GT(d.pcm.size(), static_cast<size_t>(d.rate * d.channels * 10)) << "a loop of some length";
    const size_t n = d.pcm.size();
    const size_t tenth = static_cast<size_t>(d.rate / 10 * d.channels);
    const double whole = Rms(d.pcm, 0, n);
    EXPECT_GT(Rms(d.pcm, 0, tenth), whole * 0.2) << "sound right from the loop's start";
    EXPECT_GT(Rms(d.pcm, n - tenth, n), whole * 0.2) << "sound up to the loop's end";
    // Across the seam a channel moves no further than the music itself moves from sample to sample near it.
    for (int c = 0; c < d.channels; ++c) {
      int biggestStep = 0;
      for (size_t i = static_cast<size_t>(c); i + d.channels < tenth; i += d.channels) {
        biggestStep = std::max(biggestStep, std::abs(d.pcm[i + d.channels] - d.pcm[i]));
        biggestStep = std::max(biggestStep, std::abs(d.pcm[n - tenth + i + d.channels] - d.pcm[n - tenth + i]));
      }
      EXPECT_LE(std::abs(d.pcm[static_cast<size_t>(c)] - d.pcm[n - d.channels + c]), biggestStep) << "channel " << c;
    }
  }
}

TEST_F(MusicBundleTest, TheThemesAreEquallyLoud) {
  const Decoded menu = Theme(AudioServices::MenuTheme);
  const Decoded battle = Theme(AudioServices::BattleTheme);
  ASSERT_FALSE(menu.pcm.empty());
  ASSERT_FALSE(battle.pcm.empty());
  const double ratio = Rms(menu.pcm, 0, menu.pcm.size()) / Rms(battle.pcm, 0, battle.pcm.size());
  EXPECT_NEAR(20.0 * std::log10(ratio), 0.0, 2.0) << "dB apart";
}

}  // namespace
}  // namespace siege::test
