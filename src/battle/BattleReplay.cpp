/*
 * Saves a recorded battle as lines of text, each a keyword with its values, and reads it back with
 * its values checked. Write and Read have to agree on the keywords and on the order of values
 * within a line, so a change to one needs the same change in the other and a thought for
 * FormatVersion. LineReader splits a line into words and turns a bad one into a DataError naming
 * file, line and field. Read ends with the checks that need the whole file, and Save and Load add
 * the file handling around the two.
 */
#include "src/battle/BattleReplay.h"

#include "engine/core/DataError.h"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <system_error>

namespace siege {
namespace {

using engine::Time;

// The letters are part of the file format: changing one makes saved replays unreadable or gives
// their inputs another phase.
constexpr std::array<std::pair<Time::Phase, char>, 6> PhaseLetters = {{{Time::Phase::Between, 'B'},
                                                                       {Time::Phase::Fixed, 'F'},
                                                                       {Time::Phase::Update, 'U'},
                                                                       {Time::Phase::Late, 'L'},
                                                                       {Time::Phase::Systems, 'S'},
                                                                       {Time::Phase::End, 'E'}}};
constexpr std::array<std::pair<ReplayInput::Kind, const char*>, 3> TouchWords = {
    {{ReplayInput::Kind::Begin, "begin"}, {ReplayInput::Kind::Move, "move"}, {ReplayInput::Kind::End, "end"}}};
// The order of the six counts in the result line. Write and ReadResult both walk this array, so
// reordering it would swap the sides in saved files.
constexpr std::array<GroupType, 6> ResultSides = {GroupType::One,  GroupType::Two,  GroupType::Three,
                                                  GroupType::Four, GroupType::Five, GroupType::Six};

char PhaseLetter(Time::Phase phase) {
  for (const auto& [value, letter] : PhaseLetters) {
    if (value == phase) return letter;
  }
  // A phase outside the table is written as Update.
  return 'U';
}

// Shortest text that reads back to the same float or double.
std::string Exact(float value) { return fmt::format("{}", value); }
// The separate float overload keeps a float from widening first: 0.1f prints as 0.1, but as a
// double it would print as 0.10000000149011612.
std::string Exact(double value) { return fmt::format("{}", value); }

// Reads one line's words and says where it went wrong.
class LineReader {
public:
  LineReader(const std::string& fileName, int lineNumber, const std::string& text)
      : file(fileName), line(lineNumber), words(text) {}

  // Words are split at white space, so a value read this way cannot contain a space.
  std::string Word(const char* field) {
    std::string word;
    if (!(words >> word)) Fail(field, "missing");
    return word;
  }
  int64_t Integer(const char* field, int64_t min, int64_t max) {
    const std::string word = Word(field);
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    // The end pointer catches both a word with no digits and one with a tail: for "12x" it stops
    // at the x.
    if (errno != 0 || end == word.c_str() || *end != '\0' || value < min || value > max) {
      Fail(field, fmt::format("expected a whole number from {} to {}, got '{}'", min, max, word));
    }
    return value;
  }
  uint64_t Unsigned(const char* field) {
    const std::string word = Word(field);
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 10);
    // strtoull accepts a minus sign and wraps, reading "-1" as 18446744073709551615, so the sign
    // is refused by hand.
    if (errno != 0 || end == word.c_str() || *end != '\0' || word[0] == '-') {
      Fail(field, "expected a whole number of 0 or more, got '" + word + "'");
    }
    return value;
  }
  double Number(const char* field, double min, double max) {
    const std::string word = Word(field);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The range test is written as a negated "inside", because strtod reads "nan" and each
    // comparison with NaN is false. Testing for "below or above" would let it through.
    if (errno != 0 || end == word.c_str() || *end != '\0' || !(value >= min && value <= max)) {
      Fail(field, fmt::format("expected a number from {} to {}, got '{}'", min, max, word));
    }
    return value;
  }
  // Takes what is left of the line, spaces included, after skipping the leading ones. An empty
  // rest comes back as an empty string, not as an error.
  std::string Rest() {
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
  }
  void Done() {
    std::string extra;
    if (words >> extra) Fail("", "unexpected '" + extra + "' at the end of the line");
  }
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw engine::DataError(file, line, field, problem);
  }

private:
  // Held by reference, so the name passed in must outlive the reader.
  const std::string& file;
  int line;
  std::istringstream words;
};

