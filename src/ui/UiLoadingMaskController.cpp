#include "src/ui/UILoadingMaskController.h"

namespace siege {

void UILoadingMaskController::GetAllComponent() {
  InTrans = ContentPane() == nullptr ? nullptr : ContentPane()->GetTransition(InTransitionName);
}

}  // namespace siege
