/*
 * Connects the battle, player, window and advertising code to the classes that implement their
 * interfaces for the real game. Install creates one object per port and hands it over as a shared
 * pointer, through a service for the battle, general window and advertising hooks and through
 * static setters for the player bindings and the window controllers. It also ties the audio
 * settings to the save and subscribes the guide event. Code that uses a port depends on Install
 * having run before it.
 */
#include "src/shell/ServiceBindings.h"

#include "engine/core/ServiceSet.h"
#include "src/ads/AdHooks.h"
#include "src/base/EventServices.h"
#include "src/battle/BattleHooks.h"
#include "src/player/PlayerBindings.h"
#include "src/shell/AdAudio.h"
#include "src/shell/AdPlayerData.h"
#include "src/shell/AdUiServices.h"
#include "src/shell/AdView.h"
#include "src/shell/AudioSoundPlayer.h"
#include "src/shell/BattleDialogPorts.h"
#include "src/shell/BattleHudPorts.h"
#include "src/shell/BattlePlayerHost.h"
#include "src/shell/GameFlow.h"
#include "src/shell/GameProgressionTuning.h"
#include "src/shell/GameTracking.h"
#include "src/shell/GoldRewardPorts.h"
#include "src/shell/GuidePorts.h"
#include "src/shell/GuideView.h"
#include "src/shell/MainMenuPorts.h"
#include "src/shell/ParticleEffectPlayer.h"
#include "src/shell/PlayerDataView.h"
#include "src/shell/PlayerWindows.h"
#include "src/shell/PowerUpPorts.h"
#include "src/shell/SettingPorts.h"
#include "src/shell/SkinShopPorts.h"
#include "src/shell/SkinView.h"
#include "src/shell/UiGamePorts.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiGoldRewardController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSettingController.h"
#include "src/ui/UiSkinShopController.h"
#include "src/ui/UiVictorController.h"

#include <memory>

namespace siege {

void ServiceBindings::Install() {
  engine::Service<BattleHooks>().SetPlayerData(std::make_shared<PlayerDataView>());
  engine::Service<BattleHooks>().SetSkins(std::make_shared<SkinView>());
  engine::Service<BattleHooks>().SetGuide(std::make_shared<GuideView>());
  engine::Service<BattleHooks>().SetAds(std::make_shared<AdView>());
  engine::Service<BattleHooks>().SetEffects(std::make_shared<ParticleEffectPlayer>());
  engine::Service<BattleHooks>().SetSound(std::make_shared<AudioSoundPlayer>());
  // Held in a variable because the battle hooks and the advertising hooks at the end get the same
  // tracking object.
  auto tracking = std::make_shared<GameTracking>();
  engine::Service<BattleHooks>().SetTrack(tracking);
  engine::Service<BattleHooks>().SetFlow(std::make_shared<GameFlow>());
  PlayerBindings::SetHost(std::make_shared<BattlePlayerHost>());
  PlayerBindings::SetTuning(std::make_shared<GameProgressionTuning>());
  engine::Service<UiServices>().SetPorts(std::make_shared<UiGamePorts>());
  // These setters are called on the class, so the ports can be bound before a window of that kind
  // exists.
  UiMainController::SetPorts(std::make_shared<MainMenuPorts>());
  UiBattleController::SetPorts(std::make_shared<BattleHudPorts>());
  UiVictorController::SetPorts(std::make_shared<BattleDialogPorts>());
  UiSkinShopController::SetPorts(std::make_shared<SkinShopPorts>());
  UiGoldRewardController::SetPorts(std::make_shared<GoldRewardPorts>());
  UiPowerUpController::SetPorts(std::make_shared<PowerUpPorts>());
  PlayerBindings::SetWindows(std::make_shared<PlayerWindows>());
  UiGuideController::SetPorts(std::make_shared<GuidePorts>());
  UiSettingController::SetPorts(std::make_shared<SettingPorts>());
  // Installs callbacks for the audio service; the save is looked up when they are called, not
  // here.
  SettingPorts::BindAudioSettingsToSave();
  // The guide event carries a GuideType and an int, and the template arguments must match that
  // pair. The handler is registered without an object, so it does not depend on the PlayerWindows
  // instance made above.
  EventServices::AddListener(CustomEventType::DoGuide, EventCallBack<GuideType, int>(&PlayerWindows::ForwardDoGuide));
  AdHooks& ads = engine::Service<AdHooks>();
  ads.SetPlayerData(std::make_shared<AdPlayerData>());
  ads.SetUi(std::make_shared<AdUiServices>());
  ads.SetAudio(std::make_shared<AdAudio>());
  ads.SetTracking(tracking);
}

}  // namespace siege
