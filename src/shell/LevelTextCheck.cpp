/*
 * Gathers the text faults of one config bundle as message lines and changes no text itself.
 * Problems fetches three categories from the bundle, sends each level's name and tip through
 * CheckText, then looks at the defeat hints in the level table. The findings share one vector and
 * a bad row does not stop the run, so one pass reports them together; a missing category alone
 * ends it early, because the later checks compare the three with each other.
 */
#include "src/shell/LevelTextCheck.h"

#include "src/battle/LevelConfigCategory.h"
#include "src/config/ConfigCategories.h"
#include "src/config/LanguageConfig.h"
#include "src/config/LevelInfoConfig.h"

#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <memory>

namespace siege {
namespace {

constexpr int SoldierKinds = 3;

// Counts UTF-8 characters by skipping continuation bytes, which have the bit form 10xxxxxx. An é
// is stored as C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, so the result is 1
// where size() would give 2.
int CodePoints(const std::string& text) {
  int count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

// The order here has to match LanguageConfig::Columns() from its second entry on, since CheckText
// pairs the two lists by index. The pointers lead into the row, so they are valid only while the
// row lives.
std::array<const std::string*, 11> Texts(const LanguageConfig& row) {
  return {&row.ChineseSimplified,
          &row.ChineseTraditional,
          &row.English,
          &row.Korean,
          &row.German,
          &row.Japanese,
          &row.Italian,
          &row.Spanish,
          &row.French,
          &row.Portuguese,
          &row.Dutch};
}

// Adds one message when the row is missing, otherwise at most one per column: empty is tested
// first, then too long, then untranslated.
void CheckText(const ACategory& language, int level, const char* what, int id, int maxLength, const std::string& file,
               std::vector<std::string>& problems) {
  auto row = std::dynamic_pointer_cast<LanguageConfig>(language.TryGet(id));
  if (!row) {
    problems.push_back(fmt::format("{0}: level {1}: {2} text {3} is missing", file, level, what, id));
    return;
  }
  const std::vector<std::string>& columns = LanguageConfig::Columns();
  std::array<const std::string*, 11> texts = Texts(*row);
  for (size_t i = 0; i < texts.size(); ++i) {
    // The first column name has no text in the array, hence the shift by one: index 2, English, is
    // reported under columns[3].
    const std::string& column = columns[i + 1];
    if (texts[i]->empty()) {
      problems.push_back(
          fmt::format("{0}: row {1}, column {2}: the {3} of level {4} (empty)", file, id, column, what, level));
    } else if (CodePoints(*texts[i]) > maxLength) {
      problems.push_back(
          fmt::format("{0}: row {1}, column {2}: the {3} of level {4} in at most {5} characters, has {6}", file, id,
                      column, what, level, maxLength, CodePoints(*texts[i])));
    } else if (texts[i] != &row->English && *texts[i] == row->English) {
      problems.push_back(
          fmt::format("{0}: row {1}, column {2}: the {3} of level {4} translated (a copy of the English)", file, id,
                      column, what, level));
    }
  }
}

}  // namespace

std::vector<std::string> LevelTextCheck::Problems(const engine::BundleMainAsset& config, const std::string& folder) {
  // Both paths serve the messages only; the data comes from the bundle already loaded.
  const std::string file = (std::filesystem::path(folder) / "LanguageConfig.tsv").string();
  const std::string tableFile = (std::filesystem::path(folder) / "LevelInfoConfig.tsv").string();
  std::vector<std::string> problems;
  auto designs = std::dynamic_pointer_cast<LevelConfigCategory>(config.Find("LevelConfigCategory"));
  auto language = std::dynamic_pointer_cast<ACategory>(config.Find("LanguageConfig"));
  auto table = std::dynamic_pointer_cast<ACategory>(config.Find("LevelInfoConfig"));
  if (!designs || !language || !table) {
    problems.push_back(folder + ": the level designs, the level table and the language table in one bundle (missing)");
    return problems;
  }
  // Both tables are initialised before the loops below read their rows through TryGet and GetAll.
  language->BeginInit();
  table->BeginInit();
  for (const LevelConfig& level : designs->LevelConfigs) {
    if (level.NameText <= 0) {
      problems.push_back(fmt::format("{0}: level {1}: a name text id (none)", file, level.LevelId));
    } else {
      CheckText(*language, level.LevelId, "name", level.NameText, MaxNameLength, file, problems);
    }
    // A tip is optional, so an id of zero or less is passed over, while a name without an id is
    // reported above.
    if (level.TipText > 0) CheckText(*language, level.LevelId, "tip", level.TipText, MaxTipLength, file, problems);
  }
  for (const auto& entry : table->GetAll()) {
    auto row = std::dynamic_pointer_cast<LevelInfoConfig>(entry);
    if (!row) continue;
    const std::vector<int> tips = row->LostTips.Vector();
    // The size is tested first, so tips[0] is never read from an empty list. With three kinds, {2,
    // 1} passes and {3, 1} is reported; of the second entry only its presence is checked.
    if (tips.size() < 2 || tips[0] < 0 || tips[0] >= SoldierKinds) {
      problems.push_back(fmt::format("{0}: level {1}: LostTips a soldier kind (0 to {2}) and a grade", tableFile,
                                     row->Id, SoldierKinds - 1));
    }
  }
  return problems;
}

}  // namespace siege
