// BackKey: what Esc (a phone's back key) and losing the window's focus do.
// In a battle with nothing over the HUD it is the HUD's pause button; Esc
// otherwise presses the close button of the topmost dialog. The root object
// calls it; the menu never pauses.
#pragma once

namespace siege {

class BackKey {
public:
  // Esc: pauses a running battle, else closes the topmost dialog; false when nothing applied.
  static bool Press();
  // Focus lost: opens the pause window when a battle runs with nothing over its HUD.
  static bool PauseBattle();
};

}  // namespace siege
