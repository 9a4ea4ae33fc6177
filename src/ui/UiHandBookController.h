// UiHandBookController: the help book (Panel_HandBook, package Public): eight
// illustrated pages on how to play, opened at a page from the settings, the
// pause window or a tutorial step. Outside a tutorial OK turns the pages in
// order (page 3 is only shown when opened at it); inside one OK closes the
// book and tells the tutorial. The battle waits while the book is open.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"

#include <array>

namespace siege {

class UiHandBookController : public BaseUi {
public:
  static constexpr const char* PauseCode = "UiHandBookController";
  static constexpr int LastPage = 7;
  static constexpr int PageCount = 8;
  static constexpr float GuidanceOkDelay = 1.0f;
  // The hand moves 4 units a frame at 60 frames a second; the scratch fills 0.03 a frame.
  static constexpr float HandSpeed = 240.0f;
  static constexpr float ScratchSpeed = 1.8f;
  static constexpr float HandLoopDistance = 5.0f;
  // GuideType numbers and the codes the OK button reports during a tutorial.
  static constexpr int GuideFirstGame = 1;
  static constexpr int GuideUnitMeg = 4;

  // x: the page shown, y: the last page.
  glm::ivec2 useIndex{0, LastPage};
  bool isGuidance = false;

  engine::UiController* ShowType = nullptr;
  engine::UiController* ShowHandController = nullptr;
  engine::UiButton* Btn_OK = nullptr;
  engine::UiText* Text_Title = nullptr;
  engine::UiText* Text_Describe = nullptr;
  engine::UiImage* HandImage = nullptr;
  engine::UiImage* scratch = nullptr;
  // "Dot_{page}_{0 or 1}" of pages 0 and 1.
  std::array<std::array<engine::UiNode*, 2>, 2> dots{};

  ~UiHandBookController() override;

  void SetValues(const UiValues& values) override;
  void GetAllComponent() override;
  void OpenPanel() override;
  void ClosePanel() override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;
  void OnUpdate() override;

  void ShowPage(int page);
  // The page OK turns to from `page` outside a tutorial; -1 after the last.
  static int NextPage(int page);
  bool HandRuns() const { return handRuns; }

  void Btn_OKDown(engine::UiEventContext& context);

private:
  void SetPageTexts(int page);
  engine::UiText* PageText(int page, int index) const;

  bool handRuns = false;
  int okGeneration = 0;
};

}  // namespace siege
