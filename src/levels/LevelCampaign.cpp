/*
 * Gathers the level sources of a folder, checks them as one campaign and writes two generated
 * files from them. Build runs the whole path: LoadAll sorts and validates, then DesignsText and
 * TableText render the same ordered list through LevelCompiler. Problems in the sources travel as
 * DataError up to Build, which prints them and returns 1.
 */
#include "src/levels/LevelCampaign.h"

#include "engine/core/DataError.h"
#include "engine/platform/FileSystem.h"
#include "src/config/LevelInfoConfig.h"
#include "src/levels/LevelCompiler.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace siege {

std::vector<LevelSource> LevelCampaign::LoadAll(const std::string& levelsDir) {
  std::vector<std::string> paths;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(levelsDir, error)) {
    if (entry.path().extension() == SourceExtension) paths.push_back(entry.path().string());
  }
  // A folder that cannot be opened yields an empty loop, so the error is tested after it.
  if (error) throw engine::DataError(levelsDir, 0, "", "a readable folder of level sources");
  // Directory order is unspecified; sorting makes the file named in a duplicate-id error the same
  // on each run.
  std::sort(paths.begin(), paths.end());
  std::vector<LevelSource> levels;
  std::map<int, std::string> ids;
  for (const std::string& path : paths) {
    levels.push_back(LevelSource::Load(path));
    const LevelSource& level = levels.back();
    // emplace leaves the first owner in place, so ids still holds its path for the message.
    if (!ids.emplace(level.LevelId, path).second) {
      throw engine::DataError(path, 1, "level", "a level id of its own; " + ids[level.LevelId] + " has it too");
    }
  }
  std::sort(levels.begin(), levels.end(),
            [](const LevelSource& a, const LevelSource& b) { return a.LevelIndex < b.LevelIndex; });
  // Also catches duplicates: indexes 1, 2, 2 fail at the third level, where 3 is expected. An
  // empty list passes and is left to Build.
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i].LevelIndex != static_cast<int>(i) + 1) {
      throw engine::DataError(levels[i].File, 1, "index",
                              "running numbers 1, 2, 3 ... without gaps; expected " + std::to_string(i + 1));
    }
  }
  return levels;
}

std::string LevelCampaign::DesignsText(const std::vector<LevelSource>& levels) {
  // One design per line keeps the generated file diffable level by level.
  std::string text = "{\"LevelConfigs\": [\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    // JSON allows no trailing comma, so the last design ends with a bare newline.
    text += LevelCompiler::ToJson(LevelCompiler::Compile(levels[i])).dump() + (i + 1 < levels.size() ? ",\n" : "\n");
  }
  return text + "]}\n";
}

std::string LevelCampaign::TableText(const std::vector<LevelSource>& levels) {
  std::string text;
  const auto& columns = LevelInfoConfig::Columns();
  for (size_t i = 0; i < columns.size(); ++i) text += (i ? "\t" : "") + columns[i];
  text += "\n";
  for (const LevelSource& level : levels) text += LevelCompiler::TableRow(level) + "\n";
  return text;
}

int LevelCampaign::Build(const std::string& assetsDir, std::ostream& out) {
  std::filesystem::path root(assetsDir);
  std::vector<LevelSource> levels;
  try {
    levels = LoadAll((root / "levels").string());
  } catch (const engine::DataError& error) {
    out << error.what() << "\n";
    return 1;
  }
  if (levels.empty()) {
    out << (root / "levels").string() << ": no level sources\n";
    return 1;
  }
  // Both texts are built in memory, and the table is attempted only after the designs were
  // written.
  bool written = engine::FileSystem::WriteFileAtomic((root / DesignsFile).string(), DesignsText(levels)) &&
                 engine::FileSystem::WriteFileAtomic((root / TableFile).string(), TableText(levels));
  if (!written) {
    out << "could not write the level files under " << assetsDir << "\n";
    return 1;
  }
  out << "compiled " << levels.size() << " levels into " << DesignsFile << " and " << TableFile << "\n";
  return 0;
}

}  // namespace siege
