// UiWinMegController: the message dialog behind ShowToast(text, true). It
// shows the open call's text in "TextContent"; "Btn_OK" plays the button
// sound and closes it.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

#include <string>

namespace siege {

class UiWinMegController : public BaseUi {
public:
  engine::UiText* TextContent = nullptr;
  engine::UiButton* Btn_OK = nullptr;

  void GetAllComponent() override;
  void SetValues(const UiValues& values) override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;

private:
  void Btn_OKDown(engine::UiEventContext& context);
  std::string message;
};

}  // namespace siege
