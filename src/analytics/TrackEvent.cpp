/*
 * Fans one game event out to the analytics service, the analytics client, the attribution service
 * and the social log, each call wrapped so that a std::exception from one leaves the rest running.
 * A single TrackEventState holds the init flag, the switch that leaves the analytics service out
 * and two reused parameter maps. Init has to come first, because the event methods return early
 * until it has set the flag; only the overload taking a map reaches the analytics service before
 * that. GetLoginDays supplies the day number that the two simplest overloads add to their
 * analytics event.
 */
#include "src/analytics/TrackEvent.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/AttributionService.h"
#include "engine/services/CrashReporter.h"
#include "engine/services/SocialEventLog.h"
#include "src/analytics/IAnalyticsDataStore.h"
#include "src/analytics/TarvoloAnalysis.h"
#include "src/analytics/TimeHelper.h"
#include "src/settings/AnalyticsSettings.h"

#include <fmt/format.h>

#include <iostream>
#include <stdexcept>
#include <vector>

namespace siege {
namespace {

struct TrackEventState {
  // The services are reset while the state is built, and the methods that send fetch the state
  // before they touch a service, so the reset cannot wipe out a later Init.
  TrackEventState() {
    engine::AnalyticsService::Reset();
    engine::SocialEventLog::Reset();
    engine::AttributionService::Reset();
  }
  // Tells that Init was entered, not that every service came up.
  bool _isInit = false;
  // While true, the analytics service is skipped, and the map overload, StartLevel and FailLevel
  // send nothing at all.
  bool _notUseUm = false;
  // Reused for every call, as the services take their maps by reference.
  std::map<std::string, std::string> attributionValues;
  std::map<std::string, std::string> socialValues;
};

// Runs one service call; a service that throws must not stop the others or the game.
template <typename Call>
void Guarded(const char* service, Call call) {
  // Only std::exception and types derived from it are caught; anything else thrown passes on to
  // the caller.
  try {
    call();
  } catch (const std::exception& error) {
    engine::Log::Error("{0}: {1}", service, error.what());
  }
}

// Attribution failures go to the console only and never stop the remaining services.
template <typename Call>
void GuardedAttribution(Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    std::cerr << "attribution: " << error.what() << "\n";
  }
}

// The maker's analytics client gets every event as a custom record as well.
void ToClient(const std::string& eventName, const std::vector<std::string>& args) {
  // Capturing by reference works because Guarded runs the lambda before it returns.
  Guarded("analytics client", [&] { engine::Service<TarvoloAnalysis>().SendCustomEvent(eventName, args); });
}

}  // namespace

void TrackEvent::Init() {
  TrackEventState& state = engine::Service<TrackEventState>();
  // Raised before the services start, so one that fails to start does not hold back later events
  // to the others.
  state._isInit = true;
  const AnalyticsSettings& settings = AnalyticsSettings::Current();
  if (settings.UseCrashReporter) {
    Guarded("crash reporter", [&] { engine::CrashReporter::Init(settings.CrashReporterKey, false, true); });
  }
  if (!state._notUseUm && settings.UseAnalytics) {
    Guarded("analytics", [&] { engine::AnalyticsService::Init(settings.AnalyticsKey, settings.Channel, false); });
  }
  // Has no settings switch here; the event methods ask IsInitialized before they log to it.
  Guarded("social", [] { engine::SocialEventLog::Init(); });
  if (settings.UseAttribution) {
    GuardedAttribution([&] {
      // The listener goes in before Init, so conversion data delivered as soon as the service
      // starts already has a receiver.
      engine::AttributionService::SetConversionDataListener(
          [](const std::string& data) { engine::Service<TarvoloAnalysis>().AddAfData(data); });
      engine::AttributionService::Init(settings.AttributionKey, settings.iOSAppId, false);
    });
  }
}

bool TrackEvent::IsInit() { return engine::Service<TrackEventState>()._isInit; }

void TrackEvent::Event(const std::string& eventName) {
  TrackEventState& state = engine::Service<TrackEventState>();
  if (!state._isInit) return;
  if (!state._notUseUm) {
    // The label is the login day as text, "0" on the first day. It is worked out inside the
    // lambda, so an exception from the data store costs only this one report.
    Guarded("analytics", [&] { engine::AnalyticsService::Event(eventName, std::to_string(GetLoginDays())); });
  }
  ToClient(eventName, {});
  GuardedAttribution([&] {
    // The shared map may still hold "type" or "level" from an earlier call, which would otherwise
    // go out with this event.
    state.attributionValues.clear();
    engine::AttributionService::TrackEvent(eventName, state.attributionValues);
  });
  Guarded("social", [&] {
    if (engine::SocialEventLog::IsInitialized()) engine::SocialEventLog::LogAppEvent(eventName);
  });
}

