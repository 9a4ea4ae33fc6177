// IUiGamePorts: what the window manager needs from services that live outside
// the UI (sound, event tracking, the new-player mark, the guide state). The
// game plugs the real services in; the defaults do nothing, so windows run
// in tests and before those services exist.
#pragma once

#include <string>

namespace siege {

class IUiGamePorts {
public:
  virtual ~IUiGamePorts() = default;

  virtual void PlaySound(int /*soundId*/) {}
  virtual void TrackEvent(const std::string& /*name*/) {}
  virtual bool CheckNewPlayer() const { return false; }
  virtual bool IsGuideRunning() const { return false; }
};

}  // namespace siege
