// UiGamePorts: the window manager's view of the game: button sounds through
// the audio service (one a click, however many listeners ask), the new-player mark from the player data and whether a
// guide runs, and the windows' events through event tracking.
#pragma once

#include "src/ui/IUiGamePorts.h"

#include <cstdint>

namespace siege {

class UiGamePorts : public IUiGamePorts {
public:
  void PlaySound(int soundId) override;
  void TrackEvent(const std::string& name) override;
  bool CheckNewPlayer() const override;
  bool IsGuideRunning() const override;

private:
  int64_t lastButtonSoundFrame = -1;
};

}  // namespace siege
