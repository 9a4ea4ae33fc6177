/*
 * Passes level and named events straight on to the static functions of TrackEvent, keeping no
 * state, so calls here need no set-up or order of their own.
 */
#include "src/shell/GameTracking.h"

#include "src/analytics/TrackEvent.h"

namespace siege {

void GameTracking::StartLevel(const std::string& id) { TrackEvent::StartLevel(id); }

void GameTracking::FinishLevel(const std::string& id) { TrackEvent::FinishLevel(id); }

void GameTracking::FailLevel(const std::string& id) { TrackEvent::FailLevel(id); }

void GameTracking::Event(const std::string& name) { TrackEvent::Event(name); }

void GameTracking::Event(const std::string& name, const std::string& label) { TrackEvent::Event(name, label); }

}  // namespace siege
