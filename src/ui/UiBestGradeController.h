// UiBestGradeController: the best-grade window (Panel_BestGrade), opened from
// the pause window. It shows which soldier kind beats the level and the grade
// to reach, and keeps the battle paused while it is open.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

namespace siege {

class UiBestGradeController : public BaseUi {
public:
  static constexpr const char* PauseCode = "UiBestGradeController";

  engine::UiText* Text_Title = nullptr;
  engine::UiText* Text_BestGrade = nullptr;
  engine::UiText* Text_Tip = nullptr;
  engine::UiLoader* Loader_Role = nullptr;
  engine::UiButton* Btn_Confirm = nullptr;

  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;

  // Icon and tip of a soldier kind (RoleType number); any other value leaves both.
  void SetFailedSoldierData(int type);
  void OnClickBtn_Confirm(engine::UiEventContext& context);
};

}  // namespace siege
