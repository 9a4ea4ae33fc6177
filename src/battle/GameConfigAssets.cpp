/*
 * Converts battle JSON into typed records and registers the converters as asset loaders, along
 * with factories for prefab components. A registered loader takes the manifest entry's JSON,
 * inline or from a file, and passes it to a Parse function. That function walks the tree through
 * nested Reader objects, each of which carries the file name and the key path so far, so a failed
 * check can name the exact field. Levels need a second pass after reading, because links and
 * scripted moves refer to towers by id. Readers only borrow the JSON, so the records must copy out
 * what they keep.
 */
#include "src/battle/GameConfigAssets.h"

#include "engine/core/DataError.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "src/battle/Billboard.h"
#include "src/battle/BuildAI.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/battle/Floor.h"
#include "src/battle/LineServices.h"

#include <array>
#include <functional>

namespace siege {
namespace {

using nlohmann::json;

// Reads fields of one JSON object, naming file and field path in every error.
class Reader {
public:
  // The node is kept by reference and must outlive the Reader. The body may call Fail because
  // value, file and path are declared, and so initialised, before it runs.
  Reader(const json& node, std::string fileName, std::string keyPath)
      : value(node), file(std::move(fileName)), path(keyPath) {
    if (!node.is_object()) Fail("", "an object");
  }

  // Marked noreturn because functions such as Color and Enum end in this call without a return
  // statement, and the checks elsewhere rely on it to stop reading.
  [[noreturn]] void Fail(const std::string& field, const std::string& expected) const {
    throw engine::DataError(file, 0, Join(field), expected);
  }
  // Builds the path shown in errors: path "A" and field "B" give "A.B". An empty field gives the
  // path itself, and at the root the field stands alone without a leading dot.
  std::string Join(const std::string& field) const {
    return path.empty() ? field : field.empty() ? path : path + "." + field;
  }
  bool Has(const std::string& field) const { return value.contains(field); }
  // Returns a reference into the borrowed JSON, not a copy. The explicit check turns a missing key
  // into an error with file and path.
  const json& At(const std::string& field) const {
    if (!value.contains(field)) Fail(field, "a value (missing)");
    return value.at(field);
  }
  Reader Child(const std::string& field) const { return Reader(At(field), file, Join(field)); }

  // The fallback covers a missing key only; a key that is present with null or text still fails.
  // Without a fallback the field is required, since At rejects its absence.
  float Float(const std::string& field, std::optional<float> fallback = std::nullopt) const {
    if (!Has(field) && fallback) return *fallback;
    const json& v = At(field);
    if (!v.is_number()) Fail(field, "a number");
    return v.get<float>();
  }
  int Int(const std::string& field, std::optional<int> fallback = std::nullopt) const {
    // This tests whether a fallback was passed, not its value, so a fallback of 0 counts. The type
    // check below refuses numbers written with a fraction, even 3.0.
    if (!Has(field) && fallback) return *fallback;
    const json& v = At(field);
    if (!v.is_number_integer()) Fail(field, "a whole number");
    return v.get<int>();
  }
  bool Bool(const std::string& field, bool fallback) const {
    if (!Has(field)) return fallback;
    if (!At(field).is_boolean()) Fail(field, "true or false");
    return At(field).get<bool>();
  }
  std::string String(const std::string& field, std::string fallback) const {
    if (!Has(field)) return fallback;
    if (!At(field).is_string()) Fail(field, "a text");
    return At(field).get<std::string>();
  }
  template <int N>
  glm::vec<N, float> Vec(const std::string& field, std::optional<glm::vec<N, float>> fallback = std::nullopt) const {
    if (!Has(field) && fallback) return *fallback;
    const json& v = At(field);
    // The length must match exactly: a Vec<3> field takes neither two nor four numbers.
    if (!v.is_array() || v.size() != N) Fail(field, "a list of " + std::to_string(N) + " numbers");
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) {
      if (!v[i].is_number()) Fail(field, "a list of " + std::to_string(N) + " numbers");
      out[i] = v[i].get<float>();
    }
    return out;
  }
  // A missing field gives an empty list here instead of an error. Callers that need entries must
  // test for empty themselves.
  std::vector<int> IntList(const std::string& field) const {
    std::vector<int> out;
    if (!Has(field)) return out;
    const json& v = At(field);
    if (!v.is_array()) Fail(field, "a list of whole numbers");
    for (const json& item : v) {
      if (!item.is_number_integer()) Fail(field, "a list of whole numbers");
      out.push_back(item.get<int>());
    }
    return out;
  }
  glm::vec4 Color(const std::string& field) const {
    const json& v = At(field);
    if (v.is_string()) {
      std::string text = v.get<std::string>();
      if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
          text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        // Each pair of hex digits becomes a value from 0 to 1. "#FF8000" has pairs FF, 80 and 00,
        // which give 1, 128/255 (about 0.5) and 0; with only seven characters the alpha is 1.
        auto channel = [&](size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f; };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
      }
    } else if (v.is_array() && v.size() == 4) {
      // Four numbers are taken as they stand, without the division by 255 that hex text gets.
      return Vec<4>(field);
    }
    Fail(field, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or four numbers");
  }
  engine::AnimationCurve Curve(const std::string& field) const {
    const json& v = At(field);
    // Both named curves run from value 0 at time 0 to value 1 at time 1. Other shapes must be
    // given as explicit keys, and an empty list is refused.
    if (v.is_string() && v.get<std::string>() == "Linear") return engine::AnimationCurve::Linear(0, 0, 1, 1);
    if (v.is_string() && v.get<std::string>() == "EaseInOut") return engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    if (!v.is_array() || v.empty()) Fail(field, "\"Linear\", \"EaseInOut\" or a list of [time, value, in, out] keys");
    std::vector<engine::Keyframe> keys;
    for (const json& key : v) {
      if (!key.is_array() || key.size() != 4) Fail(field, "keys of four numbers [time, value, in, out]");
      for (const json& n : key) {
        if (!n.is_number()) Fail(field, "keys of four numbers [time, value, in, out]");
      }
      keys.push_back({key[0].get<float>(), key[1].get<float>(), key[2].get<float>(), key[3].get<float>()});
    }
    return engine::AnimationCurve(std::move(keys));
  }

