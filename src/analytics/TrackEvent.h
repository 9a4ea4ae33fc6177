// TrackEvent: the one door through which the game reports named events to the
// outside services: the analytics service, the attribution service and the
// social network's event log. Init (run by the game root at start-up) also
// starts the crash reporter and hands attribution data to TarvoloAnalysis.
// Every event also becomes a "custom_event" record of the analytics client.
#pragma once

#include <map>
#include <string>

namespace siege {

class TrackEvent {
public:
  static void Init();
  static bool IsInit();

  static void Event(const std::string& eventName);
  static void Event(const std::string& eventName, const std::string& eventLabel);
  // Reaches the analytics service also before Init.
  static void Event(const std::string& eventName, const std::map<std::string, std::string>& data);
  static void Event(const std::string& eventName, const std::string& eventKey, const std::string& eventValue);
  static void StartLevel(const std::string& levelId);
  static void FailLevel(const std::string& levelId);
  static void FinishLevel(const std::string& levelId);

  // The analytics client's event names of the level calls (the level id is their first value).
  static constexpr const char* StartLevelEvent = "StartLevel";
  static constexpr const char* FinishLevelEvent = "FinishLevel";
  static constexpr const char* FailLevelEvent = "FailLevel";

  // Whole days from the player's first login day to today; 0 on the first day.
  static int GetLoginDays();
};

}  // namespace siege
