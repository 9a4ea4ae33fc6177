// IBackMainContext: what BackMainServices needs to know about the rest of the
// game: whether the main-menu window is open and whether a tutorial guide
// runs. The window manager and the guide service plug a real one in.
#pragma once

namespace siege {

class IBackMainContext {
public:
  virtual ~IBackMainContext() = default;

  virtual bool IsMainMenuOpen() const = 0;
  virtual bool IsGuideRunning() const = 0;
};

}  // namespace siege
