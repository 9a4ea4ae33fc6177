// The music build step's own pieces: folding the ring-out of a rendering
// back onto the loop's start, the score's note names and lines, and the
// themes' loops fitting a whole number of samples.
#include "tools/music-maker/LoopFolder.h"
#include "tools/music-maker/Score.h"
#include "tools/music-maker/Themes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>

namespace siege::test {
namespace {

// The cases are a tail shorter than the loop, one that wraps round more than once, and interleaved
// stereo. Both lengths count frames, so a buffer holds that many times the channels.
struct FoldCase {
  const char* name;
  int channels;
  int64_t loopFrames;
  size_t renderedFrames;
};

TEST(LoopFolderTest, WhatRingsPastTheLoopLandsOnItsStartChannelByChannel) {
  for (const FoldCase& c : {FoldCase{"short ring-out", 1, 8, 11}, FoldCase{"ring-out longer than the loop", 1, 4, 11},
                            FoldCase{"stereo", 2, 5, 7}}) {
    SCOPED_TRACE(c.name);
    // Left channel samples are positive, right ones negative, each unique to its frame.
    std::vector<float> rendered;
    for (size_t f = 0; f < c.renderedFrames; ++f) {
      for (int ch = 0; ch < c.channels; ++ch) rendered.push_back((ch == 0 ? 1.0f : -1.0f) * static_cast<float>(f + 1));
    }
    const auto loop = tools::LoopFolder::Fold(rendered, c.channels, c.loopFrames);
    ASSERT_EQ(loop.size(), static_cast<size_t>(c.loopFrames) * static_cast<size_t>(c.channels));
    for (int64_t f = 0; f < c.loopFrames; ++f) {
      for (int ch = 0; ch < c.channels; ++ch) {
        float expected = 0.0f;
        // Rendered frames a whole loop apart land on the same loop frame. With a loop of 4 and 11
        // rendered, frame 0 collects frames 0, 4 and 8, so 1 + 5 + 9 = 15, while frame 3 collects
        // 3 and 7, so 4 + 8 = 12.
        for (auto g = static_cast<size_t>(f); g < c.renderedFrames; g += static_cast<size_t>(c.loopFrames)) {
          expected += (ch == 0 ? 1.0f : -1.0f) * static_cast<float>(g + 1);
        }
        EXPECT_FLOAT_EQ(loop[static_cast<size_t>(f) * static_cast<size_t>(c.channels) + static_cast<size_t>(ch)],
                        expected)
            << "frame " << f << " channel " << ch;
      }
    }
  }
}

TEST(LoopFolderTest, LevelReachesTheLoudnessUnlessAPeakWouldPassTheLimit) {
  std::vector<float> quiet(1000, 0.01f);
  // Going from 0.01 to 0.1 takes a gain of 10 and stays far below the 0.9 peak limit, so the
  // loudness target decides.
  tools::LoopFolder::Level(quiet, 0.1f, 0.9f);
  EXPECT_NEAR(quiet.front(), 0.1f, 1e-5);
  std::vector<float> spiky(1000, 0.01f);
  spiky[500] = 0.5f;
  // Here the one spike decides: from 0.5 it can grow by 1.8 at most before it meets 0.9.
  tools::LoopFolder::Level(spiky, 0.5f, 0.9f);
  EXPECT_NEAR(spiky[500], 0.9f, 1e-5) << "held at the peak limit";
}

TEST(ScoreTest, NoteNamesGiveMidiNumbersAndBadOnesAreRefused) {
  // A pitch is 12 * (octave + 1) plus the semitone above C: F#5 is 12 * 6 + 6 = 78 and Bb3 is 12 *
  // 4 + 10 = 58.
  for (const auto& [name, pitch] :
       {std::pair{"C4", 60}, std::pair{"A4", 69}, std::pair{"F#5", 78}, std::pair{"Bb3", 58}, std::pair{"C0", 12}}) {
    EXPECT_EQ(tools::Score::Pitch(name), pitch) << name;
  }
  // Refused are an unknown letter, a missing octave (also after a sharp or flat), a lower-case
  // letter and a second octave digit.
  for (const char* bad : {"H4", "C", "C#", "c4", "C44", "Cb"}) {
    EXPECT_THROW(tools::Score::Pitch(bad), std::invalid_argument) << bad;
  }
}

TEST(ScoreTest, ALineSkipsBarLinesAdvancesOverRestsAndShortensNotesByItsLegato) {
  tools::Score score;
  // From beat 4, C5 takes one beat, the rest moves on to 5.5, D5 ends at 6 and E5 at 8. The legato
  // of 0.5 halves how long a note sounds, so E5 gets 1.0 beat, but the line still advances by the
  // full 2.
  const double end = score.AddLine(3, 4.0, "C5:1 r:0.5|D5:0.5 | E5:2", 80, 0.5);
  EXPECT_DOUBLE_EQ(end, 8.0);
  ASSERT_EQ(score.notes.size(), 3u);
  EXPECT_DOUBLE_EQ(score.notes[1].startBeat, 5.5);
  EXPECT_EQ(score.notes[1].pitch, 74);
  EXPECT_DOUBLE_EQ(score.notes[2].beats, 1.0);
  EXPECT_EQ(score.notes[2].channel, 3);
  EXPECT_THROW(score.AddLine(0, 0.0, "C5", 80), std::invalid_argument);
}

TEST(ThemesTest, EachLoopIsAWholeNumberOfSamplesAndEveryNoteStartsInsideIt) {
  for (const std::string& name : tools::Themes::Names()) {
    SCOPED_TRACE(name);
    const tools::Score score = tools::Themes::Make(name);
    for (int rate : {22050, 44100, 48000}) {
      const double frames = score.LoopSeconds() * rate;
      EXPECT_NEAR(frames, std::round(frames), 1e-6) << rate << " Hz";
    }
    ASSERT_FALSE(score.notes.empty());
    for (const tools::ScoreNote& note : score.notes) {
      EXPECT_GE(note.startBeat, 0.0);
      // The end is exclusive, because a note on loopBeats itself would fall on beat 0 of the next
      // pass.
      EXPECT_LT(note.startBeat, score.loopBeats);
    }
  }
  EXPECT_THROW(tools::Themes::Make("credits_theme"), std::invalid_argument);
}

}  // namespace
}  // namespace siege::test
