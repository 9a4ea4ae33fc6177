/*
 * Runs one prompt in two layouts: a single button with a background that closes it, or a confirm
 * and cancel pair that needs an answer. SetEvaluateData picks the layout and stores the callbacks,
 * and the button handlers run them before asking for the window to close. GetAllComponent has to
 * come first, because texts for controls not yet found are skipped without a message. DelEvent
 * drops the callbacks, so the next opening has to set its data again.
 */
#include "src/ui/UiEvaluateController.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiServices.h"

namespace siege {

void UiEvaluateController::GetAllComponent() {
  Btn_Goto = Find<engine::UiButton>("Btn_Goto");
  shadow = Find<engine::UiGraph>(DimName);
  BtnType = ContentPane()->GetController("BtnType");
  Btn_Confirm = Find<engine::UiButton>("Btn_Confirm");
  Btn_Cancel = Find<engine::UiButton>("Btn_Cancel");
  TextTitle = Find<engine::UiText>("TextTitle");
  TextContent = Find<engine::UiText>("TextContent");
}

void UiEvaluateController::SetEvaluateData(std::function<void()> confirm, const std::string& title,
                                           const std::string& describe, const std::string& gotoText) {
  if (BtnType != nullptr) BtnType->SetSelectedIndex(0);
  if (Btn_Goto != nullptr) Btn_Goto->SetTitle(gotoText);
  if (TextTitle != nullptr) TextTitle->SetText(title);
  if (TextContent != nullptr) TextContent->SetText(describe);
  closeOnBackground = true;
  confirmAction = std::move(confirm);
  // Clears a cancel callback that an earlier two-button call may have left.
  cancelAction = nullptr;
}

void UiEvaluateController::SetEvaluateData(std::function<void()> confirm, std::function<void()> cancel,
                                           const std::string& title, const std::string& describe) {
  if (BtnType != nullptr) BtnType->SetSelectedIndex(1);
  confirmAction = std::move(confirm);
  cancelAction = std::move(cancel);
  // A tap beside the card is ignored here, so neither callback can be passed over that way.
  closeOnBackground = false;
  if (TextTitle != nullptr) TextTitle->SetText(title);
  if (TextContent != nullptr) TextContent->SetText(describe);
  if (Btn_Cancel != nullptr) Btn_Cancel->SetTitle(LanguageHelper::GetLanguage(CancelText));
  if (Btn_Confirm != nullptr) Btn_Confirm->SetTitle(LanguageHelper::GetLanguage(ConfirmText));
}

void UiEvaluateController::OpenRatingPageAndLock() {
  engine::UiRoot::Instance().SetTouchable(false);
  UiGuideController::Ports().OpenRatingPage();
  // The wait runs on the helper's object and the lambda captures nothing of the window, because
  // Btn_GotoDown closes the prompt right after the confirm and touches must still come back.
  CoroutineHelper::DelayToDo(
      CoroutineMonoHelper::Instance().GetObject(), RateLockSeconds,
      [] {
        // The UI root may be gone by the time the delay ends.
        if (engine::UiRoot::Exists()) engine::UiRoot::Instance().SetTouchable(true);
      },
      true);
}

// Adding and removing share one list, so a control hooked here is also unhooked. Btn_Confirm uses
// the handler of Btn_Goto because both run confirmAction.
void UiEvaluateController::Hook(bool add) {
  SubscribeClick(Btn_Goto, {this, &UiEvaluateController::Btn_GotoDown}, add);
  SubscribeClick(Btn_Confirm, {this, &UiEvaluateController::Btn_GotoDown}, add);
  SubscribeClick(Btn_Cancel, {this, &UiEvaluateController::Btn_CancelDown}, add);
  if (shadow != nullptr) {
    if (add) {
      shadow->onClick.Add({this, &UiEvaluateController::ShadowDown});
    } else {
      shadow->onClick.Remove({this, &UiEvaluateController::ShadowDown});
    }
  }
}

void UiEvaluateController::AddEvent() { Hook(true); }

void UiEvaluateController::DelEvent() {
  Hook(false);
  // The kept callbacks belong to the call that opened the prompt.
  confirmAction = nullptr;
  cancelAction = nullptr;
  closeOnBackground = false;
}

void UiEvaluateController::ClosePanel() {
  engine::Service<UiServices>().PlayNormalBtnSound();
  BaseUi::ClosePanel();
  // The guide step is reported after the base close, whichever way the prompt was dismissed.
  UiGuideController::Ports().DoStepGuide(GuideEvaluate, {ClosedCode});
}

void UiEvaluateController::Btn_GotoDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  // The copy keeps the function alive while it runs, even if the callback leads to DelEvent, which
  // clears the member.
  std::function<void()> confirm = confirmAction;
  if (confirm) confirm();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Evaluate);
}

void UiEvaluateController::Btn_CancelDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  std::function<void()> cancel = cancelAction;
  if (cancel) cancel();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Evaluate);
}

void UiEvaluateController::ShadowDown(engine::UiEventContext& /*context*/) {
  if (closeOnBackground) engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Evaluate);
}

}  // namespace siege
