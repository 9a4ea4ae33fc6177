#include "src/player/HideValue.h"

#include "engine/core/ServiceSet.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/PlayerDataKey.h"
#include "src/settings/BuildSettings.h"

#include <optional>
#include <random>

namespace siege {
namespace {

// The key of the game's save, read once (held in the game context, so a fresh game reads its own).
struct IntHideKeyCache {
  std::optional<int> key;
};

}  // namespace

int HideInt::IntHideKey() {
  std::optional<int>& intHideKey = engine::Service<IntHideKeyCache>().key;
  if (intHideKey) return *intHideKey;
  std::string key(PlayerDataKey::IntHideKey);
  if (DataSaveHelper::IsHaveKey(key)) {
    intHideKey = DataSaveHelper::GetInt(key, 0);
  } else {
    // Per installation, not per seed: the gameplay generator would give every install the same key.
    const BuildSettings& settings = BuildSettings::Current();
    std::random_device device;
    intHideKey = std::uniform_int_distribution<int>(settings.HideIntKeyMin, settings.HideIntKeyMax)(device);
    DataSaveHelper::SetInt(key, *intHideKey);
  }
  return *intHideKey;
}

double HideDouble::EnCode(double value) const {
  const BuildSettings& settings = BuildSettings::Current();
  return (value + settings.HideDoubleOffset) * settings.HideDoubleFactor;
}

double HideDouble::UnCode(double value) const {
  const BuildSettings& settings = BuildSettings::Current();
  return value / settings.HideDoubleFactor - settings.HideDoubleOffset;
}

}  // namespace siege
