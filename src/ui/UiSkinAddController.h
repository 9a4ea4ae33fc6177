// UiSkinAddController: the skin bonus window (Panel_SkinAdd) the skin shop's
// help button opens. It says how many clothes skins are owned and how many
// levels the owned skins add to each soldier kind.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

#include <vector>

namespace siege {

class UiSkinAddController : public BaseUi {
public:
  // One soldier kind's row, built from the child named after the kind.
  struct RoleMeg {
    int MyRoleType = 0;
    engine::UiController* RoleType = nullptr;
    engine::UiText* Text_Name = nullptr;
    engine::UiText* Text_Number = nullptr;

    void SetName();
    void SetNumber();
  };

  engine::UiText* Text_Title = nullptr;
  engine::UiText* Text_Unlocked = nullptr;
  engine::UiText* Text_Meg_0 = nullptr;
  engine::UiButton* Btn_OK = nullptr;
  std::vector<RoleMeg> roleMegs;

  void GetAllComponent() override;
  void AddEvent() override;
  void DelEvent() override;
  void OpenPanel() override;
  void SetText() override;

private:
  void OnOK(engine::UiEventContext& context);
};

}  // namespace siege
