// BattleHooks: the battle's calls into pieces built elsewhere (windows,
// sounds, effects and vibration, player data, skins, guides, ads, analytics).
// Each is an interface with a default that keeps the battle playable on its
// own; the real piece is plugged in with the matching Set call.
#pragma once

#include "engine/core/Singleton.h"
#include "src/battle/BattleTypes.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace siege {

class BuildAI;

// The windows the battle opens, closes and refreshes.
class IBattleWindow {
public:
  virtual ~IBattleWindow() = default;
  virtual void OpenPanelBattle() {}
  virtual void ClosePanelBattle() {}
  virtual bool IsPanelBattleOpen() const { return false; }
  virtual void OpenPanelMain() {}
  virtual bool IsPanelMainOpen() const { return false; }
  virtual void RefreshMainUI() {}
  virtual bool IsPanelSettingOpen() const { return false; }
  virtual void RefreshSettingState() {}
  // The result window "Panel_Victor" with its one argument.
  virtual void OpenVictor(bool /*victory*/) {}
  // UIServices.OpenGoldReward(type, victory, layer Low).
  virtual void OpenGoldReward(int /*type*/, bool /*victory*/) {}
  virtual void ShowToast(int /*languageId*/) {}
  virtual void SetPauseButtonVisible(bool /*visible*/) {}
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
  virtual int NowLevelId() const { return nowLevelId; }
  virtual void SetNowLevelId(int id) { nowLevelId = id; }
  // True the first time the id is stored.
  virtual bool SetMaxLevelId(int id) {
    bool first = maxLevelId != id;
    maxLevelId = id;
    return first;
  }
  virtual int GetRoleCombineLevel(RoleType /*kind*/) const { return 1; }
  virtual bool IsShake() const { return true; }
  virtual void AddGold(int value) { gold += value; }
  virtual int Gold() const { return gold; }
  // The map skin in use; the other slots are the skin service's.
  virtual int GetUseSkin(SkinType /*slot*/) const { return DefaultMapSkin; }
  static constexpr int DefaultMapSkin = 100;
  virtual void TryFlyGold() {}

private:
  int nowLevelId = 10001;
  int maxLevelId = 10001;
  int gold = 300;
};

class ISkinView {
public:
  virtual ~ISkinView() = default;
  // SkinType -> model id of the skins in use.
  virtual std::map<SkinType, std::string> UseRoleSkin() const;
  virtual bool IsClothesDefaultSkin() const { return true; }
  virtual std::string GetDefaultSkinModelID(SkinType slot) const;
  // The model of the skin table row `id` (clothes rows 0, 5 and 3 are the kinds' default clothes).
  virtual std::string SkinModelOfRow(int id) const;
  virtual int GetRanmSkin(SkinType /*slot*/) const;
  virtual std::string GetSkinConfigModel(SkinType slot, int id) const;
  virtual std::string MapModel(int skinId) const { return SkinModelOfRow(skinId); }
  virtual void Recycle() {}
  virtual void ShowRole(bool /*show*/) {}
};

class IGuideView {
public:
  virtual ~IGuideView() = default;
  virtual bool IsGuideOver(GuideType /*type*/) const { return true; }
  virtual bool IsInGuide(GuideType /*type*/, int /*code*/) const { return false; }
  virtual void DoGuide(GuideType /*type*/, int /*code*/) {}
  virtual void StartGuide(GuideType /*type*/) {}
  virtual void SetEndBuildAI(BuildAI* /*tower*/) {}
  // Listeners called with the guide that just finished.
  std::vector<std::function<void(GuideType)>> GuideFinished;
};

class IAdView {
public:
  virtual ~IAdView() = default;
  virtual bool CanShowSuperReward() const { return true; }
  virtual bool TryOpenSuperReward(int rate) const;
};

class ITrackEvent {
public:
  virtual ~ITrackEvent() = default;
  virtual void StartLevel(const std::string& /*id*/) {}
  virtual void FinishLevel(const std::string& /*id*/) {}
  virtual void FailLevel(const std::string& /*id*/) {}
  virtual void Event(const std::string& /*name*/) {}
};

class BattleHooks : public engine::Singleton<BattleHooks> {
public:
  static IBattleWindow& Window() { return *Instance().window; }
  static ISoundPlayer& Sound() { return *Instance().sound; }
  static IEffectPlayer& Effects() { return *Instance().effects; }
  static IPlayerDataView& PlayerData() { return *Instance().playerData; }
  static ISkinView& Skins() { return *Instance().skins; }
  static IGuideView& Guide() { return *Instance().guide; }
  static IAdView& Ads() { return *Instance().ads; }
  static ITrackEvent& Track() { return *Instance().track; }

  static void SetWindow(std::shared_ptr<IBattleWindow> value) { Instance().window = std::move(value); }
  static void SetSound(std::shared_ptr<ISoundPlayer> value) { Instance().sound = std::move(value); }
  static void SetEffects(std::shared_ptr<IEffectPlayer> value) { Instance().effects = std::move(value); }
  static void SetPlayerData(std::shared_ptr<IPlayerDataView> value) { Instance().playerData = std::move(value); }
  static void SetSkins(std::shared_ptr<ISkinView> value) { Instance().skins = std::move(value); }
  static void SetGuide(std::shared_ptr<IGuideView> value) { Instance().guide = std::move(value); }
  static void SetAds(std::shared_ptr<IAdView> value) { Instance().ads = std::move(value); }
  static void SetTrack(std::shared_ptr<ITrackEvent> value) { Instance().track = std::move(value); }

private:
  std::shared_ptr<IBattleWindow> window = std::make_shared<IBattleWindow>();
  std::shared_ptr<ISoundPlayer> sound = std::make_shared<ISoundPlayer>();
  std::shared_ptr<IEffectPlayer> effects = std::make_shared<IEffectPlayer>();
  std::shared_ptr<IPlayerDataView> playerData = std::make_shared<IPlayerDataView>();
  std::shared_ptr<ISkinView> skins = std::make_shared<ISkinView>();
  std::shared_ptr<IGuideView> guide = std::make_shared<IGuideView>();
  std::shared_ptr<IAdView> ads = std::make_shared<IAdView>();
  std::shared_ptr<ITrackEvent> track = std::make_shared<ITrackEvent>();
};

}  // namespace siege
