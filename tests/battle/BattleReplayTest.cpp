/*
 * Checks that a recorded battle survives being written as text and read back, that the random
 * generator can return to a saved state, and that a damaged recording is refused with a useful
 * error. Sample builds the recording that the read-back and damage tests share, and Text turns it
 * into lines. Damaged then alters one of those lines, or supplies another text altogether, before
 * the reader sees it. The line numbers expected in the damage table therefore depend on what
 * Sample holds and on the order in which Write puts it out.
 */
#include "engine/core/DataError.h"
#include "engine/core/Random.h"
#include "src/battle/BattleReplay.h"

#include <gtest/gtest.h>

#include <sstream>

namespace siege::test {
namespace {

BattleReplay Sample() {
  BattleReplay replay;
  replay.Level = 10004;
  replay.Seed = 77;
  replay.Camera = 3;
  replay.Restart = true;
  replay.ActivityTimeRate = 0.7f;
  replay.SoldierLevels[0] = 4;
  replay.SoldierLevels[1] = 0;
  replay.SoldierLevels[2] = 12;
  replay.Looks.push_back({RoleType::Cavalry, SkinType::Horse, "Horse_03"});
  // Seeds and draws once, so the saved state belongs to a generator already in use. The generator
  // is shared, so building a sample also changes what later draws return.
  engine::Random::Seed(5);
  engine::Random::Range(0, 100);
  replay.RandomState = engine::Random::SaveState();
  replay.FixedAccumulator = 0.0133333f;
  // Window frames of uneven length, a held stretch, then fixed ones.
  replay.Frames = {{0.0171f, false}, {0.0162f, true}, {0.0162f, true}, {1.0f / 60.0f, false}, {1.0f / 60.0f, false}};
  // Frame numbers stay below the five frames above, since the reader refuses a touch on a frame
  // the battle lacks. The small and the repeating fractions test the digits written: six decimals
  // would turn 1e-7 into 0.
  replay.Inputs = {{1, engine::Time::Phase::Systems, ReplayInput::Kind::Begin, {1.25f, -3.1f}, 0},
                   {2, engine::Time::Phase::Between, ReplayInput::Kind::Draws, {}, 3},
                   {3, engine::Time::Phase::Update, ReplayInput::Kind::Move, {0.1f, 1e-7f}, 0},
                   {4, engine::Time::Phase::Update, ReplayInput::Kind::End, {-7.0f, 2.0f / 3.0f}, 0}};
  replay.Captures = {{3, 5, GroupType::Zero, GroupType::One}, {4, 2, GroupType::Two, GroupType::One}};
  replay.Result.Level = 10004;
  replay.Result.Result = "win";
  replay.Result.Seconds = 0.1 + 1.0 / 3.0;
  replay.Result.Sent = {{GroupType::One, 12}, {GroupType::Two, 3}};
  replay.Result.Captured = 2;
  return replay;
}

std::string Text(const BattleReplay& replay) {
  std::ostringstream out;
  replay.Write(out);
  return out.str();
}

TEST(BattleReplayTest, WrittenFileReadsBackExactly) {
  const BattleReplay replay = Sample();
  std::istringstream in(Text(replay));
  const BattleReplay back = BattleReplay::Read(in, "sample.replay");
  EXPECT_EQ(back.Level, replay.Level);
  EXPECT_EQ(back.Seed, replay.Seed);
  EXPECT_EQ(back.Camera, replay.Camera);
  EXPECT_EQ(back.Restart, replay.Restart);
  EXPECT_EQ(back.ActivityTimeRate, replay.ActivityTimeRate);
  // Both sides are copied into vectors because bare arrays would decay to pointers, and EXPECT_EQ
  // would then compare addresses.
  EXPECT_EQ(std::vector<int>(back.SoldierLevels, back.SoldierLevels + 3),
            std::vector<int>(replay.SoldierLevels, replay.SoldierLevels + 3));
  EXPECT_EQ(back.Looks, replay.Looks);
  EXPECT_EQ(back.RandomState, replay.RandomState);
  EXPECT_EQ(back.FixedAccumulator, replay.FixedAccumulator);
  EXPECT_EQ(back.Frames, replay.Frames);
  EXPECT_EQ(back.Inputs, replay.Inputs);
  EXPECT_EQ(back.Captures, replay.Captures);
  EXPECT_EQ(back.Result.Result, replay.Result.Result);
  EXPECT_EQ(back.Result.Seconds, replay.Result.Seconds);
  EXPECT_EQ(back.Result.Sent, replay.Result.Sent);
  EXPECT_EQ(back.Result.Captured, replay.Result.Captured);
}

TEST(BattleReplayTest, GeneratorStateRestoresTheSameDraws) {
  engine::Random::Seed(9);
  engine::Random::Range(0, 10);
  const std::string state = engine::Random::SaveState();
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(engine::Random::Range(0, 1000));
  // Moves the generator elsewhere first, so equal draws must come from the restored state.
  engine::Random::Seed(1);
  engine::Random::LoadState(state);
  std::vector<int> again;
  for (int i = 0; i < 5; ++i) again.push_back(engine::Random::Range(0, 1000));
  EXPECT_EQ(again, first);
  // Skipping counted draws lands where drawing them would have.
  engine::Random::LoadState(state);
  const uint64_t before = engine::Random::Draws();
  engine::Random::Range(0, 1000);
  engine::Random::Range(0.0f, 1.0f);
  // The count is measured rather than taken to be two, since one Range call may use more than one
  // draw.
  const uint64_t taken = engine::Random::Draws() - before;
  const int next = engine::Random::Range(0, 1000);
  engine::Random::LoadState(state);
  engine::Random::Discard(taken);
  EXPECT_EQ(engine::Random::Range(0, 1000), next);
}

struct Damage {
  const char* Name;
  // Replaces the first line that starts with `from` (the whole file when empty) by `to`.
  const char* From;
  const char* To;
  int Line;  // the line the error names; -1: the last line read
  const char* Says;
};

std::string Damaged(const Damage& damage) {
  if (std::string(damage.From).empty()) return damage.To;
  std::istringstream in(Text(Sample()));
  std::string out, line;
  bool done = false;
  while (std::getline(in, line)) {
    // rfind with position 0 looks at the start of the line alone, so this is a prefix test. Once
    // done is set, later lines with the same prefix pass unchanged.
    if (!done && line.rfind(damage.From, 0) == 0) {
      done = true;
      // Dropping a line moves the later ones up by one, and the cases that do so leave the line
      // number open with -1.
      if (std::string(damage.To).empty()) continue;
      line = damage.To;
    }
    out += line + "\n";
  }
  return out;
}

class DamagedReplayTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedReplayTest, NamesFileLineAndProblem) {
  const Damage& damage = GetParam();
  std::istringstream in(Damaged(damage));
  try {
    BattleReplay::Read(in, "broken.replay");
    // FAIL records the failure and returns without throwing, so the handler below sees just what
    // Read threw.
    FAIL() << "read a damaged replay";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(error.File(), "broken.replay");
    if (damage.Line >= 0) {
      EXPECT_EQ(error.Line(), damage.Line);
    }
    EXPECT_NE(std::string(error.what()).find(damage.Says), std::string::npos) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplayTest,
    ::testing::Values(Damage{"Empty", "", "", 1, "empty"},
                      Damage{"NotAReplay", "", "PNG\nlevel 1\n", 1, "not a replay"},
                      Damage{"NewerFormat", "siegeline-replay", "siegeline-replay 2", 1, "a newer build"},
                      Damage{"OlderFormat", "siegeline-replay", "siegeline-replay 0", 1, "an older build"},
                      Damage{"CutShort", "end", "", -1, "cut short"}, Damage{"NoResult", "result", "", -1, "result"},
                      Damage{"BadFrameLength", "frames", "frames 1 fast 0", 12, "expected a number"},
                      Damage{"NegativeCount", "frames", "frames -3 0.016 0", 12, "whole number"},
                      Damage{"TouchBeyondTheBattle", "capture", "touch 99 U begin 1 1", -1, "frame 99"},
                      Damage{"UnknownTouch", "touch 1", "touch 1 S pinch 1 1", 15, "begin, move or end"},
                      Damage{"UnknownPhase", "touch 1", "touch 1 Q begin 1 1", 15, "phase"},
                      Damage{"BrokenGenerator", "random", "random 1 2 3", 10, "generator state"},
                      Damage{"LevelTwice", "seed", "level 10005", 4, "twice"},
                      Damage{"UnknownLine", "camera", "zoom 3", 5, "unknown line"},
                      Damage{"TrailingWords", "camera", "camera 3 4", 5, "unexpected '4'"}),
    [](const ::testing::TestParamInfo<Damage>& testCase) { return std::string(testCase.param.Name); });

}  // namespace
}  // namespace siege::test
