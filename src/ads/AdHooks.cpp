/*
 * Keeps the tracking pointer non-null from construction onward, which is what lets Tracking()
 * dereference it unchecked.
 */
#include "src/ads/AdHooks.h"

#include <string>
#include <utility>

namespace siege {
AdHooks::AdHooks() : tracking(std::make_shared<SilentAdTracking>()) {}

void AdHooks::SetTracking(std::shared_ptr<IAdTracking> value) {
  tracking = value ? std::move(value) : std::make_shared<SilentAdTracking>();
}

}  // namespace siege
