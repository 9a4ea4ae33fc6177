// UiLoadingMaskController: the full-screen mask shown while an advertisement
// or a sign-in is pending. It binds its "UiInTrans" transition and otherwise
// only shows; UiServices opens and closes it.
#pragma once

#include "src/ui/BaseUi.h"

namespace siege {

class UiLoadingMaskController : public BaseUi {
public:
  engine::UiTransition* InTrans = nullptr;

  void GetAllComponent() override;
};

}  // namespace siege
