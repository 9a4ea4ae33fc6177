/*
 * Turns a manifest entry into an indexed category: Load checks the entry and reads its file, Parse
 * picks a parser by row name, and ParseRows splits the text, checks the header and fills the rows.
 * One parser map serves both the lookup and the names listed in error texts. A fault throws on the
 * spot, so a partly filled category never reaches the caller.
 */
#include "src/config/ConfigTableLoader.h"

#include "engine/core/DataError.h"
#include "src/config/ConfigCategories.h"

#include <functional>
#include <map>
#include <unordered_map>

namespace siege {
namespace {

using TableParser = std::function<std::shared_ptr<ACategory>(std::string_view text, const std::string& path)>;

// Keeps the line number of the file, because skipped empty lines make the position in the vector
// differ from it.
struct TableLine {
  int Number = 0;  // 1-based
  std::vector<std::string> Cells;
};

// Splits the text into lines (a trailing "\r" dropped, fully empty lines
// skipped) and every line at each tab; a trailing empty cell is still a cell.
std::vector<TableLine> SplitLines(std::string_view text) {
  // Left in place, these three bytes would become part of the first header name and CheckHeader
  // would reject the table.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
  std::vector<TableLine> lines;
  int number = 0;
  size_t start = 0;
  // Equality is allowed so that a last line without a newline and an empty text both end cleanly:
  // for "a\nb" start goes 0, 2, 4 and the loop stops as 4 exceeds the size 3.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Counted before the empty test, so skipped lines still count: "Id\n\n5" gives lines numbered
    // 1 and 3.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      TableLine parsed;
      parsed.Number = number;
      size_t cellStart = 0;
      while (true) {
        size_t tab = line.find('\t', cellStart);
        // Cells own their text, so they don't depend on the viewed buffer. A line "1\t\t" gives
        // three cells: "1" and two empty ones.
        parsed.Cells.emplace_back(
            line.substr(cellStart, tab == std::string_view::npos ? line.size() - cellStart : tab - cellStart));
        // Tested after the cell is stored, since no tab ends the last cell.
        if (tab == std::string_view::npos) break;
        cellStart = tab + 1;
      }
      lines.push_back(std::move(parsed));
    }
    start = end + 1;
  }
  return lines;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
  return text;
}

void CheckHeader(const std::vector<TableLine>& lines, const std::vector<std::string>& columns,
                 const std::string& path) {
  if (lines.empty()) throw engine::DataError(path, 1, "", "a header line naming the columns " + JoinNames(columns));
  const auto& header = lines.front().Cells;
  int number = lines.front().Number;
  for (size_t i = 0; i < columns.size(); ++i) {
    std::string got = i < header.size() ? "'" + header[i] + "'" : "nothing";
    // The size test must come first: a header with too few names would otherwise be read past its
    // end.
    if (i >= header.size() || header[i] != columns[i]) {
      throw engine::DataError(path, number, columns[i],
                              "column " + std::to_string(i + 1) + " named '" + columns[i] + "', got " + got);
    }
  }
  // The loop has matched every expected name by now, so the cell at columns.size() is the first
  // surplus one.
  if (header.size() > columns.size()) {
    throw engine::DataError(
        path, number, header[columns.size()],
        std::to_string(columns.size()) + " columns (" + JoinNames(columns) + "), got " + std::to_string(header.size()));
  }
}

