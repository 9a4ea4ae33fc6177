#include "src/ads/AdHooks.h"

#include <string>
#include <utility>

namespace siege {
namespace {

class SilentTracking : public IAdTracking {
public:
  void Event(const std::string& /*eventName*/) override {}
  void Event(const std::string& /*eventName*/, const std::string& /*eventLabel*/) override {}
};

}  // namespace

AdHooks::AdHooks() : tracking(std::make_shared<SilentTracking>()) {}

void AdHooks::SetTracking(std::shared_ptr<IAdTracking> value) {
  tracking = value ? std::move(value) : std::make_shared<SilentTracking>();
}

}  // namespace siege
