// UiPauseController: the battle's pause window (Panel_Pause), opened by the
// HUD's pause button. The battle stays paused while it is open; it resumes,
// restarts the level, leaves for the main menu, opens the help book, or shows
// the level's best grade and comes back when that window closes.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

namespace siege {

class UiPauseController : public BaseUi {
public:
  static constexpr const char* PauseCode = "UiPauseController";

  engine::UiButton* Btn_Close = nullptr;
  engine::UiText* TextTitle = nullptr;
  engine::UiButton* Btn_Help = nullptr;
  engine::UiButton* Btn_Reset = nullptr;
  engine::UiButton* Btn_Back = nullptr;
  engine::UiButton* Btn_BestGrade = nullptr;

  ~UiPauseController() override;

  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;

  void Btn_CloseDown(engine::UiEventContext& context);
  void Btn_HelpDown(engine::UiEventContext& context);
  void Btn_ResetDown(engine::UiEventContext& context);
  void Btn_BackDown(engine::UiEventContext& context);
  void Btn_BestGradeDown(engine::UiEventContext& context);

private:
  void SubscribeClicks(bool add);
  void ReopenAfterBestGrade();

  BaseUi* bestGrade = nullptr;
};

}  // namespace siege