// Works for a category that has RowType, Data and BeginInit, and a row class that has Columns,
// DeSerialize and Id.
template <typename Category>
std::shared_ptr<ACategory> ParseRows(std::string_view text, const std::string& path) {
  using Row = typename Category::RowType;
  const std::vector<std::string>& columns = Row::Columns();
  std::vector<TableLine> lines = SplitLines(text);
  CheckHeader(lines, columns, path);

  auto category = std::make_shared<Category>();
  std::unordered_map<int, int> idLines;
  for (size_t i = 1; i < lines.size(); ++i) {
    const TableLine& line = lines[i];
    // Checked before the row reads its cells, so a missing or extra tab is reported as such and
    // not as a bad value in a shifted column.
    if (line.Cells.size() != columns.size()) {
      throw engine::DataError(
          path, line.Number, "",
          std::to_string(columns.size()) + " tab-separated cells, got " + std::to_string(line.Cells.size()));
    }
    // Each cell becomes a present value, so an empty cell reaches the row as empty text and not as
    // a missing one.
    ConfigCells cells(line.Cells.begin(), line.Cells.end());
    auto row = std::make_shared<Row>();
    // The row knows the column but not the place, so its error is thrown again with the file and
    // line added.
    try {
      row->DeSerialize(cells);
    } catch (const engine::DataError& error) {
      throw engine::DataError(path, line.Number, error.Field(), error.Problem());
    }
    auto [first, added] = idLines.emplace(row->Id, line.Number);
    if (!added) {
      throw engine::DataError(path, line.Number, "Id",
                              "a unique Id, got " + std::to_string(row->Id) + " again (first on line " +
                                  std::to_string(first->second) + ")");
    }
    category->Data.push_back(std::move(row));
  }
  // Indexing has to wait until every row is in Data. A table with only a header gives a category
  // without rows.
  category->BeginInit();
  return category;
}

// Built on the first call and then shared. The map sorts by character code, which fixes the order
// of RowNames: "AIRolePropertyConfig" comes before "AdGroup".
const std::map<std::string, TableParser>& Parsers() {
  static const std::map<std::string, TableParser> parsers{
      {"ADTaskConfig", ParseRows<ADTaskConfigCategory>},
      {"AIRolePropertyConfig", ParseRows<AIRolePropertyConfigCategory>},
      {"AdGroup", ParseRows<AdGroupCategory>},
      {"AdScene", ParseRows<AdSceneCategory>},
      {"AdUnit", ParseRows<AdUnitCategory>},
      {"EquipEntityConfig", ParseRows<EquipEntityConfigCategory>},
      {"LanguageConfig", ParseRows<LanguageConfigCategory>},
      {"LevelInfoConfig", ParseRows<LevelInfoConfigCategory>},
      {"PlayerRolePropertyConfig", ParseRows<PlayerRolePropertyConfigCategory>},
      {"SkinConfig", ParseRows<SkinConfigCategory>},
      {"SoundConfig", ParseRows<SoundConfigCategory>},
  };
  return parsers;
}

// A field that is absent, not a string or empty gives the same error; the type is tested before
// the value is read as a string.
std::string StringField(const engine::AssetEntry& entry, const char* field, const std::string& expected) {
  auto it = entry.Json.find(field);
  if (it == entry.Json.end() || !it->is_string() || it->get<std::string>().empty()) {
    throw engine::DataError(entry.ManifestPath, entry.Index, entry.Key + "." + field, expected);
  }
  return it->get<std::string>();
}

}  // namespace

std::shared_ptr<engine::Asset> ConfigTableLoader::Load(const engine::AssetEntry& entry) {
  std::string rowName = StringField(entry, "row", "a row class name (" + JoinNames(RowNames()) + ")");
  // Tested before the file is read, so a wrong row name is blamed on the manifest entry and not on
  // the table file.
  if (Parsers().count(rowName) == 0) {
    throw engine::DataError(entry.ManifestPath, entry.Index, entry.Key + ".row",
                            "a row class name (" + JoinNames(RowNames()) + "), got '" + rowName + "'");
  }
  std::string file = StringField(entry, "file", "the name of the table's .tsv file");
  std::string text = entry.ReadFileText(file);
  return Parse(rowName, text, entry.FilePath(file));
}

std::shared_ptr<ACategory> ConfigTableLoader::Parse(const std::string& rowName, std::string_view text,
                                                    const std::string& path) {
  auto it = Parsers().find(rowName);
  if (it == Parsers().end()) {
    throw engine::DataError(path, 0, "row", "a row class name (" + JoinNames(RowNames()) + "), got '" + rowName + "'");
  }
  return it->second(text, path);
}

std::vector<std::string> ConfigTableLoader::RowNames() {
  std::vector<std::string> names;
  for (const auto& [name, parser] : Parsers()) names.push_back(name);
  return names;
}

}  // namespace siege
