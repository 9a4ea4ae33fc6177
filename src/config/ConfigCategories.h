// The eleven tables of the "Config" bundle, one category class per row class.
// They add nothing to ACategoryT; the table loader creates them by row name.
#pragma once

#include "src/config/ACategoryT.h"
#include "src/config/ADTaskConfig.h"
#include "src/config/AIRolePropertyConfig.h"
#include "src/config/AdGroup.h"
#include "src/config/AdScene.h"
#include "src/config/AdUnit.h"
#include "src/config/EquipEntityConfig.h"
#include "src/config/LanguageConfig.h"
#include "src/config/LevelInfoConfig.h"
#include "src/config/PlayerRolePropertyConfig.h"
#include "src/config/SkinConfig.h"
#include "src/config/SoundConfig.h"

namespace siege {

class ADTaskConfigCategory : public ACategoryT<ADTaskConfig> {};
class AIRolePropertyConfigCategory : public ACategoryT<AIRolePropertyConfig> {};
class AdGroupCategory : public ACategoryT<AdGroup> {};
class AdSceneCategory : public ACategoryT<AdScene> {};
class AdUnitCategory : public ACategoryT<AdUnit> {};
class EquipEntityConfigCategory : public ACategoryT<EquipEntityConfig> {};
class LanguageConfigCategory : public ACategoryT<LanguageConfig> {};
class LevelInfoConfigCategory : public ACategoryT<LevelInfoConfig> {};
class PlayerRolePropertyConfigCategory : public ACategoryT<PlayerRolePropertyConfig> {};
class SkinConfigCategory : public ACategoryT<SkinConfig> {};
class SoundConfigCategory : public ACategoryT<SoundConfig> {};

}  // namespace siege
