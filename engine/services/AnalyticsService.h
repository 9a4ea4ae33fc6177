// AnalyticsService: the desktop stand-in of the analytics service event
// tracking reports to. It keeps every call as a line of outside/analytics.jsonl;
// TrackEvent initialises it at start-up and sends it named events and levels.
#pragma once

#include <map>
#include <string>

namespace engine {

class AnalyticsService {
public:
  static constexpr const char* ServiceName = "analytics";

  static void Init(const std::string& appKey, const std::string& channelId, bool logEnabled);
  static bool IsInitialized();
  static void Event(const std::string& name, const std::string& label);
  static void Event(const std::string& name, const std::map<std::string, std::string>& data);
  static void StartLevel(const std::string& level);
  static void FailLevel(const std::string& level);
  static void FinishLevel(const std::string& level);
  // Forgets the initialisation (a fresh game in a test).
  static void Reset();
};

}  // namespace engine
