/*
 * Binds the mask's InTrans transition, or null when there is no content pane.
 */
#include "src/ui/UiLoadingMaskController.h"

namespace siege {

void UiLoadingMaskController::GetAllComponent() {
  InTrans = ContentPane() == nullptr ? nullptr : ContentPane()->GetTransition(InTransitionName);
}

}  // namespace siege
