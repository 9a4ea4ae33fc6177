#include "fuzz/FuzzEntryPoints.h"

#include "engine/core/AppPaths.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UiPackage.h"
#include "src/battle/GameConfigAssets.h"
#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigTableLoader.h"
#include "src/config/StringHelper.h"
#include "src/player/BuildSettings.h"
#include "src/player/CipherHelper.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/HideLocalData.h"
#include "src/player/LocalDataKinds.h"
#include "src/player/PlayerDataKey.h"
#include "src/player/PlayerRecords.h"
#include "src/player/SaveData.h"
#include "src/shell/AssetTypes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace siege::fuzz {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The name of the bundle, UI package and file the fuzzed text is written as.
constexpr const char* FuzzBundle = "fuzz";
constexpr const char* FuzzPackage = "Fuzz";

std::string& Scratch() {
  static std::string dir;
  return dir;
}

std::string Path(const std::string& relative) { return (fs::path(Scratch()) / relative).string(); }

std::string K(std::string_view key) { return std::string(key); }

// Input that is not JSON is the parser's business, not the loader's; such runs stop early.
std::optional<json> ParseJson(std::string_view input) {
  json value = json::parse(input.begin(), input.end(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

// The loaders promise a DataError for bad data; anything else escaping is a fault the fuzzer reports.
template <typename F>
void ExpectDataError(F&& step) {
  try {
    step();
  } catch (const engine::DataError&) {
  }
}

// Every save entry kind the player services keep, under their own member names, read once.
void ReadEveryEntry() {
  LocalDataInt gold(K(PlayerDataKey::Gold), 300);
  LocalDataBool shake(K(PlayerDataKey::IsShake), true);
  LocalDataString version(K(PlayerDataKey::LastLoadDataGameVersion), "0.0.0");
  LocalDataDouble volume(K(PlayerDataKey::CurrentVolume), 100);
  HideLocalDataInt frame(K(PlayerDataKey::CurrentFrame), 60);
  HideLocalDataDouble played(K(PlayerDataKey::TotalPlayedTime), 0);
  LocalDataList<int> events(K(PlayerDataKey::TarvoloCustomEventHis), {});
  LocalDataDic<RoleType, LocalRoleData> roles(K(PlayerDataKey::RoleDate), {});
  LocalDataDic<RoleType, int> upgrades(K(PlayerDataKey::UpgreadesCount), {});
  LocalDataDic<GuideType, LocalGuideData> guides(K(PlayerDataKey::GuideData), {});
  LocalDataCus<LocalAutoGold> autoGold(K(PlayerDataKey::AutoGold), {});
  LocalDataDic<SkinType, std::vector<LocalSkin>> skins(K(PlayerDataKey::GetSkin), {});
  LocalDataDic<SkinType, int> useSkin(K(PlayerDataKey::UseSkin), {});
  LocalDataCus<ADTaskSaveData> adTask(K(PlayerDataKey::ADTaskSaveData), {});

  (void)gold.ToString("");
  (void)shake.ToString("");
  (void)version.ToString("");
  (void)volume.ToString("F2");
  (void)frame.ToString("");
  (void)played.ToString("f0");
  (void)events.ToString("");
  (void)roles.ToString("");
  (void)upgrades.ToString("");
  (void)guides.ToString("");
  (void)autoGold.ToString("");
  (void)skins.ToString("");
  (void)useSkin.ToString("");
  (void)adTask.ToString("");
  // What was read must write back and encode again, as the next save does.
  roles.Save();
  skins.Save();
  (void)DataSaveHelper::GetSaveData();
}

void FeedSave(const std::string& fileText) {
  if (!DataSaveHelper::IsLoaded()) DataSaveHelper::LoadData();
  if (DataSaveHelper::ReWriteAllData(fileText)) ReadEveryEntry();
}

void SaveFile(std::string_view input) { FeedSave(std::string(input)); }

void SaveJsonText(std::string_view input) { FeedSave(StringHelper::Encode(std::string(input))); }

void SecretString(std::string_view input) {
  try {
    (void)SaveData::ConductDecrypt(std::string(input));
  } catch (const CipherError&) {
  }
}

void ConfigCell(std::string_view input) {
  static const std::vector<std::string> columns{"Cell"};
  ConfigCells cells;
  if (!input.empty())
    cells.emplace_back(std::string(input));
  else
    cells.emplace_back(std::nullopt);
  ConfigRowReader reader(cells, columns);
  ExpectDataError([&] { (void)reader.Int(0); });
  ExpectDataError([&] { (void)reader.Float(0); });
  ExpectDataError([&] { (void)reader.String(0); });
  ExpectDataError([&] { (void)reader.IntList(0); });
  ExpectDataError([&] { (void)reader.FloatList(0); });
}

// The first line names the row class; the rest is the table file.
void ConfigTable(std::string_view input) {
  size_t end = input.find('\n');
  if (end == std::string_view::npos) return;
  std::string rowName(input.substr(0, end));
  std::vector<std::string> names = ConfigTableLoader::RowNames();
  if (std::find(names.begin(), names.end(), rowName) == names.end()) return;
  ExpectDataError([&] { (void)ConfigTableLoader::Parse(rowName, input.substr(end + 1), "fuzz.tsv"); });
}

void BundleManifest(std::string_view input) {
  std::string assets = Path("assets");
  engine::FileSystem::WriteFileAtomic(Path("assets/bundles/fuzz/fuzz.json"), input);
  ExpectDataError([&] { (void)engine::AssetBundle::Load(assets, FuzzBundle); });
  ExpectDataError([&] { (void)engine::AssetBundle::Check(assets, FuzzBundle); });
  engine::World::Reset();
}

void PrefabDescription(std::string_view input) {
  std::optional<json> description = ParseJson(input);
  if (!description) return;
  engine::PrefabAsset prefab(*description, "fuzz.json:prefab");
  prefab.name = "prefab";
  ExpectDataError([&] {
    prefab.Validate();
    (void)prefab.Template();
  });
  engine::World::Reset();
}

void BattleConfig(std::string_view input) {
  std::optional<json> value = ParseJson(input);
  if (!value) return;
  const std::string file = "fuzz.json";
  ExpectDataError([&] { (void)GameConfigAssets::ParseContentValues(*value, file); });
  ExpectDataError([&] { (void)GameConfigAssets::ParseAILevels(*value, file); });
  ExpectDataError([&] { (void)GameConfigAssets::ParseAD(*value, file); });
  ExpectDataError([&] { (void)GameConfigAssets::ParseCamera(*value, file); });
  ExpectDataError([&] { (void)GameConfigAssets::ParseGPU(*value, file); });
  ExpectDataError([&] { (void)GameConfigAssets::ParseAIData(*value, file, "AIData"); });
  ExpectDataError([&] {
    std::shared_ptr<LevelConfigCategory> levels = GameConfigAssets::ParseLevels(*value, file);
    for (const LevelConfig& level : levels->LevelConfigs) (void)levels->CheckLevel(level.LevelId);
  });
}

void UiPackageFile(std::string_view input) {
  engine::UiPackage::RemoveAll();
  engine::UiPackage::SetDirectory(Path("ui"));
  engine::FileSystem::WriteFileAtomic(Path("ui/Fuzz.json"), input);
  ExpectDataError([&] {
    engine::UiPackage& package = engine::UiPackage::AddPackage(FuzzPackage);
    for (const auto& [name, item] : package.Items()) {
      if (item.Type == "component") (void)package.Build(item);
    }
  });
  engine::UiPackage::RemoveAll();
}

void BuildSettingsFile(std::string_view input) {
  std::optional<json> value = ParseJson(input);
  if (!value) return;
  ExpectDataError([&] { (void)BuildSettings::Parse(*value, "build.json"); });
}

void PreferenceFile(std::string_view input) {
  std::string folder = Path("prefs");
  std::error_code error;
  fs::remove_all(folder, error);
  engine::FileSystem::EnsureDirectory(folder);
  engine::FileSystem::WriteFileAtomic(Path("prefs/prefs.json"), input);
  std::string persistent = engine::AppPaths::PersistentDataDir();
  engine::AppPaths::SetPersistentDataDir(folder);
  engine::SingletonRegistry::TearDownAll();
  engine::PreferenceStore& store = engine::PreferenceStore::Instance();
  (void)store.GetString("key");
  store.SetString("key", "value");
  (void)store.Save();
  engine::SingletonRegistry::TearDownAll();
  engine::AppPaths::SetPersistentDataDir(persistent);
}

// Mirrors every shipped bundle file into the scratch bundle, so a fuzzed manifest can name real files.
void MirrorBundleFiles() {
  std::string target = Path("assets/bundles/fuzz");
  engine::FileSystem::EnsureDirectory(target);
  std::error_code error;
  fs::path shipped = fs::path(SIEGELINE_SOURCE_DATA_DIR) / "bundles";
  for (const auto& bundle : fs::directory_iterator(shipped, error)) {
    for (const auto& file : fs::directory_iterator(bundle.path(), error)) {
      fs::path link = fs::path(target) / file.path().filename();
      if (!fs::exists(link, error)) fs::create_symlink(file.path(), link, error);
    }
  }
  engine::FileSystem::EnsureDirectory(Path("ui"));
}

}  // namespace

const std::vector<FuzzEntryPoints::Target>& FuzzEntryPoints::All() {
  static const std::vector<Target> targets{
      {"save_file", &SaveFile},
      {"save_json", &SaveJsonText},
      {"secret_string", &SecretString},
      {"config_cell", &ConfigCell},
      {"config_table", &ConfigTable},
      {"bundle_manifest", &BundleManifest},
      {"prefab", &PrefabDescription},
      {"battle_config", &BattleConfig},
      {"ui_package", &UiPackageFile},
      {"build_settings", &BuildSettingsFile},
      {"preference_store", &PreferenceFile},
  };
  return targets;
}

const FuzzEntryPoints::Target* FuzzEntryPoints::Find(std::string_view name) {
  for (const Target& target : All()) {
    if (name == target.Name) return &target;
  }
  return nullptr;
}

void FuzzEntryPoints::Prepare(const std::string& scratchDir) {
  Scratch() = scratchDir;
  engine::Log::SetConsole(false);
  engine::Log::SetLevel(engine::LogLevel::Off);
  RegisterAssetTypes();
  engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
  engine::AppPaths::SetPersistentDataDir(Path("data"));
  engine::FileSystem::EnsureDirectory(Path("data"));
  MirrorBundleFiles();
}

const std::string& FuzzEntryPoints::ScratchDir() { return Scratch(); }

}  // namespace siege::fuzz
