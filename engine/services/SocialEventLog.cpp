/*
 * Writes the start, app events and achieved levels through ServiceEventLog under one service name,
 * and keeps a process-wide flag that Init sets and Reset clears.
 */
#include "engine/services/SocialEventLog.h"

#include "engine/services/ServiceEventLog.h"

namespace engine {
namespace {
bool initialized = false;
}  // namespace

void SocialEventLog::Init() {
  initialized = true;
  ServiceEventLog::Append(ServiceName, "init");
}

bool SocialEventLog::IsInitialized() { return initialized; }

// Does not look at the flag, so an event logged before Init is written too.
void SocialEventLog::LogAppEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
  ServiceEventLog::Append(ServiceName, "app_event", {{"name", name}, {"parameters", parameters}});
}

void SocialEventLog::LogLevelAchieved(const std::string& level) {
  ServiceEventLog::Append(ServiceName, "app_event", {{"name", LevelAchievedEvent}, {"parameters", {{"level", level}}}});
}

// Clears only the flag; lines already written stay in the file.
void SocialEventLog::Reset() { initialized = false; }

}  // namespace engine