void TrackEvent::Event(const std::string& eventName, const std::string& eventLabel) {
  TrackEventState& state = engine::Service<TrackEventState>();
  if (!state._isInit) return;
  if (!state._notUseUm) {
    // Label "boss" on login day 3 is sent as "boss @ 3".
    Guarded("analytics",
            [&] { engine::AnalyticsService::Event(eventName, fmt::format("{0} @ {1}", eventLabel, GetLoginDays())); });
  }
  ToClient(eventName, {eventLabel});
  GuardedAttribution([&] {
    state.attributionValues.clear();
    state.attributionValues["type"] = eventLabel;
    engine::AttributionService::TrackEvent(eventName, state.attributionValues);
  });
  Guarded("social", [&] {
    state.socialValues.clear();
    state.socialValues["description"] = eventLabel;
    if (engine::SocialEventLog::IsInitialized()) engine::SocialEventLog::LogAppEvent(eventName, state.socialValues);
  });
}

void TrackEvent::Event(const std::string& eventName, const std::map<std::string, std::string>& data) {
  if (engine::Service<TrackEventState>()._notUseUm) return;
  Guarded("analytics", [&] { engine::AnalyticsService::Event(eventName, data); });
  // The init check comes after the analytics call on purpose: before Init only that service gets
  // the event, afterwards the client does too. Attribution and the social log are not called by
  // this overload.
  if (!engine::Service<TrackEventState>()._isInit) return;
  std::vector<std::string> args;
  // A map of a to 1 and b to 2 becomes "a=1", "b=2", in key order because std::map is sorted.
  for (const auto& [key, value] : data) args.push_back(key + "=" + value);
  ToClient(eventName, args);
}

void TrackEvent::Event(const std::string& eventName, const std::string& eventKey, const std::string& eventValue) {
  TrackEventState& state = engine::Service<TrackEventState>();
  if (!state._isInit) return;
  // One local map serves both analytics and attribution, while the client gets key and value as
  // two separate arguments.
  std::map<std::string, std::string> values = {{eventKey, eventValue}};
  if (!state._notUseUm) Guarded("analytics", [&] { engine::AnalyticsService::Event(eventName, values); });
  GuardedAttribution([&] { engine::AttributionService::TrackEvent(eventName, values); });
  ToClient(eventName, {eventKey, eventValue});
}

void TrackEvent::StartLevel(const std::string& levelId) {
  TrackEventState& state = engine::Service<TrackEventState>();
  if (!state._isInit || state._notUseUm) return;
  Guarded("analytics", [&] { engine::AnalyticsService::StartLevel(levelId); });
  ToClient(StartLevelEvent, {levelId});
}

void TrackEvent::FailLevel(const std::string& levelId) {
  TrackEventState& state = engine::Service<TrackEventState>();
  if (!state._isInit || state._notUseUm) return;
  Guarded("analytics", [&] { engine::AnalyticsService::FailLevel(levelId); });
  ToClient(FailLevelEvent, {levelId});
}

void TrackEvent::FinishLevel(const std::string& levelId) {
  TrackEventState& state = engine::Service<TrackEventState>();
  if (!state._isInit) return;
  if (!state._notUseUm) Guarded("analytics", [&] { engine::AnalyticsService::FinishLevel(levelId); });
  // Of the level calls only this one reports to attribution and the social log.
  GuardedAttribution([&] {
    state.attributionValues.clear();
    state.attributionValues["level"] = levelId;
    engine::AttributionService::TrackEvent(engine::AttributionService::LevelAchievedEvent, state.attributionValues);
  });
  Guarded("social", [&] {
    if (engine::SocialEventLog::IsInitialized()) engine::SocialEventLog::LogLevelAchieved(levelId);
  });
  ToClient(FinishLevelEvent, {levelId});
}

int TrackEvent::GetLoginDays() {
  int first = IAnalyticsDataStore::Current().GetInt(IAnalyticsDataStore::FirstLoginDayKey, 0);
  // A stored first day that DaysOfInterval rejects as an invalid argument counts as day 0, so the
  // event still goes out with a usable label.
  try {
    return TimeHelper::DaysOfInterval(TimeHelper::ClintNow(), first);
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

}  // namespace siege
