#include "src/shell/ServiceBindings.h"

#include "src/battle/BattleHooks.h"
#include "src/player/PlayerBindings.h"
#include "src/shell/AdView.h"
#include "src/shell/BattlePlayerHost.h"
#include "src/shell/GameProgressionTuning.h"
#include "src/shell/GuideView.h"
#include "src/shell/PlayerDataView.h"
#include "src/shell/SkinView.h"

#include <memory>

namespace siege {

void ServiceBindings::Install() {
  BattleHooks::SetPlayerData(std::make_shared<PlayerDataView>());
  BattleHooks::SetSkins(std::make_shared<SkinView>());
  BattleHooks::SetGuide(std::make_shared<GuideView>());
  BattleHooks::SetAds(std::make_shared<AdView>());
  PlayerBindings::SetHost(std::make_shared<BattlePlayerHost>());
  PlayerBindings::SetTuning(std::make_shared<GameProgressionTuning>());
}

}  // namespace siege
