/*
 * Shows a single message with an OK button. SetValues stores the text and SetText puts it on
 * screen, so the values have to arrive before SetText runs.
 */
#include "src/ui/UIWinMegController.h"

#include "engine/core/ServiceSet.h"
#include "src/ui/UIServices.h"

namespace siege {

void UIWinMegController::GetAllComponent() {
  TextContent = Find<engine::UiText>("TextContent");
  Btn_OK = Find<engine::UiButton>("Btn_OK");
}

// The type is tested before std::get, which would throw on a mismatch. An empty list or a first
// value that is not a string gives an empty message.
void UIWinMegController::SetValues(const UiValues& values) {
  message = !values.empty() && std::holds_alternative<std::string>(values[0]) ? std::get<std::string>(values[0]) : "";
}

void UIWinMegController::SetText() {
  if (TextContent != nullptr) TextContent->SetText(message);
}

void UIWinMegController::AddEvent() {
  if (Btn_OK != nullptr) Btn_OK->onClick.Add({this, &UIWinMegController::Btn_OKDown});
}

void UIWinMegController::DelEvent() {
  if (Btn_OK != nullptr) Btn_OK->onClick.Remove({this, &UIWinMegController::Btn_OKDown});
}

void UIWinMegController::Btn_OKDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_WinMeg);
}

}  // namespace siege
