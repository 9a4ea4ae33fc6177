/*
 * Checks the loaded config tables against each other and against the assets, and gathers readable
 * messages instead of stopping at the first problem. Problems passes one list through four
 * independent checks, which open their tables through a helper that pairs the parsed rows with
 * line numbers read again from the .tsv file. A missing table is either a problem itself or ends
 * that check quietly, depending on the check. UiPackageProblems stands apart: it loads packages
 * into the engine's shared registry and empties that registry afterwards.
 */
#include "src/shell/TableCrossCheck.h"

#include "engine/core/DataError.h"
#include "engine/ui/UiPackage.h"
#include "src/base/BattleTypes.h"
#include "src/battle/LevelConfigCategory.h"
#include "src/battle/PlayerAIServices.h"
#include "src/config/ACategory.h"
#include "src/config/AIRolePropertyConfig.h"
#include "src/config/LanguageConfig.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/config/SoundConfig.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace siege {
namespace {

namespace fs = std::filesystem;

// The side numbers a level may give to computer opponents (One is the player).
constexpr int FirstComputerSide = static_cast<int>(GroupType::Two);
// The upper limit is inclusive, so a side added to GroupType after Six is refused until this is
// raised.
constexpr int LastComputerSide = static_cast<int>(GroupType::Six);
// The range check relies on Attack having the lowest number of PropertyType and Health the
// highest.
constexpr int FirstProperty = static_cast<int>(PropertyType::Attack);
constexpr int LastProperty = static_cast<int>(PropertyType::Health);
// The strength row of neutral towers, which no level lists.
constexpr int NeutralStrengthRow = 1;
constexpr int MaxCoins = 1000000;

// Where each row of a table file starts, by the id in its first column.
std::map<int, int> LinesById(const std::string& path) {
  // A file that cannot be opened gives an empty map; messages then name the row id instead of the
  // line.
  std::map<int, int> lines;
  std::ifstream in(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      size_t used = 0;
      // Without a tab, find returns npos and the whole line is tried. Text that is not a number,
      // or one too large for an int, throws and the line is skipped.
      int id = std::stoi(line.substr(0, line.find('\t')), &used);
      // emplace keeps the first entry, so an id used twice points to its first line.
      lines.emplace(id, number);
    } catch (const std::exception&) {
      // The header and blank lines have no id.
    }
  }
  return lines;
}

// A table of the bundle with the file it came from and its row lines.
struct Table {
  // Null when the bundle has no such table or the asset is not an ACategory; callers test this
  // before using the rows.
  std::shared_ptr<ACategory> rows;
  std::string file;
  std::map<int, int> lines;

  // Builds the start of a message, such as "LevelInfoConfig.tsv:5" after the folder, or "row 12"
  // in place of the line when the id is not in the map.
  std::string Where(int id) const {
    auto it = lines.find(id);
    return it == lines.end() ? fmt::format("{0}: row {1}", file, id) : fmt::format("{0}:{1}", file, it->second);
  }
};

Table Open(const engine::BundleMainAsset& config, const std::string& folder, const std::string& key) {
  Table table;
  table.rows = std::dynamic_pointer_cast<ACategory>(config.Find(key));
  table.file = (fs::path(folder) / (key + ".tsv")).string();
  if (table.rows) {
    // Runs on every opening. AIRolePropertyConfig is opened by both CheckLevels and
    // CheckProperties, so BeginInit has to tolerate being repeated on the same table.
    table.rows->BeginInit();
    table.lines = LinesById(table.file);
  }
  return table;
}

