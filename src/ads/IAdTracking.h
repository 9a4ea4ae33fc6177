// IAdTracking: the event-tracking calls the advertising code makes: a named
// event, optionally with a label. Event tracking provides it.
#pragma once

#include <string>

namespace siege {

class IAdTracking {
public:
  virtual ~IAdTracking() = default;
  virtual void Event(const std::string& eventName) = 0;
  virtual void Event(const std::string& eventName, const std::string& eventLabel) = 0;
};

}  // namespace siege
