// UiEvaluateController: the two-way prompt (Panel_Evaluate, package Public):
// the rating request of the tutorial (one button, a tap beside the card
// closes it) and the consent notice (confirm and cancel). Closing it tells
// the rating tutorial that the prompt is done.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

#include <functional>
#include <string>

namespace siege {

class UiEvaluateController : public BaseUi {
public:
  static constexpr int GuideEvaluate = 6;
  static constexpr int ClosedCode = 1;
  static constexpr int ConfirmText = 100111;
  static constexpr int CancelText = 100112;
  // How long the whole UI ignores touches after the rating page was asked for.
  static constexpr float RateLockSeconds = 1.0f;

  engine::UiButton* Btn_Goto = nullptr;
  engine::UiGraph* shadow = nullptr;
  engine::UiController* BtnType = nullptr;
  engine::UiButton* Btn_Confirm = nullptr;
  engine::UiButton* Btn_Cancel = nullptr;
  engine::UiText* TextTitle = nullptr;
  engine::UiText* TextContent = nullptr;

  // One button: `gotoText` on it, a tap on the background closes.
  void SetEvaluateData(std::function<void()> confirm, const std::string& title, const std::string& describe,
                       const std::string& gotoText);
  // Two buttons: confirm and cancel.
  void SetEvaluateData(std::function<void()> confirm, std::function<void()> cancel, const std::string& title,
                       const std::string& describe);

  // The confirm of the rating request: the whole UI ignores touches for a second while the
  // store's rating page opens.
  static void OpenRatingPageAndLock();

  void GetAllComponent() override;
  void ClosePanel() override;
  void AddEvent() override;
  void DelEvent() override;

  void Btn_GotoDown(engine::UiEventContext& context);
  void Btn_CancelDown(engine::UiEventContext& context);
  void ShadowDown(engine::UiEventContext& context);

private:
  void Hook(bool add);

  std::function<void()> confirmAction;
  std::function<void()> cancelAction;
  bool closeOnBackground = false;
};

}  // namespace siege
