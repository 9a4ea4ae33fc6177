// SocialEventLog: the desktop stand-in of the social network's app-event log.
// Every call becomes a line of outside/social.jsonl; TrackEvent starts it and
// reports events and achieved levels to it once it is initialised.
#pragma once

#include <map>
#include <string>

namespace engine {

class SocialEventLog {
public:
  static constexpr const char* ServiceName = "social";
  static constexpr const char* LevelAchievedEvent = "level_achieved";

  static void Init();
  static bool IsInitialized();
  static void LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters = {});
  static void LogLevelAchieved(const std::string& level);
  static void Reset();
};

}  // namespace engine