constexpr double MaxFrameSeconds = 10.0;
constexpr double MaxCoordinate = 1.0e6;
// 2^40 frames, the bound for frame numbers, for one run's count and for the sum of the runs.
constexpr int64_t MaxFrames = int64_t{1} << 40;

GroupType ReadSide(LineReader& reader, const char* field) {
  return static_cast<GroupType>(reader.Integer(field, 0, 6));
}

// Handles two layouts that share their start: "draws 12 U 3" has a count after the frame and
// phase, "touch 12 U move 1.5 -2" a kind and a ground point.
void ReadInput(LineReader& reader, const std::string& keyword, BattleReplay& replay) {
  ReplayInput input;
  input.Frame = reader.Integer("frame", 0, MaxFrames);
  const std::string phase = reader.Word("phase");
  bool known = false;
  for (const auto& [value, letter] : PhaseLetters) {
    if (phase.size() == 1 && phase[0] == letter) {
      input.Phase = value;
      known = true;
    }
  }
  if (!known) reader.Fail("phase", "expected one of B F U L S E, got '" + phase + "'");
  if (keyword == "draws") {
    input.What = ReplayInput::Kind::Draws;
    input.Draws = reader.Unsigned("count");
  } else {
    const std::string kind = reader.Word("touch");
    known = false;
    for (const auto& [value, word] : TouchWords) {
      if (kind == word) {
        input.What = value;
        known = true;
      }
    }
    if (!known) reader.Fail("touch", "expected begin, move or end, got '" + kind + "'");
    input.Ground.x = static_cast<float>(reader.Number("x", -MaxCoordinate, MaxCoordinate));
    // Ground is a flat point whose y holds the world's z, hence the field name in the error.
    input.Ground.y = static_cast<float>(reader.Number("z", -MaxCoordinate, MaxCoordinate));
  }
  // Equal frames are allowed, so several inputs of one frame keep their order in the file. Only a
  // step back is refused.
  if (!replay.Inputs.empty() && input.Frame < replay.Inputs.back().Frame) {
    reader.Fail("frame", "inputs must come in the order of their frames");
  }
  replay.Inputs.push_back(input);
}

