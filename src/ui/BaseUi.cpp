/*
 * Gives windows a common life cycle: set-up to the screen size, language texts, show and hide
 * animations, and clean-up. Showing ends in OnShown, which adds the window's events, whichever
 * animation was chosen. Hiding ends in HideImmediately, while OnHide restores the look and removes
 * the window from the list of opened ones. A transition in the layout takes precedence over
 * AnimationType in both directions.
 */
#include "src/ui/BaseUi.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiText.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/UiServices.h"

namespace siege {

BaseUi::BaseUi() = default;

// SetText comes last, so what a window writes itself replaces the language texts.
void BaseUi::OpenPanel() {
  Show();
  FillLanguageTexts();
  SetText();
}

// Events are removed before hiding begins. OnCloseAction fires when Hide returns, not from OnHide.
void BaseUi::ClosePanel() {
  DelEvent();
  Hide();
  OnCloseAction.Invoke();
}

void BaseUi::FillLanguageTexts() {
  if (_isNoLanguageText || ContentPane() == nullptr) return;
  FillTexts(*ContentPane());
}

// Walks the whole tree of components. A text node's data is expected to be a language id; nodes
// with empty data keep the text of the layout.
void BaseUi::FillTexts(engine::UiComponent& component) {
  for (const auto& child : component.Children()) {
    if (auto* nested = dynamic_cast<engine::UiComponent*>(child.get())) {
      FillTexts(*nested);
    } else if (auto* text = dynamic_cast<engine::UiText*>(child.get()); text != nullptr && !text->data.empty()) {
      int id = 0;
      if (StringHelper::TryParseInt(text->data, id)) {
        text->SetText(LanguageHelper::GetLanguage(id));
      } else {
        engine::Log::Warning("text {0} of {1} has no language id but '{2}'", text->name, ToString(UiEnumId),
                             text->data);
      }
    }
  }
}

void BaseUi::OnInit() {
  // Listeners added before this point are dropped.
  OnShownAction.Clear();
  engine::UiRoot& root = engine::UiRoot::Instance();
  SetSize(root.Width(), root.Height());
  if (ContentPane() != nullptr) {
    ContentPane()->SetSize(root.Width(), root.Height());
    AdaptivePanel = dynamic_cast<engine::UiGraph*>(ContentPane()->GetChild(AdaptivePanelName));
    // Layouts are drawn for 750x1624; a taller phone would show an undimmed strip below the dim.
    if (engine::UiNode* dim = ContentPane()->GetChild(DimName)) {
      dim->SetXY(0.0f, 0.0f);
      dim->SetSize(root.Width(), root.Height());
    }
  }
  UiServices& services = engine::Service<UiServices>();
  if (AdaptivePanel != nullptr && services.IsFullScreen) {
    const auto move = static_cast<float>(services.UiMoveDis);
    // Height is taken off and half of it added to the position: a move of 80 shortens the panel by
    // 80 and shifts it down by 40, leaving equal room above and below.
    AdaptivePanel->SetHeight(AdaptivePanel->Height() - move);
    AdaptivePanel->SetY(AdaptivePanel->Y() + move * 0.5f);
  }
  GetAllComponent();
  AddGuide();
}

void BaseUi::OnShown() {
  AddEvent();
  OnShownAction.Invoke();
}

void BaseUi::OnHide() {
  // A show after a scaled hide must not start from the hide's end look or a fade still running.
  engine::Tween::Kill(this);
  if (ContentPane() != nullptr) {
    engine::Tween::Kill(ContentPane());
    ContentPane()->SetAlpha(1.0f);
  }
  // Scale, alpha and the modal mark go back to normal because the hide animation leaves them
  // changed.
  SetScale(1.0f, 1.0f);
  SetModal(false);
  if (!engine::Service<UiServices>().ForgetOpened(UiEnumId)) {
    engine::Log::Warning("CloseWindow window {0} not in showing", ToString(UiEnumId));
  }
}

void BaseUi::DoShowAnimation() {
  engine::UiComponent* pane = ContentPane();
  if (pane != nullptr) {
    if (engine::UiTransition* intro = pane->GetTransition(InTransitionName)) {
      intro->Play([this] { OnShown(); });
      return;
    }
  }
  switch (AnimationType) {
    case WindowAnimationType::None: OnShown(); break;
    case WindowAnimationType::Scale: {
      SetScale(ShowStartScale, ShowStartScale);
      if (pane != nullptr) pane->SetAlpha(ShowStartAlpha);
      SetPivot(0.5f, 0.5f);
      if (pane != nullptr) pane->TweenFade(1.0f, ShowFadeSeconds).SetIgnoreTimeScale(true);
      // The weak reference lets the window be destroyed during the tween; the callback then does
      // nothing.
      std::weak_ptr<engine::UiNode> self = weak_from_this();
      TweenScale(glm::vec2(1.0f), ShowScaleSeconds).SetIgnoreTimeScale(true).OnComplete([self] {
        if (auto window = std::dynamic_pointer_cast<BaseUi>(self.lock())) window->OnShown();
      });
      break;
    }
    case WindowAnimationType::Delay: {
      std::weak_ptr<engine::UiNode> self = weak_from_this();
      CoroutineHelper::DelayToDo(
          CoroutineMonoHelper::Instance().GetObject(), DelaySeconds,
          [self] {
            // OnHide stops tweens but not this timer, so a window hidden during the wait must be
            // recognised here, or its events would be added after it was gone.
            if (auto window = std::dynamic_pointer_cast<BaseUi>(self.lock()); window && window->IsShowing()) {
              window->OnShown();
            }
          },
          false);
      break;
    }
  }
}

void BaseUi::DoHideAnimation() {
  // Stays modal throughout the animation, until OnHide clears it.
  SetModal(true);
  engine::UiComponent* pane = ContentPane();
  if (pane != nullptr) {
    if (engine::UiTransition* intro = pane->GetTransition(InTransitionName)) {
      intro->PlayReverse([this] { HideImmediately(); });
      return;
    }
  }
  if (AnimationType != WindowAnimationType::Scale) {
    HideImmediately();
    return;
  }
  if (pane != nullptr) pane->TweenFade(0.0f, HideFadeSeconds);
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  // Two steps in a row: the window first scales to HideSwellScale, then to HideEndScale, and only
  // the end of the second step hides it.
  TweenScale(glm::vec2(HideSwellScale), HideStepSeconds).SetIgnoreTimeScale(true).OnComplete([self] {
    auto window = std::dynamic_pointer_cast<BaseUi>(self.lock());
    if (!window) return;
    window->TweenScale(glm::vec2(HideEndScale), HideStepSeconds).SetIgnoreTimeScale(true).OnComplete([self] {
      if (auto closing = std::dynamic_pointer_cast<BaseUi>(self.lock())) closing->HideImmediately();
    });
  });
}

// A null button is ignored, so callers need not test for a missing one.
void BaseUi::SubscribeClick(engine::UiButton* button, const engine::UiNode::TouchEvent::Listener& listener, bool add) {
  if (button == nullptr) return;
  if (add) {
    button->onClick.Add(listener);
  } else {
    button->onClick.Remove(listener);
  }
}

}  // namespace siege
