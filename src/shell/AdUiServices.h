// AdUiServices: the advertising code's view of the window manager: its
// loading mask, which blocks touches while an advertisement is pending, and toasts.
#pragma once

#include "src/ads/IAdUiServices.h"

namespace siege {

class AdUiServices : public IAdUiServices {
public:
  void OpenLoadMask() override;
  void CloseLoadMask() override;
  void ShowToast(const std::string& str, bool isWin) override;
};

}  // namespace siege
