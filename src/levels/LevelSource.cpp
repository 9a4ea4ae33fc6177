/*
 * Reads a level's text line by line into a LevelSource and stops with a DataError at the first
 * mistake. Parse picks a reader by the first word of a line, except inside a ground block, whose
 * lines are kept as grid rows. Declarations may come in any order, so whatever depends on other
 * lines waits until the text is done: PlaceTowers gives the towers their cells from the grid, then
 * CheckWhole tests how the parts fit together. A LineReader carries file and line number into
 * these steps so that an error can name its place.
 */
#include "src/levels/LevelSource.h"

#include "engine/core/DataError.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace siege {
namespace {

// The soldier counts a tower may hold: a start number above its own maximum never grows.
constexpr int LargestTower = 999;

// Converts the words of one source line and reports a bad one with its place. The field passed
// along is the name the designer sees in the error, usually the key of the value.
class LineReader {
public:
  LineReader(const std::string& fileName, int lineNumber) : file(fileName), line(lineNumber) {}

  // Being noreturn, it lets Enum end without a return value, and the readers may rely on a checked
  // condition in the lines after a Fail.
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
    throw engine::DataError(file, line, field, problem);
  }

  // Accepts the text only if the number uses all of it. std::stoi stops quietly at the first
  // foreign character, so "12x" gives 12 with used = 2 against a size of 3 and fails below. Empty
  // text and values too large for an int make stoi throw, which ends in the same message.
  int Int(const std::string& text, const std::string& field) const {
    size_t used = 0;
    int value = 0;
    try {
      value = std::stoi(text, &used);
    } catch (const std::exception&) {
      Fail(field, "a whole number, got '" + text + "'");
    }
    if (used != text.size()) Fail(field, "a whole number, got '" + text + "'");
    return value;
  }
  float Float(const std::string& text, const std::string& field) const {
    size_t used = 0;
    float value = 0.0f;
    try {
      value = std::stof(text, &used);
    } catch (const std::exception&) {
      Fail(field, "a number, got '" + text + "'");
    }
    if (used != text.size()) Fail(field, "a number, got '" + text + "'");
    return value;
  }
  // Splits at commas and converts each part, so "3,4.5" with count 2 gives {3, 4.5}. Callers index
  // the result directly and depend on the exact count being enforced here.
  std::vector<float> Floats(const std::string& text, const std::string& field, size_t count) const {
    std::vector<float> out;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) out.push_back(Float(part, field));
    if (out.size() != count) Fail(field, std::to_string(count) + " numbers separated by commas, got '" + text + "'");
    return out;
  }
  template <typename E, size_t N>
  E Enum(const std::string& text, const std::string& field, const std::array<E, N>& all) const {
    // Collected while searching, but used only for the message when no name matches. The
    // comparison is exact, including upper and lower case.
    std::string names;
    for (E e : all) {
      if (ToString(e) == text) return e;
      names += (names.empty() ? "" : ", ") + ToString(e);
    }
    Fail(field, "one of " + names + ", got '" + text + "'");
  }

  // A reference, not a copy: the string given to the constructor must outlive the reader. Here it
  // is the File of the level being read.
  const std::string& file;
  int line;
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::stringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// Strips spaces, tabs and the '\r' of Windows line ends, so "  ..A \\r" becomes "..A". Grid rows
// pass through here too, which is why a hole at the edge has to be written as '#' and cannot be a
// blank.
std::string Trim(const std::string& text) {
  size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = text.find_last_not_of(" \t\r");
  return text.substr(a, b - a + 1);
}