// Checks one pair of key and value lists. `kind` is the prefix of the two column names, so
// "Cavalry" yields CavalryKey and CavalryValue in the messages. Lists of different length are
// reported, but the keys are still examined.
template <typename Row>
void CheckPropertyList(const Table& table, const Row& row, const char* kind, const std::vector<int>& keys,
                       const std::vector<float>& values, std::vector<std::string>& problems) {
  if (keys.size() != values.size()) {
    problems.push_back(fmt::format("{0}: {1}Key and {1}Value list the same number of properties ({2} and {3})",
                                   table.Where(row.Id), kind, keys.size(), values.size()));
  }
  std::set<int> seen;
  for (int key : keys) {
    // A key out of range is never put into `seen`, so repeating it gives the range message again
    // and not the one about duplicates.
    if (key < FirstProperty || key > LastProperty) {
      problems.push_back(fmt::format("{0}: {1}Key: a property from {2} to {3}, got {4}", table.Where(row.Id), kind,
                                     FirstProperty, LastProperty, key));
    } else if (!seen.insert(key).second) {
      problems.push_back(fmt::format("{0}: {1}Key: property {2} is listed twice", table.Where(row.Id), kind, key));
    }
  }
}

// Row must offer the key and value lists of all three soldier kinds. Entries of another row type
// are passed over without a message.
template <typename Row>
void CheckPropertyTable(const Table& table, std::vector<std::string>& problems) {
  for (const auto& entry : table.rows->GetAll()) {
    auto row = std::dynamic_pointer_cast<Row>(entry);
    if (!row) continue;
    CheckPropertyList(table, *row, "Infantry", row->InfantryKey, row->InfantryValue, problems);
    CheckPropertyList(table, *row, "Pikeman", row->PikemanKey, row->PikemanValue, problems);
    CheckPropertyList(table, *row, "Cavalry", row->CavalryKey, row->CavalryValue, problems);
  }
}

}  // namespace

// The order of the calls is the order of the messages; no check depends on the result of an
// earlier one.
std::vector<std::string> TableCrossCheck::Problems(const engine::BundleMainAsset& config, const std::string& folder,
                                                   const std::string& assetsDir) {
  std::vector<std::string> problems;
  CheckLevels(config, folder, problems);
  CheckProperties(config, folder, problems);
  CheckSounds(config, folder, assetsDir, problems);
  CheckTexts(config, folder, problems);
  return problems;
}

void TableCrossCheck::CheckLevels(const engine::BundleMainAsset& config, const std::string& folder,
                                  std::vector<std::string>& problems) {
  Table levels = Open(config, folder, "LevelInfoConfig");
  Table strengths = Open(config, folder, "AIRolePropertyConfig");
  // The designs are fetched without Open and so have no line numbers; a bad reference is reported
  // at the level row that makes it.
  auto designs = std::dynamic_pointer_cast<LevelConfigCategory>(config.Find("LevelConfigCategory"));
  // All three tables are needed for the comparisons, so one missing table ends this check with a
  // single message.
  if (!levels.rows || !strengths.rows || !designs) {
    problems.push_back(folder + ": the level table, the opponent strengths and the level designs (missing)");
    return;
  }
  std::set<int> designIds;
  for (const LevelConfig& design : designs->LevelConfigs) designIds.insert(design.LevelId);
  if (levels.rows->GetAll().empty()) problems.push_back(levels.file + ": at least one level row (none)");
  for (const auto& entry : levels.rows->GetAll()) {
    auto row = std::dynamic_pointer_cast<LevelInfoConfig>(entry);
    if (!row) continue;
    const std::string where = levels.Where(row->Id);
    if (!designIds.count(row->LevelConfigId)) {
      problems.push_back(
          fmt::format("{0}: LevelConfigId: a level design, got {1} (no such design)", where, row->LevelConfigId));
    }
    // Compares only the lengths: two sides with one strength is a problem here, whatever the
    // numbers are.
    if (row->HaveGroup.size() != row->GroupLevel.size()) {
      problems.push_back(fmt::format("{0}: HaveGroup and GroupLevel list the same number of sides ({1} and {2})", where,
                                     row->HaveGroup.size(), row->GroupLevel.size()));
    }
    std::set<int> sides;
    for (int side : row->HaveGroup) {
      // The player's own side lies below this range and is refused as well.
      if (side < FirstComputerSide || side > LastComputerSide) {
        problems.push_back(fmt::format("{0}: HaveGroup: a computer side from {1} to {2}, got {3}", where,
                                       FirstComputerSide, LastComputerSide, side));
      } else if (!sides.insert(side).second) {
        problems.push_back(fmt::format("{0}: HaveGroup: side {1} is listed twice", where, side));
      }
    }
    for (int strength : row->GroupLevel) {
      // Strengths may repeat within a level, unlike sides; each only has to exist as a row.
      if (!strengths.rows->TryGet(strength)) {
        problems.push_back(
            fmt::format("{0}: GroupLevel: a row of {1}, got {2} (no such row)", where, strengths.file, strength));
      }
    }
    if (row->Coins < 0 || row->Coins > MaxCoins) {
      problems.push_back(fmt::format("{0}: Coins: from 0 to {1}, got {2}", where, MaxCoins, row->Coins));
    }
  }
  // Tested once after the loop, because the row belongs to the strength table and not to a level.
  if (!strengths.rows->TryGet(NeutralStrengthRow)) {
    problems.push_back(
        fmt::format("{0}: row {1}, the strength of neutral towers (missing)", strengths.file, NeutralStrengthRow));
  }
}