void ReadResult(LineReader& reader, BattleReplay& replay) {
  AutoplayResult& result = replay.Result;
  result.Level = replay.Level;
  result.Result = reader.Word("result");
  if (result.Result != "win" && result.Result != "loss" && result.Result != "left") {
    reader.Fail("result", "expected win, loss or left, got '" + result.Result + "'");
  }
  result.Seconds = reader.Number("seconds", 0.0, 1.0e9);
  for (GroupType side : ResultSides) {
    const int64_t sent = reader.Integer(ToString(side).c_str(), 0, 1'000'000'000);
    // A zero is left out of the map, matching Write, which prints 0 for a side without an entry.
    if (sent > 0) result.Sent[side] = static_cast<int>(sent);
  }
  result.Captured = static_cast<int>(reader.Integer("captured", 0, 1'000'000'000));
}

}  // namespace

void BattleReplay::Write(std::ostream& out) const {
  out << Magic << ' ' << FormatVersion << '\n';
  // Build is read back as a single word, so it must be neither empty nor contain spaces.
  out << "build " << Build << '\n';
  out << "level " << Level << '\n';
  out << "seed " << Seed << '\n';
  out << "camera " << Camera << '\n';
  out << "restart " << (Restart ? 1 : 0) << '\n';
  out << "boosts " << Exact(ActivityTimeRate) << ' ' << Exact(FightValueRate) << '\n';
  out << "soldiers " << SoldierLevels[0] << ' ' << SoldierLevels[1] << ' ' << SoldierLevels[2] << '\n';
  for (const Look& look : Looks) {
    // The same holds for Model: a space in it would leave an extra word that Read rejects at the
    // end of the line.
    out << "look " << static_cast<int>(look.Role) << ' ' << static_cast<int>(look.Slot) << ' ' << look.Model << '\n';
  }
  out << "random " << RandomState << '\n';
  out << "accumulator " << Exact(FixedAccumulator) << '\n';
  // Frames of one length and hold come in runs: a headless battle is a single line.
  for (size_t i = 0; i < Frames.size();) {
    // j runs to the first frame that differs, so each run has at least one frame and the loop
    // moves on. Three free frames of 0.02 s and a held one become "frames 3 0.02 0" and "frames 1
    // 0.02 1".
    size_t j = i;
    while (j < Frames.size() && Frames[j] == Frames[i]) ++j;
    out << "frames " << (j - i) << ' ' << Exact(Frames[i].Dt) << ' ' << (Frames[i].Held ? 1 : 0) << '\n';
    i = j;
  }
  for (const ReplayInput& input : Inputs) {
    if (input.What == ReplayInput::Kind::Draws) {
      out << "draws " << input.Frame << ' ' << PhaseLetter(input.Phase) << ' ' << input.Draws << '\n';
      continue;
    }
    const char* word = "begin";
    for (const auto& [value, text] : TouchWords) {
      if (value == input.What) word = text;
    }
    out << "touch " << input.Frame << ' ' << PhaseLetter(input.Phase) << ' ' << word << ' ' << Exact(input.Ground.x)
        << ' ' << Exact(input.Ground.y) << '\n';
  }
  for (const ReplayCapture& capture : Captures) {
    out << "capture " << capture.Frame << ' ' << capture.Tower << ' ' << static_cast<int>(capture.From) << ' '
        << static_cast<int>(capture.To) << '\n';
  }
  out << "result " << Result.Result << ' ' << Exact(Result.Seconds);
  for (GroupType side : ResultSides) {
    auto it = Result.Sent.find(side);
    // A side without an entry still gets its 0, because ReadResult expects six numbers before the
    // captures.
    out << ' ' << (it == Result.Sent.end() ? 0 : it->second);
  }
  out << ' ' << Result.Captured << '\n';
  // The closing mark lets Read tell a whole file from one cut off between two lines.
  out << "end\n";
}

BattleReplay BattleReplay::Read(std::istream& in, const std::string& file) {
  BattleReplay replay;
  std::string text;
  int line = 0;
  if (!std::getline(in, text)) throw engine::DataError(file, 1, "", "the file is empty");
  ++line;
  {
    LineReader reader(file, line, text);
    if (reader.Word("format") != Magic) reader.Fail("format", "not a replay file");
    const int64_t version = reader.Integer("version", 0, 1'000'000);
    // The version is checked before any other line is read, so a replay of another format gets
    // this message and not an error about some unknown keyword.
    if (version != FormatVersion) {
      reader.Fail("version", fmt::format("the replay has format {} and this build ({}) plays format {} only: it was "
                                         "recorded by {} build",
                                         version, SIEGELINE_VERSION, FormatVersion,
                                         version < FormatVersion ? "an older" : "a newer"));
    }
  }
  // Counts the lines of each keyword, for finding both repeated and missing ones.
  std::map<std::string, int> seen;
  bool ended = false;
  while (std::getline(in, text)) {
    ++line;
    // Empty lines are skipped even after the end line; other text there is an error.
    if (text.empty()) continue;
    if (ended) throw engine::DataError(file, line, "", "text after the end line");
    LineReader reader(file, line, text);
    const std::string keyword = reader.Word("keyword");
    ++seen[keyword];
    if (keyword == "build") {
      replay.Build = reader.Word("build");
    } else if (keyword == "level") {
      replay.Level = static_cast<int>(reader.Integer("level", 1, 1'000'000'000));
    } else if (keyword == "seed") {
      replay.Seed = reader.Unsigned("seed");
    } else if (keyword == "camera") {
      replay.Camera = static_cast<int>(reader.Integer("camera", 0, 100));
    } else if (keyword == "restart") {
      replay.Restart = reader.Integer("restart", 0, 1) == 1;
    } else if (keyword == "boosts") {
      replay.ActivityTimeRate = static_cast<float>(reader.Number("activity", 0.0, 1000.0));
      replay.FightValueRate = static_cast<float>(reader.Number("fight value", 0.0, 1000.0));
    } else if (keyword == "soldiers") {
      for (int& level : replay.SoldierLevels) level = static_cast<int>(reader.Integer("soldier level", -1, 100000));
    } else if (keyword == "look") {
      Look look;
      look.Role = static_cast<RoleType>(reader.Integer("role", -1, 2));
      look.Slot = static_cast<SkinType>(reader.Integer("slot", -1, 6));
      look.Model = reader.Word("model");
      replay.Looks.push_back(look);
    } else if (keyword == "random") {
      replay.RandomState = reader.Rest();
      std::istringstream state(replay.RandomState);
      std::mt19937_64 generator;
      // The throwaway generator only proves that the text is a valid state; the text itself is
      // what the replay keeps.
      state >> generator;
      // fail() has to be asked before skipping white space, since that can set the fail bit itself
      // on a stream already at its end. Not reaching the end means there is text after the state.
      if (replay.RandomState.empty() || state.fail() || !(state >> std::ws).eof()) {
        reader.Fail("random", "not a generator state");
      }
    } else if (keyword == "accumulator") {
      replay.FixedAccumulator = static_cast<float>(reader.Number("accumulator", 0.0, MaxFrameSeconds));
    } else if (keyword == "frames") {
      const int64_t count = reader.Integer("count", 1, MaxFrames);
      ReplayFrame frame;
      frame.Dt = static_cast<float>(reader.Number("seconds", 0.0, MaxFrameSeconds));
      frame.Held = reader.Integer("held", 0, 1) == 1;
      // Each line's count is within the limit by itself, so this guards the sum of several runs,
      // before the insert makes the list grow.
      if (replay.Frames.size() + static_cast<size_t>(count) > static_cast<size_t>(MaxFrames)) {
        reader.Fail("count", "too many frames");
      }
      // The run is spread out again to one element per frame, so an input's frame number is an
      // index into this list.
      replay.Frames.insert(replay.Frames.end(), static_cast<size_t>(count), frame);
    } else if (keyword == "touch" || keyword == "draws") {
      ReadInput(reader, keyword, replay);
    } else if (keyword == "capture") {
      ReplayCapture capture;
      capture.Frame = reader.Integer("frame", 0, MaxFrames);
      capture.Tower = static_cast<int>(reader.Integer("tower", 0, 1'000'000'000));
      capture.From = ReadSide(reader, "from");
      capture.To = ReadSide(reader, "to");
      replay.Captures.push_back(capture);
    } else if (keyword == "result") {
      ReadResult(reader, replay);
    } else if (keyword == "end") {
      ended = true;
    } else {
      reader.Fail("keyword", "unknown line '" + keyword + "'");
    }
    // Rest has already taken the whole random line, so nothing is left to check there.
    if (keyword != "random") reader.Done();
    // These keywords build lists and may come many times; a second line of another keyword would
    // silently replace the first value, so it is refused.
    const bool repeats =
        keyword == "look" || keyword == "frames" || keyword == "touch" || keyword == "draws" || keyword == "capture";
    if (!repeats && seen[keyword] > 1) reader.Fail("keyword", "'" + keyword + "' is given twice");
  }
  // Only these and the end line are required. Other absent lines leave the values a new
  // BattleReplay starts with.
  for (const char* needed : {"level", "random", "result"}) {
    if (seen[needed] == 0) throw engine::DataError(file, line, needed, "missing: the replay is incomplete");
  }
  if (!ended) throw engine::DataError(file, line, "end", "the file ends early: the replay is cut short");
  // Set again here because the result line may come before the level line, and ReadResult would
  // then have copied the level too early.
  replay.Result.Level = replay.Level;
  for (const ReplayInput& input : replay.Inputs) {
    // This waits for the whole file, since frames lines may follow the inputs. With 100 frames,
    // the last valid input frame is 99.
    if (input.Frame >= static_cast<int64_t>(replay.Frames.size())) {
      throw engine::DataError(
          file, line, "frame",
          fmt::format("an input at frame {} but the battle has {} frames", input.Frame, replay.Frames.size()));
    }
  }
  return replay;
}

BattleReplay BattleReplay::Load(const std::string& path) {
  // Binary mode here and in Save keeps line ends the same on each platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::DataError(path, 0, "", "cannot be opened");
  return Read(in, path);
}

void BattleReplay::Save(const std::string& path) const {
  // The text goes to a neighbouring file that is renamed at the end, so a failed write leaves an
  // earlier replay at this path as it was.
  const std::string temporary = path + ".part";
  {
    // The inner block closes the stream before the rename, which Windows can refuse for an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    Write(out);
    // Flushing brings write errors out before the test; left to the destructor, a full disk would
    // go unnoticed.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary);
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) throw std::runtime_error("cannot rename " + temporary + ": " + error.message());
}

}  // namespace siege