// key=value words after the first `skip` words; each key at most once, only known keys.
std::map<std::string, std::string> Options(const std::vector<std::string>& words, size_t skip,
                                           const std::set<std::string>& known, const LineReader& r) {
  std::map<std::string, std::string> out;
  for (size_t i = skip; i < words.size(); ++i) {
    // Splits at the first '=', so a value may be empty or hold further '=' signs. An empty number
    // such as "start=" gets through here and fails later in Int or Float.
    size_t eq = words[i].find('=');
    if (eq == std::string::npos || eq == 0) r.Fail(words[i], "key=value");
    std::string key = words[i].substr(0, eq);
    if (!known.count(key)) {
      std::string names;
      for (const std::string& k : known) names += (names.empty() ? "" : ", ") + k;
      r.Fail(key, "one of the keys " + names);
    }
    // emplace leaves an existing entry alone and returns false in second, which is how a repeated
    // key is noticed.
    if (!out.emplace(key, words[i].substr(eq + 1)).second) r.Fail(key, "each key once");
  }
  return out;
}

constexpr std::array<GroupType, 7> Sides = AllGroupTypes;
// These lists are what a source may name. A further kind has to be added here before Enum accepts
// it.
constexpr std::array<RoleType, 3> Kinds = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};
constexpr std::array<TowerGainType, 3> TowerKinds = {TowerGainType::Normal, TowerGainType::Attack,
                                                     TowerGainType::Defence};
constexpr std::array<BarrierType, 2> BarrierKinds = {BarrierType::Box, BarrierType::Circle};

// Plain ASCII ranges, so the answer does not depend on the locale and a negative char is simply no
// letter. '.' and '#' fall outside, so a tower letter cannot be confused with a ground or hole
// cell.
bool IsTowerLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

void ReadTower(LevelSource& level, const std::vector<std::string>& words, const LineReader& r) {
  if (words.size() < 2 || words[1].size() != 1 || !IsTowerLetter(words[1][0])) {
    r.Fail("tower", "a tower letter (A-Z, a-z, 0-9) after 'tower'");
  }
  LevelSourceTower tower;
  tower.Letter = words[1][0];
  tower.Line = r.line;
  auto o = Options(words, 2, {"id", "side", "kind", "type", "start", "max"}, r);
  // Test with count before using o[...], since operator[] on a map would add an empty value for an
  // absent key. Optional keys that are absent keep the defaults of LevelSourceTower.
  if (!o.count("id")) r.Fail("id", "a tower id (id=N)");
  if (!o.count("side")) r.Fail("side", "the tower's side (side=One, Zero, Two ...)");
  tower.BuildId = r.Int(o["id"], "id");
  tower.Side = r.Enum(o["side"], "side", Sides);
  if (o.count("kind")) tower.Kind = r.Enum(o["kind"], "kind", Kinds);
  if (o.count("type")) tower.Type = r.Enum(o["type"], "type", TowerKinds);
  if (o.count("start")) tower.StartNum = r.Int(o["start"], "start");
  if (o.count("max")) tower.MaxNum = r.Int(o["max"], "max");
  if (tower.StartNum < 0 || tower.MaxNum < 1 || tower.MaxNum > LargestTower) {
    r.Fail("start", "0 <= start and 1 <= max <= " + std::to_string(LargestTower));
  }
  // Both searches run before the push_back, so they see only the towers of earlier lines and not
  // this one.
  if (level.FindTower(tower.Letter))
    r.Fail("tower", std::string("one line per tower letter, '") + tower.Letter + "' twice");
  if (level.FindTowerById(tower.BuildId)) r.Fail("id", "unique tower ids, " + o["id"] + " twice");
  level.Towers.push_back(tower);
}

