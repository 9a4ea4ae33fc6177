#include "src/player/NetworkPlayerClock.h"

#include "src/config/TimeHelper.h"

namespace siege {

int64_t NetworkPlayerClock::ClientNowSeconds() const { return TimeHelper::ClientNowSeconds(); }

int NetworkPlayerClock::ClintNow() const { return TimeHelper::ClintNow(); }

int64_t NetworkPlayerClock::TomorrowTime() const { return TimeHelper::TomorrowTime(); }

bool NetworkPlayerClock::IsGetWebTime() const { return TimeHelper::isGetWebTime(); }

}  // namespace siege
