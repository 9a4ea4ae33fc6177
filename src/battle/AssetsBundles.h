// AssetsBundles: the names of the game's asset bundles. A bundle's folder and
// main asset are the lower-case form of the name.
#pragma once

#include <array>
#include <string>

namespace siege {

// The values run from 0 without gaps and match the positions in AllAssetsBundles.
enum class AssetsBundles : int {
  Config = 0,
  Build = 1,
  GameConfig = 2,
  Barrier = 3,
  Lines = 4,
  UiEffect = 5,
  Sound = 6,
  Map = 7,
  Plane = 8,
  RoleGPUAnima = 9,
};

// The size is written out: a new bundle needs it raised, plus an entry here and a case in
// ToString. A size larger than the list would leave a zero entry, which reads as Config.
inline constexpr std::array<AssetsBundles, 10> AllAssetsBundles = {
    AssetsBundles::Config, AssetsBundles::Build,       AssetsBundles::GameConfig, AssetsBundles::Barrier,
    AssetsBundles::Lines,  AssetsBundles::UiEffect,    AssetsBundles::Sound,      AssetsBundles::Map,
    AssetsBundles::Plane,  AssetsBundles::RoleGPUAnima};

// BarrierServices passes this text to the resource pool as the bundle's name, so the spelling
// matters.
inline std::string ToString(AssetsBundles bundle) {
  switch (bundle) {
    case AssetsBundles::Config: return "Config";
    case AssetsBundles::Build: return "Build";
    case AssetsBundles::GameConfig: return "GameConfig";
    case AssetsBundles::Barrier: return "Barrier";
    case AssetsBundles::Lines: return "Lines";
    case AssetsBundles::UiEffect: return "UiEffect";
    case AssetsBundles::Sound: return "Sound";
    case AssetsBundles::Map: return "Map";
    case AssetsBundles::Plane: return "Plane";
    case AssetsBundles::RoleGPUAnima: return "RoleGPUAnima";
  }
  return "Unknown";
}

}  // namespace siege