void ReadOpponent(LevelSource& level, const std::vector<std::string>& words, const LineReader& r) {
  if (words.size() < 2) r.Fail("opponent", "the side after 'opponent'");
  LevelSourceOpponent ai;
  ai.Line = r.line;
  ai.Side = r.Enum(words[1], "opponent", Sides);
  // Sides holds all group types, so the neutral Zero and the player's One pass Enum and must be
  // turned away here.
  if (ai.Side == GroupType::Zero || ai.Side == GroupType::One) r.Fail("opponent", "a computer side, Two to Six");
  for (const LevelSourceOpponent& other : level.Opponents) {
    if (other.Side == ai.Side) r.Fail("opponent", "one opponent per side, " + words[1] + " twice");
  }
  auto o = Options(words, 2, {"preset", "strength", "opening"}, r);
  if (o.count("preset")) ai.Preset = r.Int(o["preset"], "preset");
  if (o.count("strength")) ai.Strength = r.Int(o["strength"], "strength");
  if (ai.Preset < 0 || ai.Strength < 1) r.Fail("preset", "preset >= 0 and strength >= 1");
  if (o.count("opening")) {
    std::stringstream moves(o["opening"]);
    std::string move;
    while (std::getline(moves, move, ',')) {
      size_t gt = move.find('>');
      size_t at = move.find('@');
      if (gt == std::string::npos || at == std::string::npos || at < gt) {
        r.Fail("opening", "moves FROM>TO@SECONDS separated by commas, got '" + move + "'");
      }
      ai.Opening.push_back({r.Int(move.substr(0, gt), "opening"), r.Int(move.substr(gt + 1, at - gt - 1), "opening"),
                            r.Float(move.substr(at + 1), "opening")});
    }
  }
  level.Opponents.push_back(ai);
}

void ReadBarrier(LevelSource& level, const std::vector<std::string>& words, const LineReader& r) {
  if (words.size() < 2) r.Fail("barrier", "Box or Circle after 'barrier'");
  LevelSourceBarrier barrier;
  barrier.Line = r.line;
  barrier.Type = r.Enum(words[1], "barrier", BarrierKinds);
  auto o = Options(words, 2, {"at", "turn", "size"}, r);
  if (!o.count("at")) r.Fail("at", "the barrier's place (at=X,Z)");
  auto at = r.Floats(o["at"], "at", 2);
  barrier.At = {at[0], at[1]};
  if (o.count("turn")) barrier.Turn = r.Float(o["turn"], "turn");
  if (o.count("size")) {
    auto size = r.Floats(o["size"], "size", 2);
    barrier.Size = {size[0], size[1]};
  }
  // Tested after the optional size, so it covers the default as well as a given value.
  if (barrier.Size.x <= 0.0f || barrier.Size.y <= 0.0f) r.Fail("size", "two sizes above 0");
  level.Barriers.push_back(barrier);
}

void ReadCamera(LevelSource& level, const std::vector<std::string>& words, const LineReader& r) {
  // The camera line has no word between its keyword and its options, hence a skip of 1 where the
  // other readers use 2. pos and turn are both required; without fov the default field of view
  // stays.
  auto o = Options(words, 1, {"pos", "turn", "fov"}, r);
  if (!o.count("pos") || !o.count("turn")) r.Fail("camera", "pos=X,Y,Z and turn=X,Y,Z");
  LevelSourceCamera camera;
  auto pos = r.Floats(o["pos"], "pos", 3);
  auto turn = r.Floats(o["turn"], "turn", 3);
  camera.Pos = {pos[0], pos[1], pos[2]};
  camera.Turn = {turn[0], turn[1], turn[2]};
  if (o.count("fov")) camera.FieldOfView = r.Float(o["fov"], "fov");
  level.Camera = camera;
}

// Starts at word 1 because word 0 is the keyword, which serves as the field name in errors. The
// number of values is not checked here; Parse does that for each key.
std::vector<int> Ints(const std::vector<std::string>& words, const LineReader& r) {
  std::vector<int> out;
  for (size_t i = 1; i < words.size(); ++i) out.push_back(r.Int(words[i], words[0]));
  return out;
}

int One(const std::vector<std::string>& words, const LineReader& r) {
  if (words.size() != 2) r.Fail(words[0], "one whole number after '" + words[0] + "'");
  return r.Int(words[1], words[0]);
}

