// UiButton: a component that acts on a click. Its title is the child "title",
// its icon the child "icon"; a controller "button" (pages up, down, ...) shows
// the pressed and selected looks, and without one the button dips in scale
// while pressed. Check and radio buttons keep a selected state.
#pragma once

#include "engine/ui/UiComponent.h"

#include <functional>

namespace engine {

class UiButton : public UiComponent {
public:
  static constexpr float PressedScale = 0.94f;
  // Run on every click of any button before its listeners; the game plugs its sound in here.
  static inline std::function<void(UiButton&)> clickSoundHook;

  UiButton();

  UiButtonMode mode = UiButtonMode::Common;
  bool playClickSound = true;

  std::string Text() const override;
  void SetText(const std::string& value) override;
  std::string Title() const { return Text(); }
  void SetTitle(const std::string& value) { SetText(value); }
  std::string Icon() const override;
  void SetIcon(const std::string& url) override;
  bool Selected() const { return selected; }
  void SetSelected(bool value);

  // Finds the title, icon and state controller among the built children.
  void OnConstructed() override;

  void TouchBeganInternal(UiEventContext& context) override;
  void TouchEndedInternal(UiEventContext& context) override;
  void ClickedInternal(UiEventContext& context) override;

private:
  void ShowState();

  bool selected = false;
  bool pressed = false;
  glm::vec2 restScale{1.0f};
  std::string title;
  std::string icon;
};

}  // namespace engine
