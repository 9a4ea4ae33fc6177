// BattleHooks: the battle's calls into pieces built elsewhere (windows,
// sounds, effects and vibration, player data, skins, guides, ads, analytics).
// Windows, sounds, effects and analytics default to doing nothing, frames to
// stepping the world directly; player data, skins, guides and ads have no
// default: the shell binds the real services at start-up, and a call before
// that throws std::logic_error.
// One set of hooks per game, held in the game context.
#pragma once

#include "src/base/BattleTypes.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace siege {

class BuildAI;
class Com_BuildMeg;

// The window's drawing of one tower widget; it reads the figures from its Com_BuildMeg.
class IBuildMegView {
public:
  virtual ~IBuildMegView() = default;
  virtual void InitData() = 0;
  virtual void SetData() = 0;
  virtual void SyncNumber() = 0;
  virtual void SyncExitNumber() = 0;
  virtual void SyncExitState(int index) = 0;
  virtual void SetShowDot(bool show) = 0;
  // Each frame while the widget is out: where above the tower it stands in the world.
  virtual void Follow(const glm::vec3& /*world*/) {}
  // The widget went back to its pool.
  virtual void Hide() {}
};

// The windows the battle opens, closes and refreshes.
class IBattleWindow {
public:
  virtual ~IBattleWindow() = default;
  virtual void OpenPanelBattle() {}
  virtual void ClosePanelBattle() {}
  virtual bool IsPanelBattleOpen() const { return false; }
  virtual void OpenPanelMain() {}
  virtual void ClosePanelMain() {}
  virtual bool IsPanelMainOpen() const { return false; }
  virtual void RefreshMainUi() {}
  virtual bool IsPanelSettingOpen() const { return false; }
  virtual void RefreshSettingState() {}
  // The result window "Panel_Victor" with its one argument.
  virtual void OpenVictor(bool /*victory*/) {}
  // UiServices.OpenGoldReward(type, victory, layer Low).
  virtual void OpenGoldReward(int /*type*/, bool /*victory*/) {}
  virtual void ShowToast(int /*languageId*/) {}
  virtual void SetPauseButtonVisible(bool /*visible*/) {}
  // The drawing of a tower widget; null where nothing is drawn.
  virtual std::shared_ptr<IBuildMegView> CreateBuildMegView(const Com_BuildMeg& /*widget*/) { return nullptr; }
};

class ISoundPlayer {
public:
  virtual ~ISoundPlayer() = default;
  virtual void PlaySound(int /*soundId*/) {}
};

// Particle effects and the device's vibration.
class IEffectPlayer {
public:
  virtual ~IEffectPlayer() = default;
  virtual void ShowEffect(const std::string& /*name*/, const std::string& /*bundle*/, const glm::vec3& /*pos*/,
                          const std::string& /*colorProperty*/, const glm::vec4& /*color*/) {}
  virtual void Vibrate() {}
};

// The player data the battle reads and writes.
class IPlayerDataView {
public:
  virtual ~IPlayerDataView() = default;
  virtual int NowLevelId() const = 0;
  virtual void SetNowLevelId(int id) = 0;
  // True the first time the id becomes the highest reached.
  virtual bool SetMaxLevelId(int id) = 0;
  virtual int GetRoleCombineLevel(RoleType kind) const = 0;
  virtual bool IsShake() const = 0;
  virtual void AddGold(int value) = 0;
  virtual int Gold() const = 0;
  virtual int GetUseSkin(SkinType slot) const = 0;
  virtual void TryFlyGold() = 0;
};

// The skins in use, the defaults and the opponents' random clothes.
class ISkinView {
public:
  virtual ~ISkinView() = default;
  // SkinType -> model id of the skins in use.
  virtual std::map<SkinType, std::string> UseRoleSkin() const = 0;
  virtual bool IsClothesDefaultSkin() const = 0;
  virtual std::string GetDefaultSkinModelID(SkinType slot) const = 0;
  // The model of the skin table row `id` (clothes rows 0, 5 and 3 are the kinds' default clothes).
  virtual std::string SkinModelOfRow(int id) const = 0;
  // A random pick among the slot's skins, handed back to GetSkinConfigModel.
  virtual int GetRandomSkin(SkinType slot) const = 0;
  virtual std::string GetSkinConfigModel(SkinType slot, int pick) const = 0;
  virtual std::string MapModel(int skinId) const = 0;
  virtual void Recycle() = 0;
  virtual void ShowRole(bool show) = 0;
};

class IGuideView {
public:
  virtual ~IGuideView() = default;
  virtual bool IsGuideOver(GuideType type) const = 0;
  virtual bool IsInGuide(GuideType type, int code) const = 0;
  virtual void DoGuide(GuideType type, int code) = 0;
  virtual void StartGuide(GuideType type) = 0;
  virtual void SetEndBuildAI(BuildAI* tower) = 0;
  // The listener is called with every guide that finishes.
  virtual void AddGuideFinished(std::function<void(GuideType)> listener) = 0;
  // Finishes every guide at once; a bot's game needs no tutorial.
  virtual void SkipAllGuides() {}
};

