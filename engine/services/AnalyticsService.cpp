/*
 * Turns each tracking call into one ServiceEventLog entry made of the service name, a kind and a
 * small JSON payload. The only state kept here is a flag that Init sets and Reset clears. The
 * event and level calls do not consult it, so they log even before Init.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/services/ServiceEventLog.h"

namespace engine {
namespace {
bool initialized = false;
}  // namespace

void AnalyticsService::Init(const std::string& appKey, const std::string& channelId, bool logEnabled) {
  initialized = true;
  // The key identifies the build to the service; only whether one was given is kept.
  ServiceEventLog::Append(ServiceName, "init",
                          {{"hasKey", !appKey.empty()}, {"channel", channelId}, {"log", logEnabled}});
}

bool AnalyticsService::IsInitialized() { return initialized; }

void AnalyticsService::Event(const std::string& name, const std::string& label) {
  ServiceEventLog::Append(ServiceName, "event", {{"name", name}, {"label", label}});
}

// Shares the "event" kind with the label overload, but carries a nested `data` object instead of a
// `label` string.
void AnalyticsService::Event(const std::string& name, const std::map<std::string, std::string>& data) {
  ServiceEventLog::Append(ServiceName, "event", {{"name", name}, {"data", data}});
}

void AnalyticsService::StartLevel(const std::string& level) {
  ServiceEventLog::Append(ServiceName, "level_start", {{"level", level}});
}

void AnalyticsService::FailLevel(const std::string& level) {
  ServiceEventLog::Append(ServiceName, "level_fail", {{"level", level}});
}

void AnalyticsService::FinishLevel(const std::string& level) {
  ServiceEventLog::Append(ServiceName, "level_finish", {{"level", level}});
}

// Entries already appended to the log stay there.
void AnalyticsService::Reset() { initialized = false; }

}  // namespace engine
