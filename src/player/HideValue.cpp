#include "src/player/HideValue.h"

#include "engine/core/Singleton.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/PlayerDataKey.h"
#include "src/settings/BuildSettings.h"

#include <random>

namespace siege {
namespace {

constexpr int UnsetKey = -1;
int intHideKey = UnsetKey;
bool keyRegistered = false;

}  // namespace

int HideInt::IntHideKey() {
  if (intHideKey != UnsetKey) return intHideKey;
  if (!keyRegistered) {
    keyRegistered = true;
    engine::SingletonRegistry::Register([] {
      intHideKey = UnsetKey;
      keyRegistered = false;
    });
  }
  std::string key(PlayerDataKey::IntHideKey);
  if (DataSaveHelper::IsHaveKey(key)) {
    intHideKey = DataSaveHelper::GetInt(key, 0);
  } else {
    // Per installation, not per seed: the gameplay generator would give every install the same key.
    const BuildSettings& settings = BuildSettings::Current();
    std::random_device device;
    intHideKey = std::uniform_int_distribution<int>(settings.HideIntKeyMin, settings.HideIntKeyMax)(device);
    DataSaveHelper::SetInt(key, intHideKey);
  }
  return intHideKey;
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
