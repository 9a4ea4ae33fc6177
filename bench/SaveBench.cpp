// A full save written and read back: every kind of entry filled as a long-time
// player's save would be (all skin slots with records, guides, soldier levels,
// a large custom-event history).
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/PlayerRecords.h"
#include "src/settings/BuildSettings.h"
#include "tests/support/TestContext.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <vector>

namespace {

using namespace siege;

constexpr int SkinsPerSlot = 20;
constexpr int CustomEvents = 200;

// The build settings the save benchmarks replace, put back afterwards: the benchmarks that follow
// start the game and must see the real ones.
class KeepBuildSettings {
public:
  // The copy is taken here, before the benchmark calls Prepare, which replaces the settings.
  KeepBuildSettings() : kept(Loaded()) {}
  ~KeepBuildSettings() { BuildSettings::Set(kept); }

private:
  // The assets directory is set before Current() is called. The returned reference is copied into
  // kept, so a later Set cannot change what is put back.
  static const BuildSettings& Loaded() {
    engine::AppPaths::SetAssetsDir(SIEGELINE_SOURCE_DATA_DIR);
    return BuildSettings::Current();
  }
  BuildSettings kept;
};

// Must run after a KeepBuildSettings exists, since it replaces the build settings. The order
// inside matters too: the settings are in place before LoadData, the entries go in after it, and
// SaveData comes last. Both benchmarks call it before their loop, so none of this work is timed.
void Prepare() {
  siege::test::FreshContext();
  engine::Log::SetConsole(false);
  std::string dir = (std::filesystem::temp_directory_path() / "siegeline-save-bench").string();
  // Emptied first, so LoadData below cannot pick up a save from an earlier run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::AppPaths::SetPersistentDataDir(dir);
  BuildSettings settings;
  settings.Version = "1.0.0";
  std::random_device device;
  // Each byte keeps the low eight bits of one draw, so each call to Prepare makes a new key.
  for (auto& byte : settings.SaveFileKey) byte = static_cast<uint8_t>(device());
  settings.PreferenceKey = std::string(BuildSettings::PreferenceKeyChars, 'k');
  settings.HideIntKeyMin = 1;
  settings.HideIntKeyMax = 1000;
  BuildSettings::Set(settings);
  DataSaveHelper::LoadData();

  std::map<SkinType, std::vector<LocalSkin>> skins;
  std::map<SkinType, int> inUse;
  for (SkinType slot : EquipSkinTypes) {
    for (int i = 0; i < SkinsPerSlot; ++i) {
      // The slot number times 100 keeps the ids of different slots apart while SkinsPerSlot is at
      // most 100: slot value 3 gets 300 to 319. The flag is true for i = 0, 3, ... 18, which is 7
      // skins of the 20.
      LocalSkin skin(static_cast<int>(slot) * 100 + i, i % 3 == 0);
      skin.ADCount = i;
      skin.ADRecordTime = 1700000000 + i;
      skins[slot].push_back(skin);
    }
    // This is the id of the slot's first skin (i = 0), so the id in use is one that the list above
    // holds.
    inUse[slot] = static_cast<int>(slot) * 100;
  }
  DataSaveHelper::SetDic("404", skins);
  DataSaveHelper::SetDic("405", inUse);
  std::map<GuideType, LocalGuideData> guides;
  for (const auto& [type, name] : EnumNames<GuideType>::All) guides[type] = LocalGuideData(7, true);
  DataSaveHelper::SetDic("401", guides);
  std::map<RoleType, LocalRoleData> roles;
  for (RoleType kind : PlayableRoleTypes) roles[kind] = LocalRoleData{1234, 150};
  DataSaveHelper::SetDic("400", roles);
  std::map<std::string, int> events;
  for (int i = 0; i < CustomEvents; ++i) events["custom_event_number_" + std::to_string(i)] = i;
  DataSaveHelper::SetDic("157", events);
  for (int key = 100; key < 160; ++key) DataSaveHelper::SetInt(std::to_string(key), key * 7);
  DataSaveHelper::SetString("150", "user-0123456789abcdef");
  DataSaveHelper::SetDouble("155", 123456.75);
  // Leaves a file on disk, which BM_SaveLoad needs because it never saves by itself.
  DataSaveHelper::SaveData();
}

// keep is declared first and so destroyed last: the real settings return only after the final
// FreshContext.
void BM_SaveWrite(benchmark::State& state) {
  KeepBuildSettings keep;
  Prepare();
  for (auto _ : state) benchmark::DoNotOptimize(DataSaveHelper::SaveData());
  // Read after the loop, so it is the size of the file the last iteration left.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(DataSaveHelper::SaveFilePath()));
  siege::test::FreshContext();
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

void BM_SaveLoad(benchmark::State& state) {
  KeepBuildSettings keep;
  Prepare();
  for (auto _ : state) {
    DataSaveHelper::LoadData();
    benchmark::DoNotOptimize(DataSaveHelper::Object().size());
  }
  siege::test::FreshContext();
}
BENCHMARK(BM_SaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
