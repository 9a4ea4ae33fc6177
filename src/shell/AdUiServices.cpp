#include "src/shell/AdUiServices.h"

#include "engine/core/ServiceSet.h"
#include "src/ui/UIServices.h"

namespace siege {

void AdUiServices::OpenLoadMask() { engine::Service<UIServices>().OpenLoadMask(); }

void AdUiServices::CloseLoadMask() { engine::Service<UIServices>().CloseLoadMask(); }

void AdUiServices::ShowToast(const std::string& str, bool isWin) {
  engine::Service<UIServices>().ShowToast(str, isWin);
}

}  // namespace siege
