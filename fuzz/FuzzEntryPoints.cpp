#include "fuzz/FuzzEntryPoints.h"

#include "engine/core/AppPaths.h"
#include "engine/core/AssetBundle.h"
#include "engine/core/Component.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/UiPackage.h"
#include "src/analytics/IAnalyticsDataStore.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TimeHelper.h"
#include "src/base/TimerService.h"
#include "src/battle/GameConfigAssets.h"
#include "src/config/ConfigRowReader.h"
#include "src/config/ConfigTableLoader.h"
#include "src/config/StringHelper.h"
#include "src/player/CipherHelper.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/HideLocalData.h"
#include "src/player/LocalDataKinds.h"
#include "src/player/PlayerDataKey.h"
#include "src/player/PlayerRecords.h"
#include "src/player/SaveCipher.h"
#include "src/player/SaveData.h"
#include "src/settings/AnalyticsSettings.h"
#include "src/settings/BuildSettings.h"
#include "src/shell/AssetTypes.h"
#include "tests/support/TestContext.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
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
  LocalDataDic<RoleType, int> upgrades(K(PlayerDataKey::UpgradesCount), {});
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

void SaveJsonText(std::string_view input) { FeedSave(SaveCipher::Encode(std::string(input))); }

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
  siege::test::FreshContext();
  engine::PreferenceStore& store = engine::Service<engine::PreferenceStore>();
  (void)store.GetString("key");
  store.SetString("key", "value");
  (void)store.Save();
  siege::test::FreshContext();
  engine::AppPaths::SetPersistentDataDir(persistent);
}

// The statuses a fuzzed reply can carry; 0 is a transfer that failed (no connection, TLS).
constexpr std::array<long, 10> ReplyStatuses{200, 200, 200, 201, 204, 302, 404, 500, 503, 0};
constexpr float FrameSeconds = 0.1f;

// Drives the timers from the fixed steps, as the game root does.
class TimerPump : public engine::Component {
public:
  void FixedUpdate(float /*dt*/) override { engine::Service<TimerService>().Update(); }
};

// A fresh game with no network: every request is answered at once by the fuzzed reply, whose
// first byte picks the status and whose rest is the body.
class FuzzedServer {
public:
  explicit FuzzedServer(std::string_view input) {
    if (!input.empty()) {
      status = ReplyStatuses[static_cast<unsigned char>(input[0]) % ReplyStatuses.size()];
      body = std::string(input.substr(1));
    }
    StartFresh();
    AnalyticsSettings settings;
    settings.ProductName = "Siege Line";
    settings.AnalyticsBaseUrl = "https://analytics.invalid/RK_Operate_Data/";
    settings.AnalyticsSignOffsets = {4, 6, 9};
    settings.WebTimeSite = "https://time.invalid/ts.php";
    settings.WebTimeSiteBackup = "https://time-backup.invalid/RK_Server_Time/getServerTime.json";
    AnalyticsSettings::Override(settings);
    engine::DeviceInfo::SetNetworkReachable(true);
    engine::WebRequest::SetTransport([this](engine::WebRequest& request) {
      ++Requests;
      request.Complete(status, body, status == 0 ? "SSL certificate problem" : "");
    });
    engine::Object* pump = engine::World::Create("TimerPump");
    pump->AddComponent<TimerPump>();
    engine::World::SetDontDestroyOnLoad(pump);
  }
  ~FuzzedServer() {
    engine::WebRequest::SetTransport(nullptr);
    StartFresh();
  }
  FuzzedServer(const FuzzedServer&) = delete;
  FuzzedServer& operator=(const FuzzedServer&) = delete;

  void Run(float seconds) {
    for (float t = 0; t < seconds; t += FrameSeconds) engine::World::Current().Frame(FrameSeconds, false);
  }

  int Requests = 0;

private:
  // Services, world and stored files of the previous input are gone.
  static void StartFresh() {
    siege::test::FreshContext();
    IAnalyticsDataStore::SetCurrent(nullptr);
    std::error_code error;
    fs::remove_all(Path("data"), error);
    engine::FileSystem::EnsureDirectory(Path("data"));
  }

  long status = ReplyStatuses[0];
  std::string body;
};

// The server's replies to registration and to a batch, through the client that acts on them.
void AnalyticsReply(std::string_view input) {
  FuzzedServer server(input);
  TarvoloAnalysis& analysis = engine::Service<TarvoloAnalysis>();
  analysis.SendLogin();
  SendDataSaveTool::Flush();
  analysis.AddAfData(R"({"af_status":"Organic","media_source":"fuzz"})");
  // Registration, the first batch and one retry of whichever failed.
  server.Run(TarvoloAnalysis::RetryIntervalSeconds + 1.0f);
  (void)analysis.TarvoloUserId();
}

// A reply of the first time source; a refused one makes the clock ask the other source.
void TimeReply(std::string_view input) {
  FuzzedServer server(input);
  TimeHelper::GetWebTime();
  server.Run(TimeHelper::RetrySeconds * 2);
  (void)TimeHelper::ClientNowSeconds();
  (void)TimeHelper::ClientNowMillisecond();
  (void)TimeHelper::TomorrowTime();
  (void)TimeHelper::DaysOfInterval(TimeHelper::ClintNow(), TimeHelper::ClintNow());
}

// The offline queue's files as the next start finds them: the parts, split at form feeds,
// are the list, the unconfirmed batch and record files 0, 1 and 2.
void AnalyticsStore(std::string_view input) {
  FuzzedServer server("");
  std::string folder = SendDataSaveTool::FolderPath();
  engine::FileSystem::EnsureDirectory(folder);
  const std::array<std::string, 5> names{SendDataSaveTool::ConfigFileName,
                                         SendDataSaveTool::RecordFileName(SendDataSaveTool::TempId),
                                         SendDataSaveTool::RecordFileName("0"), SendDataSaveTool::RecordFileName("1"),
                                         SendDataSaveTool::RecordFileName("2")};
  size_t start = 0;
  for (const std::string& name : names) {
    if (start > input.size()) break;
    size_t end = std::min(input.find('\f', start), input.size());
    engine::FileSystem::WriteFileAtomic((fs::path(folder) / name).string(), input.substr(start, end - start));
    start = end + 1;
  }
  // Start-up, one record written through the current file, then every batch taken and confirmed.
  SendDataSaveTool::AddSendData(R"({"InterfaceName":"login","DeviceTime":1})");
  SendDataSaveTool::Flush();
  constexpr int MaxBatches = 8;
  for (int i = 0; i < MaxBatches; ++i) {
    std::optional<std::vector<std::string>> batch = SendDataSaveTool::GetSendData();
    if (!batch) break;
    SendDataSaveTool::SendDataSuccess();
  }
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
      {"analytics_reply", &AnalyticsReply},
      {"time_reply", &TimeReply},
      {"analytics_store", &AnalyticsStore},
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
  // The fuzzing process's game; targets that need a new one per input start their own.
  siege::test::FreshContext();
}

const std::string& FuzzEntryPoints::ScratchDir() { return Scratch(); }

}  // namespace siege::fuzz