// The grid is read; place the towers on their letters.
void PlaceTowers(LevelSource& level) {
  std::map<char, glm::ivec2> seen;
  for (int line = 0; line < level.Rows(); ++line) {
    LineReader r(level.File, level.GroundLine + 1 + line);
    const std::string& row = level.Ground[line];
    if (static_cast<int>(row.size()) != level.Columns()) {
      r.Fail("ground", "every ground line as long as the first (" + std::to_string(level.Columns()) + " cells)");
    }
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      char c = row[x];
      if (c == LevelSource::GroundCell || c == LevelSource::HoleCell) continue;
      if (!IsTowerLetter(c)) r.Fail("ground", std::string("'.', '#' or a tower letter, got '") + c + "'");
      if (seen.count(c)) r.Fail("ground", std::string("each tower letter once in the grid, '") + c + "' twice");
      // Turns the written order upside down: the first grid line is the far edge and gets the
      // highest row. In a grid of 3 lines, a letter on the first gets y = 2 and one on the last y
      // = 0. IsGround reverses this in the same way.
      seen[c] = {x, level.Rows() - 1 - line};
    }
  }
  for (LevelSourceTower& tower : level.Towers) {
    auto it = seen.find(tower.Letter);
    if (it == seen.end()) {
      LineReader(level.File, tower.Line)
          .Fail("tower", std::string("the letter '") + tower.Letter + "' in the ground grid");
    }
    tower.Cell = it->second;
    // Matched letters leave the map, so what remains after the loop are letters in the grid that
    // have no tower line.
    seen.erase(it);
  }
  if (!seen.empty()) {
    LineReader(level.File, level.GroundLine)
        .Fail("ground", std::string("a tower line for the letter '") + seen.begin()->first + "'");
  }
}

void CheckWhole(const LevelSource& level) {
  LineReader top(level.File, 1);
  // 0 is the value LevelId starts with, so it stands for a missing line and cannot be used as an
  // ID.
  if (level.LevelId == 0) top.Fail("level", "a 'level ID' line");
  if (level.Ground.empty()) top.Fail("ground", "a 'ground' block closed by 'end'");
  bool player = false;
  std::set<GroupType> owners;
  for (const LevelSourceTower& tower : level.Towers) {
    player = player || tower.Side == GroupType::One;
    if (tower.Side != GroupType::One && tower.Side != GroupType::Zero) owners.insert(tower.Side);
  }
  if (!player) top.Fail("tower", "at least one tower of the player's side One");
  for (const LevelSourceOpponent& ai : level.Opponents) {
    LineReader r(level.File, ai.Line);
    // Each opponent takes its side out of owners. ReadOpponent has already refused a second line
    // for a side, so a failed erase means that the side has no tower. Sides left over after the
    // loop own towers but have no opponent line.
    if (!owners.erase(ai.Side)) r.Fail("opponent", "a side that owns a tower at the start");
    for (const LevelSourceOpening& move : ai.Opening) {
      if (!level.FindTowerById(move.FromBuildId) || !level.FindTowerById(move.ToBuildId)) {
        r.Fail("opening", "tower ids of this level");
      }
    }
  }
  if (!owners.empty()) top.Fail("opponent", "an opponent line for side " + ToString(*owners.begin()));
  for (const LevelSourceLink& link : level.Links) {
    LineReader r(level.File, link.Line);
    if (!level.FindTower(link.From) || !level.FindTower(link.To)) r.Fail("link", "two tower letters of this level");
  }
  for (const LevelSourceBarrier& barrier : level.Barriers) {
    // Cell coordinates run from 0 to count - 1, both ends allowed: with 8 columns, x may be 0 to
    // 7, fractions included.
    if (barrier.At.x < 0 || barrier.At.y < 0 || barrier.At.x > level.Columns() - 1 || barrier.At.y > level.Rows() - 1) {
      LineReader(level.File, barrier.Line).Fail("at", "a place inside the ground grid");
    }
  }
}

}  // namespace

// Takes map coordinates, where row 0 is the last grid line: with 3 rows, y = 0 reads Ground[2].
// Places outside the grid count as no ground, so callers need not test the bounds first.
bool LevelSource::IsGround(int x, int y) const {
  if (x < 0 || y < 0 || x >= Columns() || y >= Rows()) return false;
  return Ground[Rows() - 1 - y][x] != HoleCell;
}