  // An enumeration written by name (or as its number).
  template <typename E, size_t N>
  E Enum(const json& v, const std::string& field, const std::array<E, N>& all) const {
    // Only members of the list passed in can match, so a shorter list narrows what a field
    // accepts. The same list supplies the names shown in the error.
    for (E e : all) {
      if ((v.is_string() && v.get<std::string>() == ToString(e)) ||
          (v.is_number_integer() && v.get<int>() == static_cast<int>(e))) {
        return e;
      }
    }
    std::string names;
    for (E e : all) names += (names.empty() ? "" : ", ") + ToString(e);
    Fail(field, "one of " + names);
  }
  // Falls back only when the field is missing. A name that is present but unknown is an error, so
  // a misspelling does not silently turn into the default.
  template <typename E, size_t N>
  E Enum(const std::string& field, const std::array<E, N>& all, E fallback) const {
    if (!Has(field)) return fallback;
    return Enum(At(field), field, all);
  }
  // An object keyed by enumeration names.
  template <typename E, size_t N, typename F>
  void EachKey(const std::string& field, const std::array<E, N>& all, F&& read) const {
    if (!Has(field)) return;
    const json& v = At(field);
    if (!v.is_object()) Fail(field, "an object keyed by names");
    for (auto it = v.begin(); it != v.end(); ++it) {
      // The key is wrapped as a JSON string so it can go through the same Enum check. Object keys
      // are text, so the numeric form is not available here. A match means the key equals
      // ToString(key), which lets callbacks look the value up again by that name.
      E key = Enum(json(it.key()), field + "." + it.key(), all);
      read(key, field + "." + it.key());
    }
  }
  // Borrowed from the caller; a Reader must not be stored beyond the life of the JSON document it
  // points into.
  const json& value;
  std::string file;
  std::string path;
};

// These lists define what Enum and EachKey accept, so a new enumerator is rejected in the data
// until it is added here. Kinds and TowerKinds are also looped over for required fields, so adding
// to them makes existing data without the new entry fail.
constexpr std::array<RoleType, 3> Kinds = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};
constexpr std::array<TowerGainType, 3> TowerKinds = {TowerGainType::Normal, TowerGainType::Attack,
                                                     TowerGainType::Defence};
constexpr std::array<SkinType, 7> Slots = {SkinType::Shield, SkinType::Clothes, SkinType::Weapon,       SkinType::Map,
                                           SkinType::Lance,  SkinType::Horse,   SkinType::OnHorseWeapon};
