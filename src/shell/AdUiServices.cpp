/*
 * Passes the load mask calls and toasts on to UiServices, looked up at each call, with no state
 * kept here.
 */
#include "src/shell/AdUiServices.h"

#include "engine/core/ServiceSet.h"
#include "src/ui/UiServices.h"

namespace siege {

void AdUiServices::OpenLoadMask() { engine::Service<UiServices>().OpenLoadMask(); }

void AdUiServices::CloseLoadMask() { engine::Service<UiServices>().CloseLoadMask(); }

void AdUiServices::ShowToast(const std::string& str, bool isWin) {
  engine::Service<UiServices>().ShowToast(str, isWin);
}

}  // namespace siege
