/*
 * Runs a prompt with a title, a text and callbacks supplied by the caller, in a one-button or a
 * two-button form. The SetEvaluateData overloads choose the form, store the callbacks and decide
 * whether a tap on the background closes the window. Button handlers run the stored callback and
 * then ask for the window to be closed. DelEvent wipes that state, so the data has to be set again
 * for each showing.
 */
#include "src/ui/UIEvaluateController.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UIGuideController.h"
#include "src/ui/UIServices.h"

namespace siege {

void UIEvaluateController::GetAllComponent() {
  Btn_Goto = Find<engine::UiButton>("Btn_Goto");
  shadow = Find<engine::UiGraph>(DimName);
  BtnType = ContentPane()->GetController("BtnType");
  Btn_Confirm = Find<engine::UiButton>("Btn_Confirm");
  Btn_Cancel = Find<engine::UiButton>("Btn_Cancel");
  TextTitle = Find<engine::UiText>("TextTitle");
  TextContent = Find<engine::UiText>("TextContent");
}

// One-button form: page 0 of BtnType, no cancel callback, and a tap on the background is a way
// out.
void UIEvaluateController::SetEvaluateData(std::function<void()> confirm, const std::string& title,
                                           const std::string& describe, const std::string& gotoText) {
  if (BtnType != nullptr) BtnType->SetSelectedIndex(0);
  if (Btn_Goto != nullptr) Btn_Goto->SetTitle(gotoText);
  if (TextTitle != nullptr) TextTitle->SetText(title);
  if (TextContent != nullptr) TextContent->SetText(describe);
  closeOnBackground = true;
  confirmAction = std::move(confirm);
  cancelAction = nullptr;
}

// Two-button form: page 1, with the background tap switched off so that the player has to choose a
// button.
void UIEvaluateController::SetEvaluateData(std::function<void()> confirm, std::function<void()> cancel,
                                           const std::string& title, const std::string& describe) {
  if (BtnType != nullptr) BtnType->SetSelectedIndex(1);
  confirmAction = std::move(confirm);
  cancelAction = std::move(cancel);
  closeOnBackground = false;
  if (TextTitle != nullptr) TextTitle->SetText(title);
  if (TextContent != nullptr) TextContent->SetText(describe);
  if (Btn_Cancel != nullptr) Btn_Cancel->SetTitle(LanguageHelper::GetLanguage(CancelText));
  if (Btn_Confirm != nullptr) Btn_Confirm->SetTitle(LanguageHelper::GetLanguage(ConfirmText));
}

// Touches stay off for RateLockSeconds after the rating page is requested. The delayed function
// captures nothing from this window, so it can run after the window has gone, and it checks that
// the root still exists before unlocking it.
void UIEvaluateController::OpenRatingPageAndLock() {
  engine::UiRoot::Instance().SetTouchable(false);
  UIGuideController::Ports().OpenRatingPage();
  CoroutineHelper::DelayToDo(
      CoroutineMonoHelper::Instance().GetObject(), RateLockSeconds,
      [] {
        if (engine::UiRoot::Exists()) engine::UiRoot::Instance().SetTouchable(true);
      },
      true);
}

void UIEvaluateController::Hook(bool add) {
  SubscribeClick(Btn_Goto, {this, &UIEvaluateController::Btn_GotoDown}, add);
  // Goto and Confirm share a handler because both mean yes; they differ only in which form shows
  // them.
  SubscribeClick(Btn_Confirm, {this, &UIEvaluateController::Btn_GotoDown}, add);
  SubscribeClick(Btn_Cancel, {this, &UIEvaluateController::Btn_CancelDown}, add);
  if (shadow != nullptr) {
    if (add) {
      shadow->onClick.Add({this, &UIEvaluateController::ShadowDown});
    } else {
      shadow->onClick.Remove({this, &UIEvaluateController::ShadowDown});
    }
  }
}

void UIEvaluateController::AddEvent() { Hook(true); }

void UIEvaluateController::DelEvent() {
  Hook(false);
  // The kept callbacks belong to the call that opened the prompt.
  confirmAction = nullptr;
  cancelAction = nullptr;
  closeOnBackground = false;
}

void UIEvaluateController::ClosePanel() {
  engine::Service<UIServices>().PlayNormalBtnSound();
  BaseUi::ClosePanel();
  UIGuideController::Ports().DoStepGuide(GuideEvaluate, {ClosedCode});
}

void UIEvaluateController::Btn_GotoDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  // The callback is copied before it runs. If it closes this window or sets up a new prompt,
  // confirmAction is replaced or cleared, which would destroy the function in the middle of its
  // own call.
  std::function<void()> confirm = confirmAction;
  if (confirm) confirm();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Evaluate);
}

void UIEvaluateController::Btn_CancelDown(engine::UiEventContext& /*context*/) {
  engine::Service<UIServices>().PlayNormalBtnSound();
  std::function<void()> cancel = cancelAction;
  if (cancel) cancel();
  engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Evaluate);
}

void UIEvaluateController::ShadowDown(engine::UiEventContext& /*context*/) {
  if (closeOnBackground) engine::Service<UIServices>().CloseWindow(UiEnum::Panel_Evaluate);
}

}  // namespace siege