constexpr std::array<CameraType, 6> Views = {CameraType::Main,          CameraType::Battle,
                                             CameraType::SkinShop,      CameraType::BattleModel_0,
                                             CameraType::BattleModel_1, CameraType::MainToBattleModel_0};
constexpr std::array<PlaneStyle, 1> Styles = {PlaneStyle::Ye};
constexpr std::array<GPUAnimaArmsType, 3> ArmsSets = {GPUAnimaArmsType::DAOBIN, GPUAnimaArmsType::QIANGBIN,
                                                      GPUAnimaArmsType::QIBING};
constexpr std::array<BarrierType, 2> BarrierKinds = {BarrierType::Box, BarrierType::Circle};
constexpr std::array<AiDataType, 2> AiSources = {AiDataType::Custom, AiDataType::Inside};
constexpr std::array<GridPlaneStyleType, 1> TileStyles = {GridPlaneStyleType::General};

}  // namespace
}  // namespace siege

namespace siege {

namespace {

TowerColor ReadColor(const Reader& r) { return {r.Color("StartColor"), r.Color("EndColor")}; }

// Reads one view's settings. FieldOfView, Pos and Angle are required; ChangeTime may be left out
// or list just some of the views it changes from.
CameraMeg ReadCameraMeg(const Reader& r) {
  CameraMeg meg;
  meg.FieldOfView = r.Float("FieldOfView");
  meg.Pos = r.Vec<3>("Pos");
  meg.Angle = r.Vec<3>("Angle");
  r.EachKey("ChangeTime", Views, [&](CameraType from, const std::string& field) {
    // The field passed in is relative to r, for example "ChangeTime." plus the view name, and Fail
    // puts r's own path in front of it.
    if (!r.At("ChangeTime").at(ToString(from)).is_number()) r.Fail(field, "a number of seconds");
    meg.ChangeTime[from] = r.At("ChangeTime").at(ToString(from)).get<float>();
  });
  if (r.Has("DefaultAnimationCurve")) meg.DefaultAnimationCurve = r.Curve("DefaultAnimationCurve");
  meg.MyPos = r.Bool("MyPos", false);
  // A curve is required once its flag is true and ignored while the flag is false, even if the
  // data holds one. The distance and rotation pairs below follow the same rule.
  if (meg.MyPos) meg.PosAnimationCurve = r.Curve("PosAnimationCurve");
  meg.ShadowDistance = r.Int("ShadowDistance", 50);
  meg.MyDistance = r.Bool("MyDistance", false);
  if (meg.MyDistance) meg.DistanceAnimationCurve = r.Curve("DistanceAnimationCurve");
  meg.MyRote = r.Bool("MyRote", false);
  if (meg.MyRote) meg.RoteAnimaCur = r.Curve("RoteAnimaCur");
  meg.MyMatrixLerp = r.Bool("MyMatrixLerp", false);
  return meg;
}

// Only Pos and BuildId are required. CanLinkBuildId is stored unchecked here, since the ids it
// names may belong to towers not read yet; CheckLevel tests them.
BuildStartData ReadBuild(const Reader& r) {
  BuildStartData data;
  data.GroupType = r.Enum("GroupType", AllGroupTypes, GroupType::Zero);
  data.StartNum = r.Int("StartNum", 5);
  data.ShowRoleType = r.Enum("ShowRoleType", Kinds, RoleType::Infantry);
  data.TowerType = r.Enum("TowerType", TowerKinds, TowerGainType::Normal);
  data.MaxNum = r.Int("MaxNum", 95);
  data.Pos = r.Vec<3>("Pos");
  data.BuildId = r.Int("BuildId");
  data.CanLinkBuildId = r.IntList("CanLinkBuildId");
  // The check runs after defaults are filled in, so a StartNum of 100 with no MaxNum fails against
  // the default 95.
  if (data.StartNum < 0 || data.MaxNum < data.StartNum) r.Fail("MaxNum", "0 <= StartNum <= MaxNum");
  return data;
}

MapPlaneData ReadMap(const Reader& r) {
  MapPlaneData map;
  glm::vec2 size = r.Vec<2>("MapSize");
  map.MapSize = glm::ivec2(size);
  // The bounds are tested before the grid is allocated, which limits it to 256 x 256 = 65536
  // cells. A size of 0 is allowed and leaves no cell that the Cells list could name.
  if (map.MapSize.x < 0 || map.MapSize.y < 0 || map.MapSize.x > 256 || map.MapSize.y > 256) {
    r.Fail("MapSize", "two whole numbers from 0 to 256");
  }
  map.MapPos = r.Vec<3>("MapPos", glm::vec3(0.0f));
  map.MapPosAmend = r.Vec<3>("MapPosAmend", glm::vec3(0.0f));
  map.MyStyle = r.Enum("MyStyle", TileStyles, GridPlaneStyleType::General);
  GridPlaneType fill = r.Enum("DefaultType", AllGridPlaneTypes(), GridPlaneType::Fill);
  // The grid is indexed [x][y]: a MapSize of 3 by 2 makes three inner vectors of two cells. Every
  // cell starts as DefaultType, and Cells then overrides single ones.
  map.MyType.assign(map.MapSize.x, std::vector<GridPlaneType>(map.MapSize.y, fill));
  if (r.Has("Cells")) {
    const json& cells = r.At("Cells");
    if (!cells.is_array()) r.Fail("Cells", "a list of {x, y, Type}");
    for (size_t i = 0; i < cells.size(); ++i) {
      Reader cell(cells[i], r.file, r.Join("Cells[" + std::to_string(i) + "]"));
      int x = cell.Int("x");
      int y = cell.Int("y");
      // Both coordinates are tested before the write below, which indexes the vectors without a
      // check of its own.
      if (x < 0 || y < 0 || x >= map.MapSize.x || y >= map.MapSize.y) cell.Fail("x", "a cell inside MapSize");
      // A cell listed without a Type becomes Fill, whatever DefaultType is. If a cell is listed
      // twice, the later entry wins.
      map.MyType[x][y] = cell.Enum("Type", AllGridPlaneTypes(), GridPlaneType::Fill);
    }
  }
  return map;
}

// Reads one computer side. Without AiData the record keeps its default AiData. The side and the
// tower ids in MustDoActs are not judged here, because that needs the whole level; CheckLevel does
// it.
PlayerAIData ReadPlayerAi(const Reader& r) {
  PlayerAIData data;
  data.AiDataType = r.Enum("AiDataType", AiSources, AiDataType::Inside);
  data.GroupType = r.Enum("GroupType", AllGroupTypes, GroupType::Two);
  data.AILevel = r.Int("AILevel", 0);
  if (r.Has("AiData")) data.AiData = GameConfigAssets::ParseAIData(r.At("AiData"), r.file, r.Join("AiData"));
  if (r.Has("MustDoActs")) {
    const json& acts = r.At("MustDoActs");
    if (!acts.is_array()) r.Fail("MustDoActs", "a list");
    for (size_t i = 0; i < acts.size(); ++i) {
      Reader act(acts[i], r.file, r.Join("MustDoActs[" + std::to_string(i) + "]"));
      // Moves are appended in the order the data lists them. Both tower ids are required, while a
      // missing wait time means 0.
      data.MustDoActs.push_back({act.Int("FromBuildId"), act.Int("ToBuildId"), act.Float("NextWaitTime", 0.0f)});
    }
  }
  return data;
}

// Calls read for each object of a list, in order; a missing field counts as an empty list. Each
// item gets its own Reader with the index in its path, such as "LevelConfigs[2]". That Reader is a
// temporary, so the callback must not keep it.
template <typename F>
void EachItem(const Reader& r, const std::string& field, F&& read) {
  if (!r.Has(field)) return;
  const json& list = r.At(field);
  if (!list.is_array()) r.Fail(field, "a list");
  for (size_t i = 0; i < list.size(); ++i) read(Reader(list[i], r.file, r.Join(field + "[" + std::to_string(i) + "]")));
}

// Builds a level from the readers above. The tower, AI and barrier lists may be missing, but
// MyMapPlaneData and CameraSaveData must be present. The result still has to go through
// CheckLevel.
LevelConfig ReadLevel(const Reader& r) {
  LevelConfig level;
  level.LevelId = r.Int("LevelId");
  level.NameText = r.Int("NameText", 0);
  level.TipText = r.Int("TipText", 0);
  EachItem(r, "BuildStartDatas", [&](const Reader& item) { level.BuildStartDatas.push_back(ReadBuild(item)); });
  EachItem(r, "PlayerAis", [&](const Reader& item) { level.PlayerAis.push_back(ReadPlayerAi(item)); });
  level.MyMapPlaneData = ReadMap(r.Child("MyMapPlaneData"));
  EachItem(r, "BarrierDatas", [&](const Reader& item) {
    BarrierData data;
    data.Id = item.Int("Id", 0);
    data.Type = item.Enum("Type", BarrierKinds, BarrierType::Box);
    data.Position = item.Vec<3>("Position");
    data.Rotation = item.Vec<3>("Rotation", glm::vec3(0.0f));
    data.Scale = item.Vec<3>("Scale", glm::vec3(1.0f));
    level.BarrierDatas.push_back(data);
  });
  Reader camera = r.Child("CameraSaveData");
  // The position key is read as "Postion", so the data must spell it that way.
  level.CameraSaveData = {camera.Vec<3>("Postion"), camera.Vec<3>("Rotation"), camera.Float("FieldOfView", 50.0f)};
  return level;
}

// Cross-checks a design: unique tower ids, links and scripted moves naming towers of the level.
void CheckLevel(const LevelConfig& level, const Reader& r) {
  // All ids are gathered before any link is looked at, because a tower may link to one that comes
  // later in the list: tower 1 may name tower 2 before tower 2's record appears. A failed insert
  // reveals a repeated id.
  std::map<int, bool> ids;
  for (const BuildStartData& build : level.BuildStartDatas) {
    if (!ids.emplace(build.BuildId, true).second) r.Fail("BuildStartDatas", "unique BuildId values");
  }
  for (const BuildStartData& build : level.BuildStartDatas) {
    for (int id : build.CanLinkBuildId) {
      if (!ids.count(id))
        r.Fail("BuildStartDatas.CanLinkBuildId", "ids of towers of this level, got " + std::to_string(id));
    }
  }
  std::map<GroupType, bool> sides;
  for (const PlayerAIData& ai : level.PlayerAis) {
    // Zero and One may not have an AI record, and a failed insert catches a second record for the
    // same side. Two records that both leave out GroupType therefore clash, since each defaults to
    // Two.
    if (ai.GroupType == GroupType::One || ai.GroupType == GroupType::Zero ||
        !sides.emplace(ai.GroupType, true).second) {
      r.Fail("PlayerAis", "one record per computer side (Two to Six)");
    }
    for (const MustDoAct& act : ai.MustDoActs) {
      if (!ids.count(act.FromBuildId) || !ids.count(act.ToBuildId))
        r.Fail("PlayerAis.MustDoActs", "tower ids of this level");
    }
  }
}

// Gets the JSON for an entry. An inline "value" takes precedence, and "file" is read only without
// one. Text that does not parse is reported against that file, a missing source against the
// manifest.
json EntryValue(const engine::AssetEntry& entry) {
  if (entry.Json.contains("value")) return entry.Json.at("value");
  if (!entry.Json.contains("file") || !entry.Json.at("file").is_string()) {
    throw engine::DataError(entry.ManifestPath, entry.Index, entry.Key, "a \"value\" or a \"file\"");
  }
  std::string relative = entry.Json.at("file").get<std::string>();
  try {
    return json::parse(entry.ReadFileText(relative));
  } catch (const json::parse_error& error) {
    throw engine::DataError(entry.FilePath(relative), 0, "", std::string("valid JSON: ") + error.what());
  }
}

// Adapts a Parse function to the loader signature. The parse function is copied into the closure
// because the loader is called after this function has returned.
template <typename F>
engine::AssetLoader Loader(F parse) {
  return [parse](const engine::AssetEntry& entry) -> std::shared_ptr<engine::Asset> {
    std::string file =
        entry.Json.contains("file") ? entry.FilePath(entry.Json.at("file").get<std::string>()) : entry.ManifestPath;
    // The JSON from EntryValue is a temporary that lives until parse returns. Readers inside parse
    // may refer to it, but the returned config must not.
    return parse(EntryValue(entry), file);
  };
}

}  // namespace

// Used for both the shared presets and a level's own AiData, hence the path argument that keeps
// errors exact. Every field has a default, so an empty object gives a complete record.
AIData GameConfigAssets::ParseAIData(const json& value, const std::string& file, const std::string& field) {
  Reader r(value, file, field);
  AIData data;
  data.StartActTime = r.Float("StartActTime", 5.0f);
  data.ActWaitTime = r.Float("ActWaitTime", 2.0f);
  data.AttackWeight = r.Int("AttackWeight", 0);
  data.SelfAddWeight = r.Int("SelfAddWeight", 0);
  if (data.AttackWeight < 0 || data.SelfAddWeight < 0) r.Fail("AttackWeight", "weights of 0 or more");
  data.IsKnowSaveLow = r.Bool("IsKnowSaveLow", false);
  data.IsKnowSpecialTower = r.Bool("IsKnowSpecialTower", false);
  data.IsTryingCutPath = r.Bool("IsTryingCutPath", false);
  data.IsDefence = r.Bool("IsDefence", false);
  data.IsLookAhead = r.Bool("IsLookAhead", false);
  data.IsKnowCounters = r.Bool("IsKnowCounters", false);
  data.IsGangUp = r.Bool("IsGangUp", false);
  data.IsGuardFalling = r.Bool("IsGuardFalling", false);
  data.IsCutUnpaid = r.Bool("IsCutUnpaid", false);
  data.IsGrowFirst = r.Bool("IsGrowFirst", false);
  return data;
}

// Reads the tuning values. Fields fetched through EachKey may be missing or partial, while the
// loops over Kinds and TowerKinds demand an entry for each enumerator.
std::shared_ptr<GameContentValueConfig> GameConfigAssets::ParseContentValues(const json& value,
                                                                             const std::string& file) {
  Reader r(value, file, "");
  auto config = std::make_shared<GameContentValueConfig>();
  config->ClosestBuildAdsorb = r.Float("ClosestBuildAdsorb");
  r.EachKey("TowerColors", AllGroupTypes, [&](GroupType side, const std::string& field) {
    // The field can serve directly as the child's path because r sits at the root with an empty
    // path. Under a nested reader it would have to go through Join first.
    config->TowerColors[side] = ReadColor(Reader(r.At("TowerColors").at(ToString(side)), file, field));
  });
  r.EachKey("PlaneColors", Styles, [&](PlaneStyle style, const std::string& field) {
    config->PlaneColors[style] = ReadColor(Reader(r.At("PlaneColors").at(ToString(style)), file, field));
  });
  config->OneLevelNum = r.Int("OneLevelNum");
  // The JSON keys are "TowerBottomHight" and "TowerFloorHight", spelled differently from the
  // members they fill.
  config->TowerBottomHeight = r.Float("TowerBottomHight");
  config->TowerFloorHeight = r.Float("TowerFloorHight");
  Reader speeds = r.Child("RoleMoveSpeed");
  for (RoleType kind : Kinds) config->RoleMoveSpeed[kind] = speeds.Float(ToString(kind));
  r.EachKey("RoleToRoleAmend", Kinds, [&](RoleType attack, const std::string& field) {
    Reader row(r.At("RoleToRoleAmend").at(ToString(attack)), file, field);
    // The outer key is the attacking kind and the inner key the kind it is matched against. A pair
    // left out of the row gets no entry in the inner map, so code that uses the table must allow
    // for a missing pair.
    auto& inner = config->RoleToRoleAmend[attack];
    for (RoleType bruise : Kinds) {
      if (row.Has(ToString(bruise))) inner[bruise] = row.Float(ToString(bruise));
    }
  });
  r.EachKey("RoleInBuildAmend", TowerKinds, [&](TowerGainType kind, const std::string&) {
    config->RoleInBuildAmend[kind] = r.Child("RoleInBuildAmend").Float(ToString(kind));
  });
  Reader timing = r.Child("ActivityTimeConfig");
  for (TowerGainType kind : TowerKinds) {
    glm::vec3 t = timing.Vec<3>(ToString(kind));
    // Only y and z are constrained: [0, 1, 2] passes and [0, 2, 1] fails. Equal y and z are
    // allowed, but y must be above zero.
    if (!(t.y > 0.0f && t.y <= t.z)) timing.Fail(ToString(kind), "[x, y, z] with 0 < y <= z");
    config->ActivityTimeConfig[kind] = t;
  }
  Reader exits = r.Child("ExitNumberArea");
  for (RoleType kind : Kinds) {
    std::vector<int> area = exits.IntList(ToString(kind));
    // IntList gives an empty list for a missing key as well as for [], so this one test refuses
    // both.
    if (area.empty()) exits.Fail(ToString(kind), "a list of rising soldier counts");
    config->ExitNumberArea[kind] = area;
  }
  r.EachKey("DefaultSkin", Slots, [&](SkinType slot, const std::string&) {
    config->DefaultSkin[slot] = r.Child("DefaultSkin").Int(ToString(slot));
  });
  return config;
}

// Reads the AI presets in list order. The order matters beyond lookup, because the last preset
// also stands in for the bot's data when none is given.
std::shared_ptr<GameAILevelConfig> GameConfigAssets::ParseAILevels(const json& value, const std::string& file) {
  Reader r(value, file, "");
  auto config = std::make_shared<GameAILevelConfig>();
  EachItem(r, "PlayerAiDatas",
           [&](const Reader& item) { config->PlayerAiDatas.push_back(ParseAIData(item.value, file, item.path)); });
  // This must come before the fallback below, since back() on an empty vector is undefined.
  if (config->PlayerAiDatas.empty()) r.Fail("PlayerAiDatas", "at least one preset");
  config->PlayerBotAiData = r.Has("PlayerBotAiData") ? ParseAIData(r.At("PlayerBotAiData"), file, "PlayerBotAiData")
                                                     : config->PlayerAiDatas.back();
  return config;
}

std::shared_ptr<GameADConfig> GameConfigAssets::ParseAD(const json& value, const std::string& file) {
  Reader r(value, file, "");
  auto config = std::make_shared<GameADConfig>();
  config->ActivityTimeRate = r.Float("ActivityTimeRate");
  config->FightValueRate = r.Float("FightValueRate");
  r.EachKey("SkinADCount", Slots, [&](SkinType slot, const std::string&) {
    config->SkinADCount[slot] = r.Child("SkinADCount").Int(ToString(slot));
  });
  config->SkinAD_CD = r.Int("SkinAD_CD", 0);
  // Reads into an int first so that the range can be tested before narrowing. Cast directly, 70000
  // would wrap to 4464 and -1 to 65535.
  auto u16 = [&](const char* field) {
    int v = r.Int(field, 0);
    if (v < 0 || v > 65535) r.Fail(field, "a whole number from 0 to 65535");
    return static_cast<uint16_t>(v);
  };
  config->AutoGoldValue = u16("AutoGoldValue");
  config->GoldValue = u16("GoldValue");
  config->SuperGoldValue = u16("SuperGoldValue");
  config->OpenSuperRewardCount = r.Int("OpenSuperRewardCount", 0);
  config->OpenSuperRewardRate = r.Int("OpenSuperRewardRate", 0);
  return config;
}

std::shared_ptr<GameCameraConfig> GameConfigAssets::ParseCamera(const json& value, const std::string& file) {
  Reader r(value, file, "");
  auto config = std::make_shared<GameCameraConfig>();
  // Views missing from CameraMegs get no entry in the map. CameraFieldView below is required.
  r.EachKey("CameraMegs", Views, [&](CameraType view, const std::string& field) {
    config->CameraMegs[view] = ReadCameraMeg(Reader(r.At("CameraMegs").at(ToString(view)), file, field));
  });
  config->CameraFieldView = r.Vec<2>("CameraFieldView");
  // The JSON key is "MianRolePos", while the member is MainRolePos. The list is optional, but an
  // item that is not an array of three is refused.
  if (r.Has("MianRolePos")) {
    for (const json& p : r.At("MianRolePos")) {
      if (!p.is_array() || p.size() != 3) r.Fail("MianRolePos", "a list of [x, y, z]");
      config->MainRolePos.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
  }
  return config;
}

std::shared_ptr<GameGPUConfig> GameConfigAssets::ParseGPU(const json& value, const std::string& file) {
  Reader r(value, file, "");
  auto config = std::make_shared<GameGPUConfig>();
  if (r.Has("GPUCurve")) config->GPUCurve = r.Curve("GPUCurve");
  r.EachKey("ClipInfos", ArmsSets, [&](GPUAnimaArmsType arms, const std::string& field) {
    // EachItem reads a list from a named field of an object, but here the list is the value
    // itself, so it is copied into a small object under "Clips". That object must stay alive while
    // list is used. The extra name also shows up in error paths, which end in ".Clips[0]" for the
    // first clip.
    json wrapped = json::object();
    wrapped["Clips"] = r.At("ClipInfos").at(ToString(arms));
    Reader list(wrapped, file, field);
    EachItem(list, "Clips", [&](const Reader& clip) {
      glm::vec2 range = clip.Vec<2>("FrameRange");
      // Equal ends are allowed, so [4, 4] passes while [5, 4] fails.
      if (range.y < range.x) clip.Fail("FrameRange", "[first, last] with first <= last");
      config->ClipInfos[arms].push_back({clip.String("Name", ""), clip.Bool("isLoop", false), glm::ivec2(range)});
    });
  });
  config->UniversalRole = r.String("UniversalRole", "");
  return config;
}

// Reads the levels one by one and checks each before going on to the next, so the first bad level
// stops the load. Checks inside a level happen in CheckLevel; uniqueness across levels is left to
// Init.
std::shared_ptr<LevelConfigCategory> GameConfigAssets::ParseLevels(const json& value, const std::string& file) {
  Reader r(value, file, "");
  auto category = std::make_shared<LevelConfigCategory>();
  EachItem(r, "LevelConfigs", [&](const Reader& item) {
    category->LevelConfigs.push_back(ReadLevel(item));
    CheckLevel(category->LevelConfigs.back(), item);
  });
  try {
    // Init runs once the list is complete. Its invalid_argument is turned into a DataError here so
    // that the message also names the file.
    category->Init();
  } catch (const std::invalid_argument& error) {
    r.Fail("LevelConfigs", std::string("unique LevelId values: ") + error.what());
  }
  return category;
}

void GameConfigAssets::Register() {
  engine::AssetLoaders::Register("GameContentValueConfig", Loader(&ParseContentValues));
  engine::AssetLoaders::Register("GameAILevelConfig", Loader(&ParseAILevels));
  engine::AssetLoaders::Register("GameADConfig", Loader(&ParseAD));
  engine::AssetLoaders::Register("GameCameraConfig", Loader(&ParseCamera));
  engine::AssetLoaders::Register("GameGPUConfig", Loader(&ParseGPU));
  engine::AssetLoaders::Register("LevelConfigCategory", Loader(&ParseLevels));
  // GameConfig has a single field, so its parser is written in place. The value must still be an
  // object, and a missing Frame means 60.
  engine::AssetLoaders::Register("GameConfig", Loader([](const json& value, const std::string& file) {
                                   auto config = std::make_shared<GameConfig>();
                                   config->Frame = Reader(value, file, "").Int("Frame", 60);
                                   return config;
                                 }));
  engine::ComponentFactory::Register("Floor", [](const json& fields, const std::string&) {
    auto floor = std::make_unique<Floor>();
    floor->ColorParts = fields.value("ColorParts", 1);
    return floor;
  });
  engine::ComponentFactory::Register("BuildAI",
                                     [](const json&, const std::string&) { return std::make_unique<BuildAI>(); });
  engine::ComponentFactory::Register("Billboard",
                                     [](const json&, const std::string&) { return std::make_unique<Billboard>(); });
  // A counterpart of Reader::Vec for component fields, which arrive with a location text instead
  // of a Reader. A missing key gives the fallback; a present key must hold exactly three numbers.
  auto vec3 = [](const json& fields, const char* key, glm::vec3 fallback, const std::string& where) {
    if (!fields.contains(key)) return fallback;
    const json& v = fields.at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      throw engine::DataError(where, 0, key, "a list of 3 numbers");
    }
    return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  };
  // Registered only if no factory of that name exists, so one installed earlier stays in force.
  // This makes the result depend on the order of registration. The capsule below is handled the
  // same way.
  if (!engine::ComponentFactory::Find("BoxCollider")) {
    // vec3 is captured by value because the factory runs after Register has returned, when a
    // reference to the local lambda would dangle.
    engine::ComponentFactory::Register("BoxCollider", [vec3](const json& fields, const std::string& where) {
      auto box = std::make_unique<engine::BoxCollider>();
      box->size = vec3(fields, "size", glm::vec3(1.0f), where);
      box->center = vec3(fields, "center", glm::vec3(0.0f), where);
      box->isTrigger = fields.value("isTrigger", false);
      return box;
    });
  }
  if (!engine::ComponentFactory::Find("CapsuleCollider")) {
    engine::ComponentFactory::Register("CapsuleCollider", [vec3](const json& fields, const std::string& where) {
      auto capsule = std::make_unique<engine::CapsuleCollider>();
      capsule->center = vec3(fields, "center", glm::vec3(0.0f), where);
      // A capsule with no fields gets radius 0.5, height 2 and its centre at the origin, and is
      // not a trigger.
      capsule->radius = fields.value("radius", 0.5f);
      capsule->height = fields.value("height", 2.0f);
      capsule->isTrigger = fields.value("isTrigger", false);
      return capsule;
    });
  }
  engine::ComponentFactory::Register("Com_BuildMeg",
                                     [](const json&, const std::string&) { return std::make_unique<Com_BuildMeg>(); });
}

void RegisterBattleAssetTypes() { GameConfigAssets::Register(); }

}  // namespace siege
