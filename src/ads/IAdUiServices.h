// IAdUiServices: what the advertising code needs of the window manager: the
// loading mask that blocks touches while an advertisement or a sign-in is
// pending, and toasts. The UI services provide it.
#pragma once

#include <string>

namespace siege {

class IAdUiServices {
public:
  virtual ~IAdUiServices() = default;
  virtual void OpenLoadMask() = 0;
  virtual void CloseLoadMask() = 0;
  virtual void ShowToast(const std::string& str, bool isWin) = 0;
};

}  // namespace siege