// The super reward's daily limit and chance.
class IAdView {
public:
  virtual ~IAdView() = default;
  virtual bool CanShowSuperReward() const = 0;
  virtual bool TryOpenSuperReward() const = 0;
};

// The root object's flow between the menu and a battle.
class IGameFlow {
public:
  virtual ~IGameFlow() = default;
  // Leaves the main menu for a battle (the main menu's start action).
  virtual void LoadBattle() = 0;
  // Ends a battle: recycles it, flies the camera home and shows the logo again.
  virtual void BackToMainMenu() = 0;
  // Every newly made soldier takes this over as its GPU-body switch.
  virtual bool IsGPUEntity() const = 0;
};

// How a bot's run moves the game on by one step. The shell binds the game's own loop, so a
// bot's frames poll the platform as a player's frames do; a test's bare battle steps the world
// directly. A quit request (a closed window, Ctrl-C) ends the bot's run with BotRunStopped.
class IFrameRunner {
public:
  virtual ~IFrameRunner() = default;
  virtual void RunFrame(float step);
};

struct BotRunStopped : std::runtime_error {
  BotRunStopped() : std::runtime_error("stopped by a quit request before the run ended") {}
};

class ITrackEvent {
public:
  virtual ~ITrackEvent() = default;
  virtual void StartLevel(const std::string& /*id*/) {}
  virtual void FinishLevel(const std::string& /*id*/) {}
  virtual void FailLevel(const std::string& /*id*/) {}
  virtual void Event(const std::string& /*name*/) {}
  virtual void Event(const std::string& /*name*/, const std::string& /*label*/) {}
};

class BattleHooks {
public:
  IBattleWindow& Window() { return *window; }
  ISoundPlayer& Sound() { return *sound; }
  IEffectPlayer& Effects() { return *effects; }
  IPlayerDataView& PlayerData() { return Bound(playerData, "player data"); }
  ISkinView& Skins() { return Bound(skins, "skins"); }
  IGuideView& Guide() { return Bound(guide, "guides"); }
  IAdView& Ads() { return Bound(ads, "ads"); }
  ITrackEvent& Track() { return *track; }
  IGameFlow& Flow() { return Bound(flow, "game flow"); }
  IFrameRunner& Frames() { return *frames; }
  // A soldier made with no flow bound (a test's bare battle) draws on the GPU, as the root's default does.
  bool IsGPUEntity() const { return flow ? flow->IsGPUEntity() : true; }

  void SetWindow(std::shared_ptr<IBattleWindow> value) { window = std::move(value); }
  void SetSound(std::shared_ptr<ISoundPlayer> value) { sound = std::move(value); }
  void SetEffects(std::shared_ptr<IEffectPlayer> value) { effects = std::move(value); }
  void SetPlayerData(std::shared_ptr<IPlayerDataView> value) { playerData = std::move(value); }
  void SetSkins(std::shared_ptr<ISkinView> value) { skins = std::move(value); }
  void SetGuide(std::shared_ptr<IGuideView> value) { guide = std::move(value); }
  void SetAds(std::shared_ptr<IAdView> value) { ads = std::move(value); }
  void SetTrack(std::shared_ptr<ITrackEvent> value) { track = std::move(value); }
  void SetFlow(std::shared_ptr<IGameFlow> value) { flow = std::move(value); }
  // Null puts back the direct stepping of the world.
  void SetFrames(std::shared_ptr<IFrameRunner> value) {
    frames = value ? std::move(value) : std::make_shared<IFrameRunner>();
  }

private:
  template <typename T>
  static T& Bound(const std::shared_ptr<T>& hook, const char* name) {
    if (!hook) throw std::logic_error(std::string("the battle's hook for ") + name + " is not bound");
    return *hook;
  }

  std::shared_ptr<IBattleWindow> window = std::make_shared<IBattleWindow>();
  std::shared_ptr<ISoundPlayer> sound = std::make_shared<ISoundPlayer>();
  std::shared_ptr<IEffectPlayer> effects = std::make_shared<IEffectPlayer>();
  std::shared_ptr<IPlayerDataView> playerData;
  std::shared_ptr<ISkinView> skins;
  std::shared_ptr<IGuideView> guide;
  std::shared_ptr<IAdView> ads;
  std::shared_ptr<ITrackEvent> track = std::make_shared<ITrackEvent>();
  std::shared_ptr<IGameFlow> flow;
  std::shared_ptr<IFrameRunner> frames = std::make_shared<IFrameRunner>();
};

}  // namespace siege
