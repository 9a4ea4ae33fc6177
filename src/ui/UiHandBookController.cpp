/*
 * Drives an illustrated help book whose current page lives in useIndex.x. SetValues picks the page
 * and the tutorial mode, OpenPanel reads both, so it has to run after SetValues. ShowPage is the
 * single way to change page: it fills the texts, switches the ShowType controller and decides
 * whether the hand animation that OnUpdate moves may run. OK either turns to NextPage or closes
 * the book, depending on isGuidance. The pause taken in OpenPanel is released in ClosePanel under
 * the same PauseCode.
 */
#include "src/ui/UiHandBookController.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/battle/TowerPortrait.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiServices.h"

#include <fmt/format.h>

#include <algorithm>

namespace siege {
namespace {

// Language ids of one page. A Title of 0 makes SetPageTexts leave the shared title and description
// as they are.
struct PageTexts {
  int Title;
  std::vector<int> Describe;  // one line each
};

// Page 3 has no title of its own.
const std::array<PageTexts, UiHandBookController::PageCount>& Pages() {
  // Built once on first use and indexed by page number, so the order of the rows is the order of
  // the pages.
  static const std::array<PageTexts, UiHandBookController::PageCount> pages = {{
      {100028, {100029}},
      {100030, {100031}},
      {100032, {100037, 100038, 100039}},
      {0, {}},
      {100040, {100041}},
      {100042, {100043}},
      {100044, {100045}},
      {100054, {100053}},
  }};
  return pages;
}

constexpr int OkText = 100061;
// Written in this order into Text_2_0, Text_2_1 and Text_2_2.
constexpr std::array<int, 3> SoldierKindTexts = {100014, 100015, 100016};
// TowerGainType numbers.
constexpr int AttackTower = 1;
constexpr int DefenceTower = 2;

std::string Factor(float value) { return fmt::format("{0}", value); }

// One portrait to draw into a page: the image node's name, then the side and the soldier kind it
// is drawn for.
struct PictureTower {
  const char* Node;
  GroupType Side;
  RoleType Kind;
};

// The towers of the pages' pictures: the player's, a neutral one and an enemy's, of the kinds the map builds.
constexpr PictureTower PictureTowers[] = {
    {"Tower_0_0", GroupType::One, RoleType::Infantry},  {"Tower_0_1", GroupType::Zero, RoleType::Infantry},
    {"Tower_1_0", GroupType::One, RoleType::Infantry},  {"Tower_1_1", GroupType::Two, RoleType::Infantry},
    {"Tower_4", GroupType::One, RoleType::Infantry},    {"Tower_5", GroupType::One, RoleType::Infantry},
    {"Tower_6_0", GroupType::Zero, RoleType::Infantry}, {"Tower_6_1", GroupType::Zero, RoleType::Cavalry},
    {"Tower_6_2", GroupType::Zero, RoleType::Pikeman},  {"Tower_7_0", GroupType::One, RoleType::Infantry},
    {"Tower_7_1", GroupType::One, RoleType::Cavalry},   {"Tower_7_2", GroupType::One, RoleType::Pikeman},
};
constexpr int PictureFloors = 2;

}  // namespace

UiHandBookController::~UiHandBookController() = default;

// Both fields are reset first, so opening without values, or with values of another type, gives
// page 0 outside a tutorial. A page out of range is clamped: 12 opens page 7.
void UiHandBookController::SetValues(const UiValues& values) {
  useIndex.x = 0;
  isGuidance = false;
  if (!values.empty()) {
    if (const int* page = std::get_if<int>(&values[0])) useIndex.x = std::clamp(*page, 0, LastPage);
  }
  if (values.size() > 1) {
    if (const bool* guidance = std::get_if<bool>(&values[1])) isGuidance = *guidance;
  }
}

void UiHandBookController::GetAllComponent() {
  ShowType = ContentPane()->GetController("ShowType");
  ShowHandController = ContentPane()->GetController("ShowHand");
  Btn_OK = Find<engine::UiButton>("Btn_OK");
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_Describe = Find<engine::UiText>("Text_Describe");
  HandImage = Find<engine::UiImage>("Hand");
  scratch = Find<engine::UiImage>("scratch");
  // Only pages 0 and 1 have a hand path: Dot_0_0 to Dot_0_1 and Dot_1_0 to Dot_1_1.
  for (int page = 0; page < 2; ++page) {
    for (int end = 0; end < 2; ++end) {
      dots[static_cast<size_t>(page)][static_cast<size_t>(end)] = Find(fmt::format("Dot_{0}_{1}", page, end));
    }
  }
  // The hand glides over the page and must not catch the player's touches.
  if (HandImage != nullptr) HandImage->SetTouchable(false);
  for (const PictureTower& tower : PictureTowers) {
    auto* image = Find<engine::UiImage>(tower.Node);
    // A picture without this node is skipped; the remaining portraits are still drawn.
    if (image == nullptr) continue;
    image->SetSprite(TowerPortrait::Draw(tower.Side, tower.Kind, PictureFloors, image->Size()));
    // The picture carries the side's own colours.
    image->SetColor(engine::UiColor(1.0f));
  }
}

void UiHandBookController::OpenPanel() {
  BaseUi::OpenPanel();
  // Each opening and closing takes a new number, which makes a delayed callback from an earlier
  // opening recognise itself as stale.
  ++okGeneration;
  if (Btn_OK != nullptr) {
    Btn_OK->SetVisible(!isGuidance);
    if (isGuidance) {
      // In a tutorial the player looks at the page for a moment before it can be closed.
      std::weak_ptr<engine::UiNode> self = weak_from_this();
      // The callback keeps a weak reference and this number. If the book is destroyed, hidden or
      // reopened within the delay, it does nothing; without the number, a quick close and reopen
      // would show OK too early.
      const int generation = okGeneration;
      CoroutineHelper::DelayToDo(
          CoroutineMonoHelper::Instance().GetObject(), GuidanceOkDelay,
          [self, generation] {
            auto book = std::dynamic_pointer_cast<UiHandBookController>(self.lock());
            if (book && book->IsShowing() && book->okGeneration == generation && book->Btn_OK != nullptr) {
              book->Btn_OK->SetVisible(true);
            }
          },
          true);
    }
  }
  ShowPage(useIndex.x);
  UiGuideController::Ports().GamePause(true, PauseCode);
}

// Stops the hand and outdates a pending OK callback before the base class closes the panel; the
// pause is released last.
void UiHandBookController::ClosePanel() {
  ++okGeneration;
  handRuns = false;
  BaseUi::ClosePanel();
  UiGuideController::Ports().GamePause(false, PauseCode);
}

void UiHandBookController::SetText() {
  if (Btn_OK != nullptr) Btn_OK->SetTitle(LanguageHelper::GetLanguage(OkText));
}

void UiHandBookController::AddEvent() { SubscribeClick(Btn_OK, {this, &UiHandBookController::Btn_OKDown}, true); }

void UiHandBookController::DelEvent() { SubscribeClick(Btn_OK, {this, &UiHandBookController::Btn_OKDown}, false); }

// Page texts are found by name, such as Text_4_1 for page 4, index 1. Callers have to check the
// result for null.
engine::UiText* UiHandBookController::PageText(int page, int index) const {
  return Find<engine::UiText>(fmt::format("Text_{0}_{1}", page, index));
}

// Needs a page from 0 to LastPage, since it indexes the table directly; ShowPage clamps before
// calling.
void UiHandBookController::SetPageTexts(int page) {
  const PageTexts& texts = Pages()[static_cast<size_t>(page)];
  if (texts.Title != 0) {
    if (Text_Title != nullptr) Text_Title->SetText(LanguageHelper::GetLanguage(texts.Title));
    std::string describe;
    // The line break goes in front of every line but the first, so page 2 gets three lines and no
    // trailing break.
    for (int id : texts.Describe) describe += (describe.empty() ? "" : "\n") + LanguageHelper::GetLanguage(id);
    if (Text_Describe != nullptr) Text_Describe->SetText(describe);
  }
  IGuidePorts& ports = UiGuideController::Ports();
  auto set = [this, page](int index, const std::string& value) {
    if (engine::UiText* text = PageText(page, index)) text->SetText(value);
  };
  // These pages carry extra texts inside their pictures. Pages 4 and 5 pair a gain with a loss;
  // one of the two numbers comes from the ports, so it follows the game's own value, and the other
  // is a fixed 1.
  switch (page) {
    case 2:
      for (int i = 0; i < 3; ++i) set(i, LanguageHelper::GetLanguage(SoldierKindTexts[static_cast<size_t>(i)]));
      break;
    case 4:
      set(0, "+" + Factor(ports.RoleInBuildAmend(DefenceTower)));
      set(1, "-" + Factor(1.0f));
      break;
    case 5:
      set(0, "+" + Factor(1.0f));
      set(1, "-" + Factor(ports.RoleInBuildAmend(AttackTower)));
      break;
    default: break;
  }
}

void UiHandBookController::ShowPage(int page) {
  page = std::clamp(page, 0, LastPage);
  useIndex.x = page;
  SetPageTexts(page);
  if (ShowType != nullptr) ShowType->SetSelectedIndex(page);
  // The page test comes first because dots has rows for pages 0 and 1 only. When this is true,
  // OnUpdate can use HandImage and both dots without checking them again.
  handRuns = page <= 1 && HandImage != nullptr && dots[static_cast<size_t>(page)][0] != nullptr &&
             dots[static_cast<size_t>(page)][1] != nullptr;
  if (handRuns) {
    const glm::vec2 start = dots[static_cast<size_t>(page)][0]->XY();
    HandImage->SetXY(start.x, start.y);
  }
  if (scratch != nullptr && page == 1) scratch->SetFillAmount(0.0f);
  if (ShowHandController != nullptr) ShowHandController->SetSelectedIndex(handRuns ? 1 : 0);
}

// Page 2 jumps to 4, page 3 goes on to 4 as well, and page 7 gives -1, which Btn_OKDown takes as
// the signal to close.
int UiHandBookController::NextPage(int page) {
  if (page >= LastPage) return -1;
  return page == 2 ? 4 : page + 1;
}

void UiHandBookController::OnUpdate() {
  if (!handRuns) return;
  const auto page = static_cast<size_t>(useIndex.x);
  // Unscaled time keeps the hand moving while the battle is paused behind the book.
  const float dt = engine::Time::unscaledDeltaTime;
  const glm::vec2 start = dots[page][0]->XY();
  const glm::vec2 end = dots[page][1]->XY();
  glm::vec2 at = HandImage->XY();
  const glm::vec2 toEnd = end - at;
  const float distance = glm::length(toEnd);
  // Close to the end dot the hand jumps back and the scratch empties, which starts the loop again.
  // Returning here also keeps the division by distance below away from zero.
  if (distance < HandLoopDistance) {
    HandImage->SetXY(start.x, start.y);
    if (scratch != nullptr) scratch->SetFillAmount(0.0f);
    return;
  }
  // A unit direction times the step. With 100 units left and a frame of 0.02 seconds the hand
  // moves 4.8 units; min stops a long frame from overshooting the dot.
  at += toEnd / distance * std::min(HandSpeed * dt, distance);
  HandImage->SetXY(at.x, at.y);
  // At 1.8 a second the scratch is full after about 0.56 seconds and then stays at 1 until the
  // hand loops.
  if (scratch != nullptr && page == 1)
    scratch->SetFillAmount(std::min(1.0f, scratch->FillAmount() + ScratchSpeed * dt));
}

void UiHandBookController::Btn_OKDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  // In a tutorial OK never turns the page: the book is closed first, then the step codes are
  // reported to both guides that can have opened it.
  if (isGuidance) {
    engine::Service<UiServices>().CloseWindow(UiEnum::Panel_HandBook);
    IGuidePorts& ports = UiGuideController::Ports();
    ports.DoStepGuide(GuideFirstGame, {3, 6});
    ports.DoStepGuide(GuideUnitMeg, {4, 5, 6});
    return;
  }
  const int next = NextPage(useIndex.x);
  if (next < 0) {
    engine::Service<UiServices>().CloseWindow(UiEnum::Panel_HandBook);
  } else {
    ShowPage(next);
  }
}

}  // namespace siege