// The pointer leads into Towers and becomes invalid when a tower is added or the level is
// destroyed; nullptr means no such letter.
const LevelSourceTower* LevelSource::FindTower(char letter) const {
  for (const LevelSourceTower& tower : Towers) {
    if (tower.Letter == letter) return &tower;
  }
  return nullptr;
}

const LevelSourceTower* LevelSource::FindTowerById(int id) const {
  for (const LevelSourceTower& tower : Towers) {
    if (tower.BuildId == id) return &tower;
  }
  return nullptr;
}

LevelSource LevelSource::Parse(const std::string& text, const std::string& file) {
  LevelSource level;
  level.File = file;
  std::stringstream in(text);
  std::string raw;
  int line = 0;
  bool inGround = false;
  while (std::getline(in, raw)) {
    ++line;
    std::string trimmed = Trim(raw);
    LineReader r(level.File, line);
    // Must come before the comment test below: inside the block a leading '#' is a hole, outside
    // it marks a comment.
    if (inGround) {
      if (trimmed == "end") {
        inGround = false;
        if (level.Ground.empty()) r.Fail("ground", "at least one grid line before 'end'");
      } else {
        if (trimmed.empty()) r.Fail("ground", "a grid line (blank lines end nothing; close with 'end')");
        level.Ground.push_back(trimmed);
      }
      continue;
    }
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::vector<std::string> words = Words(trimmed);
    const std::string& key = words[0];
    if (key == "level") {
      level.LevelId = One(words, r);
    } else if (key == "index") {
      level.LevelIndex = One(words, r);
    } else if (key == "name") {
      level.NameText = One(words, r);
    } else if (key == "tip") {
      level.TipText = One(words, r);
    } else if (key == "coins") {
      level.Coins = One(words, r);
    } else if (key == "lost-tips") {
      level.LostTips = Ints(words, r);
      if (level.LostTips.size() != 2) r.Fail("lost-tips", "the hinted soldier kind and the recommended level");
    } else if (key == "upgrades") {
      level.Upgrades = Ints(words, r);
      if (level.Upgrades.size() != 2) r.Fail("upgrades", "the offer's chance in percent and its level gain plus one");
    } else if (key == "ground") {
      // A closed block has at least one row, so a filled Ground is enough to recognise a second
      // block.
      if (!level.Ground.empty()) r.Fail("ground", "one ground block");
      level.GroundLine = line;
      inGround = true;
    } else if (key == "tower") {
      ReadTower(level, words, r);
    } else if (key == "link" || key == "cut") {
      // Only the form is checked here, since the towers may be declared further down; CheckWhole
      // looks the letters up. Both keywords share the list, with Allowed true for 'link' and false
      // for 'cut'.
      if (words.size() != 3 || words[1].size() != 1 || words[2].size() != 1) r.Fail(key, "two tower letters");
      level.Links.push_back({words[1][0], words[2][0], key == "link", line});
    } else if (key == "barrier") {
      ReadBarrier(level, words, r);
    } else if (key == "opponent") {
      ReadOpponent(level, words, r);
    } else if (key == "camera") {
      ReadCamera(level, words, r);
    } else {
      r.Fail(key,
             "one of level, index, name, tip, coins, lost-tips, upgrades, ground, tower, link, cut, barrier, "
             "opponent, camera");
    }
  }
  // Reported at the line that opened the block, as the end of the text would not show which block
  // is meant.
  if (inGround) LineReader(level.File, level.GroundLine).Fail("ground", "'end' after the grid lines");
  // Runs before CheckWhole, whose barrier test takes the width from the first row and so needs all
  // rows to be equally long.
  PlaceTowers(level);
  CheckWhole(level);
  return level;
}

LevelSource LevelSource::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::DataError(path, 0, "", "a readable level source");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace siege
