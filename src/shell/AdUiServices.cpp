#include "src/shell/AdUiServices.h"

#include "src/ui/UIServices.h"

namespace siege {

void AdUiServices::OpenLoadMask() { UIServices::Instance().OpenLoadMask(); }

void AdUiServices::CloseLoadMask() { UIServices::Instance().CloseLoadMask(); }

void AdUiServices::ShowToast(const std::string& str, bool isWin) { UIServices::Instance().ShowToast(str, isWin); }

}  // namespace siege
