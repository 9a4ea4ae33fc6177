/*
 * Keeps the text from the open values until SetText displays it, so SetValues has to run first,
 * and closes the window on a button click.
 */
#include "src/ui/UiWinMegController.h"

#include "engine/core/ServiceSet.h"
#include "src/ui/UiServices.h"

namespace siege {

void UiWinMegController::GetAllComponent() {
  TextContent = Find<engine::UiText>("TextContent");
  Btn_OK = Find<engine::UiButton>("Btn_OK");
}

void UiWinMegController::SetValues(const UiValues& values) {
  // Emptiness is tested before values[0] is read; a missing or non-string value clears the
  // message, so text from an earlier call cannot linger.
  message = !values.empty() && std::holds_alternative<std::string>(values[0]) ? std::get<std::string>(values[0]) : "";
}

void UiWinMegController::SetText() {
  if (TextContent != nullptr) TextContent->SetText(message);
}

void UiWinMegController::AddEvent() {
  if (Btn_OK != nullptr) Btn_OK->onClick.Add({this, &UiWinMegController::Btn_OKDown});
}

void UiWinMegController::DelEvent() {
  if (Btn_OK != nullptr) Btn_OK->onClick.Remove({this, &UiWinMegController::Btn_OKDown});
}

void UiWinMegController::Btn_OKDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_WinMeg);
}

}  // namespace siege