void TableCrossCheck::CheckProperties(const engine::BundleMainAsset& config, const std::string& folder,
                                      std::vector<std::string>& problems) {
  Table player = Open(config, folder, "PlayerRolePropertyConfig");
  Table computer = Open(config, folder, "AIRolePropertyConfig");
  if (!player.rows || !computer.rows) {
    problems.push_back(folder +
                       ": the soldier property tables PlayerRolePropertyConfig and AIRolePropertyConfig "
                       "(missing)");
    return;
  }
  // The advertisement task of the day is drawn from this table at every start.
  Table tasks = Open(config, folder, "ADTaskConfig");
  // Only an empty task table is reported here; one that is absent from the bundle passes without a
  // message.
  if (tasks.rows && tasks.rows->GetAll().empty()) problems.push_back(tasks.file + ": at least one task row (none)");
  CheckPropertyTable<PlayerRolePropertyConfig>(player, problems);
  CheckPropertyTable<AIRolePropertyConfig>(computer, problems);
  // Soldier levels 1 to the top each need a row, and skins add up to the extra rows above it.
  const int rows = static_cast<int>(player.rows->GetAll().size());
  // What remains for the soldier levels: 30 rows with 5 extra ones, for example, would leave a top
  // level of 25.
  const int top = rows - PlayerAIServices::ExtraPropertyRows;
  if (top < 1) {
    problems.push_back(
        fmt::format("{0}: more than {1} rows (the soldier levels and the {1} skin rows above them), "
                    "has {2}",
                    player.file, PlayerAIServices::ExtraPropertyRows, rows));
  }
  // With as many ids to find as there are rows, any gap shows up. Rows 1, 2 and 4 make a count of
  // 3, and looking for row 3 fails. An empty table skips the loop and is caught by the test of
  // `top`.
  for (int level = 1; level <= rows; ++level) {
    if (!player.rows->TryGet(level)) {
      problems.push_back(
          fmt::format("{0}: the rows 1 to {1} without a gap (row {2} is missing)", player.file, rows, level));
      // One gap is enough; ids that start far too high would otherwise give a message for each
      // missing number.
      break;
    }
  }
}

void TableCrossCheck::CheckSounds(const engine::BundleMainAsset& config, const std::string& folder,
                                  const std::string& assetsDir, std::vector<std::string>& problems) {
  Table sounds = Open(config, folder, "SoundConfig");
  if (!sounds.rows) return;
  // Holds each bundle after its first use. A null entry records a failed load, so loading is not
  // tried again, yet every sound row that names the bundle still gets its own message.
  std::map<std::string, std::shared_ptr<engine::BundleMainAsset>> bundles;
  for (const auto& entry : sounds.rows->GetAll()) {
    auto row = std::dynamic_pointer_cast<SoundConfig>(entry);
    if (!row) continue;
    // Names that differ only in upper and lower case share one entry; the messages keep the
    // spelling of the table.
    const std::string bundle = engine::ToLower(row->ABName);
    if (!bundles.count(bundle)) {
      try {
        bundles[bundle] = engine::AssetBundle::Load(assetsDir, bundle);
      } catch (const std::exception&) {
        bundles[bundle] = nullptr;
      }
    }
    if (!bundles[bundle]) {
      problems.push_back(
          fmt::format("{0}: ABName: a bundle that loads, got '{1}'", sounds.Where(row->Id), row->ABName));
    } else if (!bundles[bundle]->Find(row->ClipName)) {
      problems.push_back(fmt::format("{0}: ClipName: a clip of bundle {1}, got '{2}' (no such clip)",
                                     sounds.Where(row->Id), row->ABName, row->ClipName));
    }
  }
}

