/*
 * Runs the player-data steps that span several services: loading, day roll-over, social login and
 * saving. LoadPlayerData has to come first, since the other steps work on the entries it loads and
 * Save refuses to write before then. The day check and the login both act once per event by
 * storing a mark, the last played day or the login state, and testing it on the next call.
 */
#include "src/player/PlayerLifecycle.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/config/LanguageHelper.h"
#include "src/player/ADDataServices.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/GoldServices.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SaveLanguageStore.h"
#include "src/settings/BuildSettings.h"

#include <memory>

namespace siege {

void PlayerLifecycle::LoadPlayerData() {
  DataSaveHelper::LoadData();
  LanguageHelper::SetStore(std::make_shared<SaveLanguageStore>());
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Called for its effect, so the result is ignored: on the first run it clears the mark and
  // starts the new-player period.
  data.IsNewPlayer();
  data.VersionSkin();
  data.VersionSkin();
}

// Overwrites the previous version, so anything comparing it with the running one must read it
// first.
void PlayerLifecycle::StoreGameVersion() {
  engine::Service<PlayerDataServices>().LastLoadDataGameVersion.SetValue(BuildSettings::Current().Version);
}

void PlayerLifecycle::UpdateDay() {
  IPlayerClock& clock = PlayerBindings::Clock();
  if (!clock.IsGetWebTime()) return;
  int today = clock.ClintNow();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // Only a later day counts, so a clock set back does nothing. Going from day 120 to 123 causes
  // one roll-over, not three.
  if (data.LastPlayGameDay.Value() >= today) return;
  // Stored before the resets, so the next check on the same day returns early.
  data.LastPlayGameDay.SetValue(today);
  RefreshDayData();
}

void PlayerLifecycle::RefreshDayData() {
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  data.ResetTodayGoldRewardCount();
  engine::Service<GoldServices>().GetAutoGold();
  data.RefreshUpgradesCount();
  engine::Service<ADDataServices>().ResetSuperReward();
  data.ResetAdTaskData();
  data.IsNewDay.SetValue(1);
}

// The complete callback runs only after a new successful login, not when the player is already
// logged in or the sign-in fails.
void PlayerLifecycle::LoginToFB(std::function<void()> complete) {
  if (engine::Service<PlayerDataServices>().IsLoggedIn()) {
    engine::Log::Info("已经登录过了");
    return;
  }
  PlayerBindings::Host().LoginFB([complete = std::move(complete)](bool success) {
    PlayerDataServices& data = engine::Service<PlayerDataServices>();
    // Two sign-ins started before the first answer must not pay the reward twice.
    if (!success || data.IsLoggedIn()) return;
    engine::Log::Info("登录成功");
    data.AddGold(PlayerBindings::Host().GetLoginFBGoldReward());
    engine::Service<GoldServices>().TryFlyGold();
    data.SetLoginState();
    // An empty std::function throws when called, so a caller may pass none.
    if (complete) complete();
  });
}

// Returns false without writing or logging if the store has not been loaded; otherwise the result
// is that of the write.
bool PlayerLifecycle::Save(const std::string& reason) {
  if (!DataSaveHelper::IsLoaded()) return false;
  bool saved = DataSaveHelper::SaveData();
  engine::Log::Info("save written ({0}): {1}", reason, saved ? "ok" : "failed");
  return saved;
}

}  // namespace siege
