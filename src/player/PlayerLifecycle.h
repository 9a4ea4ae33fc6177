// PlayerLifecycle: the player-data steps of the root object: loading the save
// at start-up with its migrations, the once-a-second day check and the day
// roll-over, the social login with its reward, and writing the save when the
// game is paused, quits or comes back to the main menu.
#pragma once

#include <functional>
#include <string>

namespace siege {

class PlayerLifecycle {
public:
  // Loads the save store, keeps the language in it, reads the new-player mark (stamping the
  // new-player period on the very first run) and runs the skin migration twice.
  static void LoadPlayerData();
  // Stores the running version as the version that last loaded the data.
  static void StoreGameVersion();
  // Once a second: after the clock is trusted, a day later than the stored one rolls over.
  static void UpdateDay();
  // The daily resets, in order: gold rewards, automatic gold, upgrade offers, super reward,
  // advertisement tasks, and the new-day mark.
  static void RefreshDayData();
  // Signs in once; on success adds the login reward, flies the gold and marks the login.
  static void LoginToFB(std::function<void()> complete);
  // Writes the save store; `reason` goes to the log.
  static bool Save(const std::string& reason);
};

}  // namespace siege