void TableCrossCheck::CheckTexts(const engine::BundleMainAsset& config, const std::string& folder,
                                 std::vector<std::string>& problems) {
  Table language = Open(config, folder, "LanguageConfig");
  if (!language.rows) return;
  const std::vector<std::string>& columns = LanguageConfig::Columns();
  for (const auto& entry : language.rows->GetAll()) {
    auto row = std::dynamic_pointer_cast<LanguageConfig>(entry);
    if (!row) continue;
    // The order must follow LanguageConfig::Columns() from its second name on, because the message
    // takes columns[i + 1]. English is at index 2 here and is named by columns[3]. A language
    // added to one list but not at the same place in the other would give wrong column names.
    const std::string* texts[] = {&row->ChineseSimplified,
                                  &row->ChineseTraditional,
                                  &row->English,
                                  &row->Korean,
                                  &row->German,
                                  &row->Japanese,
                                  &row->Italian,
                                  &row->Spanish,
                                  &row->French,
                                  &row->Portuguese,
                                  &row->Dutch};
    for (size_t i = 0; i < std::size(texts); ++i) {
      if (!IsUtf8(*texts[i])) {
        problems.push_back(
            fmt::format("{0}: column {1}: text in UTF-8 (invalid bytes)", language.Where(row->Id), columns[i + 1]));
      }
    }
  }
}

std::vector<std::string> TableCrossCheck::UiPackageProblems(const std::string& assetsDir) {
  std::vector<std::string> problems;
  const fs::path folder = fs::path(assetsDir) / "ui";
  std::error_code error;
  // A missing folder yields an empty list, not a problem. The error_code form keeps the test from
  // throwing.
  if (!fs::is_directory(folder, error)) return problems;
  // The package directory is shared by the whole engine, so it is remembered here and put back at
  // the end.
  const std::string previous = engine::UiPackage::Directory();
  engine::UiPackage::SetDirectory(folder.string());
  // Tests only that the files exist; whether they load is found out in the loop below.
  for (const char* needed : {"Public", "Main", "Battle"}) {
    if (!fs::exists(folder / (std::string(needed) + ".json"))) {
      problems.push_back(fmt::format("{0}: the UI package {1} (missing)", (folder / needed).string(), needed));
    }
  }
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".json") continue;
    try {
      // A package that fails to load adds its message, and the others are still tried.
      engine::UiPackage::AddPackage(entry.path().stem().string());
    } catch (const std::exception& failure) {
      problems.push_back(failure.what());
    }
  }
  // Removes every loaded package, including any loaded before this call, so it must not run while
  // windows are using them.
  engine::UiPackage::RemoveAll();
  engine::UiPackage::SetDirectory(previous);
  return problems;
}

// Decodes one sequence per round and stops at the first bad one. Empty text is valid.
bool TableCrossCheck::IsUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t point = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      // The lead byte tells how many bytes follow, and the mask keeps the bits of the character it
      // carries itself.
      extra = 1;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      point = lead & 0x07;
    } else {
      // Reached by a continuation byte without a lead, 0x80 to 0xBF, and by 0xF8 and above.
      return false;
    }
    // The last byte of the sequence must lie inside the text. A lead with two bytes to follow at
    // index 0 of a two-byte text gives 2 >= 2 and fails.
    if (i + static_cast<size_t>(extra) >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
      // 0x20AC.
      point = (point << 6) | (next & 0x3F);
    }
    // The smallest character that needs this many extra bytes. C0 80 decodes to 0, which is below
    // 0x80, so it is refused as overlong.
    static constexpr uint32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (point < Smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

}  // namespace siege
