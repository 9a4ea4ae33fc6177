/*
 * Turns the guides' JSON into a GuideConfigs asset and refuses data the guide code could not run.
 * The registered loader reads the file named by an asset entry and hands the parsed value to
 * Parse, which builds each guide from its steps, save points and links to other guides. Failed
 * checks there throw with a field path such as AllGuide.FirstGame.Function[2].Code, so no partly
 * filled result is returned. The links are checked last, over the finished map.
 */
#include "engine/core/AssetBundle.h"
#include "engine/core/DataError.h"
#include "src/player/GuideTypes.h"

#include <set>

namespace siege {
namespace {

using nlohmann::json;

// Being noreturn, it lets callers use a value straight after the check, as ReadGuideType does with
// *type.
[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& expected) {
  throw engine::DataError(file, 0, field, expected);
}

template <typename T>
T Read(const json& object, const char* name, T fallback, const std::string& file, const std::string& field) {
  // An absent member gives the fallback, but one that is present with the wrong type, null
  // included, is an error.
  if (!object.contains(name)) return fallback;
  const json& item = object.at(name);
  // bool is an integral type in C++ too, so it must be tested before the integer branch, which
  // would refuse true and false.
  if constexpr (std::is_same_v<T, bool>) {
    if (!item.is_boolean()) Fail(file, field + "." + name, "true or false");
  } else if constexpr (std::is_integral_v<T>) {
    // A number written as 3.0 counts as a float and is refused. -1 passes for LevelAstrict but not
    // for the unsigned Code.
    if (!item.is_number_integer() || (std::is_unsigned_v<T> && item.get<int64_t>() < 0)) {
      Fail(file, field + "." + name, std::is_unsigned_v<T> ? "a non-negative integer" : "an integer");
    }
  } else {
    if (!item.is_string()) Fail(file, field + "." + name, "a text");
  }
  return item.get<T>();
}

GuideType ReadGuideType(const json& object, const char* name, const std::string& file, const std::string& field) {
  if (!object.contains(name)) return GuideType::Null;
  const json& item = object.at(name);
  std::optional<GuideType> type = item.is_string() ? ParseEnumName<GuideType>(item.get<std::string>()) : std::nullopt;
  if (!type) Fail(file, field + "." + name, "a guide type name (Null, FirstGame, TwoGame, ...)");
  return *type;
}

GuideStepMeg ReadStep(const json& item, const std::string& file, const std::string& field) {
  if (!item.is_object()) Fail(file, field, "a step object");
  GuideStepMeg step;
  step.ActivityName = Read<std::string>(item, "ActivityName", "", file, field);
  // Checked apart from Read, whose fallback would quietly turn a missing code into 0.
  if (!item.contains("Code")) Fail(file, field + ".Code", "the step code (missing)");
  step.Code = Read<uint32_t>(item, "Code", 0, file, field);
  int type = Read<int>(item, "MyGuideStepType", static_cast<int>(GuideStepType::N), file, field);
  // The range test relies on UIAndFunction and N being the lowest and highest enumerators. An
  // absent type becomes N, for which TryDoGuide neither broadcasts nor runs an action.
  if (type < static_cast<int>(GuideStepType::UIAndFunction) || type > static_cast<int>(GuideStepType::N)) {
    Fail(file, field + ".MyGuideStepType", "0 (UIAndFunction), 1 (UI), 2 (Function) or 3 (N)");
  }
  step.MyGuideStepType = static_cast<GuideStepType>(type);
  step.FunctionIndex = Read<int>(item, "FunctionIndex", 0, file, field);
  step.HaveStartAstrict = Read<bool>(item, "HvaeStartAstrict", false, file, field);
  step.LevelAstrict = Read<int>(item, "LevelAstrict", 0, file, field);
  step.UseVictory = Read<bool>(item, "UseVictory", false, file, field);
  step.IsVictory = Read<bool>(item, "IsVictory", false, file, field);
  step.HaveTouchEffect = Read<bool>(item, "HaveTouchEffect", false, file, field);
  step.UseBackMain = Read<bool>(item, "UseBackMain", false, file, field);
  return step;
}

GuideConfig ReadGuide(const json& value, const std::string& file, const std::string& field) {
  if (!value.is_object()) Fail(file, field, "a guide object");
  GuideConfig guide;
  // At least one step is required because GuideService takes Function.back() as the step that
  // marks a guide finished.
  if (!value.contains("Function") || !value.at("Function").is_array() || value.at("Function").empty()) {
    Fail(file, field + ".Function", "a non-empty list of steps");
  }
  std::set<uint32_t> codes;
  int index = 0;
  for (const json& item : value.at("Function")) {
    std::string stepField = field + ".Function[" + std::to_string(index++) + "]";
    guide.Function.push_back(ReadStep(item, file, stepField));
    // GuideService finds steps by code when it resumes or advances a guide, so a repeated code
    // would be ambiguous.
    if (!codes.insert(guide.Function.back().Code).second) Fail(file, stepField + ".Code", "a code unique in the guide");
  }
  if (value.contains("SaveStep")) {
    const json& saves = value.at("SaveStep");
    if (!saves.is_object()) Fail(file, field + ".SaveStep", "an object of step index -> step code");
    for (auto it = saves.begin(); it != saves.end(); ++it) {
      std::string saveField = field + ".SaveStep." + it.key();
      size_t used = 0;
      int stepIndex = -1;
      try {
        stepIndex = std::stoi(it.key(), &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // JSON keys are text, so the whole key must be a number: for "2x" stoi uses one of two
      // characters and the key is refused. Text that stoi rejects or that overflows leaves
      // stepIndex at -1 and fails as well.
      if (used != it.key().size() || stepIndex < 0 || stepIndex >= guide.MaxStep()) {
        Fail(file, saveField, "a step index of the guide");
      }
      if (!it.value().is_number_integer() || !codes.count(it.value().get<uint32_t>())) {
        Fail(file, saveField, "the code of one of the guide's steps");
      }
      // The code may belong to a different step than the index. An entry "4": 3 saves code 3 on
      // reaching index 4, so the guide later resumes at the step with code 3.
      guide.SaveStep[stepIndex] = it.value().get<uint32_t>();
    }
  }
  guide.NeedGuide = ReadGuideType(value, "NeedGuide", file, field);
  guide.NextGuide = ReadGuideType(value, "NextGuide", file, field);
  return guide;
}

}  // namespace

std::shared_ptr<GuideConfigs> GuideConfigs::Parse(const json& value, const std::string& file) {
  if (!value.is_object() || !value.contains("AllGuide") || !value.at("AllGuide").is_object()) {
    Fail(file, "AllGuide", "an object of guide type name -> guide");
  }
  auto configs = std::make_shared<GuideConfigs>();
  const json& all = value.at("AllGuide");
  for (auto it = all.begin(); it != all.end(); ++it) {
    std::optional<GuideType> type = ParseEnumName<GuideType>(it.key());
    // Null is refused as a key because in NeedGuide and NextGuide it means that there is no such
    // guide.
    if (!type || *type == GuideType::Null) Fail(file, "AllGuide." + it.key(), "a guide type name other than Null");
    configs->AllGuide[*type] = ReadGuide(it.value(), file, "AllGuide." + it.key());
  }
  for (const auto& [type, guide] : configs->AllGuide) {
    for (GuideType other : {guide.NeedGuide, guide.NextGuide}) {
      // A guide that needs itself could not start, since StartGuide would wait for it to be
      // finished first. Unset links are Null and pass.
      if (other == type) Fail(file, "AllGuide." + EnumName(type), "a NeedGuide and NextGuide other than itself");
    }
  }
  return configs;
}

void GuideConfigs::RegisterAssetType() {
  engine::AssetLoaders::Register("GuideConfigs", [](const engine::AssetEntry& entry) -> std::shared_ptr<engine::Asset> {
    if (!entry.Json.contains("file") || !entry.Json.at("file").is_string()) {
      throw engine::DataError(entry.ManifestPath, entry.Index, entry.Key, "a \"file\" naming the guides' JSON");
    }
    std::string relative = entry.Json.at("file").get<std::string>();
    std::string path = entry.FilePath(relative);
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
    // reports together with the file's path.
    json value = json::parse(entry.ReadFileText(relative), nullptr, false);
    if (value.is_discarded()) throw engine::DataError(path, 0, "", "JSON text");
    return Parse(value, path);
  });
}

}  // namespace siege
