// BaseUi: the base of every game window. It gives all windows one life cycle
// (bind children once, register events when shown, fill texts on every open,
// animate in and out, unregister when closing), fills text fields from the
// language table by their custom data, and fits the "AdaptivePanel" shape to
// tall screens. UiServices creates, opens and closes windows; each window
// class overrides the steps it needs.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiWindow.h"
#include "src/ui/UiEnums.h"

namespace siege {

class BaseUi : public engine::UiWindow {
public:
  static constexpr const char* InTransitionName = "UiInTrans";
  static constexpr const char* AdaptivePanelName = "AdaptivePanel";
  // The full-screen graph that dims what lies behind a dialog.
  static constexpr const char* DimName = "Dim";

  BaseUi();

  // True skips the automatic language texts.
  bool _isNoLanguageText = false;
  // The window's id, set when it is created.
  UiEnum UiEnumId = UiEnum::Panel_Battle;
  WindowAnimationType AnimationType = WindowAnimationType::None;
  bool IsPopupWindow = false;
  engine::UiGraph* AdaptivePanel = nullptr;
  // OnShownAction runs when the window has finished showing, OnCloseAction when its close starts.
  engine::Event<> OnShownAction;
  engine::Event<> OnCloseAction;

  virtual void AddEvent() {}
  virtual void DelEvent() {}
  virtual void SetText() {}
  virtual void GetAllComponent() {}
  // Shows the window, fills the automatic texts, then SetText.
  virtual void OpenPanel();
  virtual void SetValues(const UiValues& /*values*/) {}
  // DelEvent, start the hide, then OnCloseAction.
  virtual void ClosePanel();
  virtual void DoGuide(int /*guideType*/, int /*step*/) {}
  virtual void AddGuide() {}

  // Fills every text field with a language id in its custom data (components are entered).
  void FillLanguageTexts();
  // A child of the content pane by name or dotted path, of the wanted kind; null when missing.
  template <typename T = engine::UiNode>
  T* Find(const std::string& path) const {
    return ContentPane() == nullptr ? nullptr : dynamic_cast<T*>(ContentPane()->GetChildByPath(path));
  }

protected:
  // Adds or removes a click listener; a button missing from the layout is skipped.
  static void SubscribeClick(engine::UiButton* button, const engine::UiNode::TouchEvent::Listener& listener, bool add);
  static constexpr float ShowStartScale = 0.8f;
  static constexpr float ShowStartAlpha = 0.2f;
  static constexpr float ShowFadeSeconds = 0.1f;
  static constexpr float ShowScaleSeconds = 0.2f;
  static constexpr float DelaySeconds = 0.1f;
  static constexpr float HideFadeSeconds = 0.3f;
  static constexpr float HideSwellScale = 1.1f;
  static constexpr float HideStepSeconds = 0.1f;
  static constexpr float HideEndScale = 0.8f;

  void OnInit() override;
  void OnShown() override;
  void OnHide() override;
  void DoShowAnimation() override;
  void DoHideAnimation() override;

private:
  void FillTexts(engine::UiComponent& component);
};

}  // namespace siege
