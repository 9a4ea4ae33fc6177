// The tutorial overlay in a started game: a first run from an empty data
// folder plays the first battle's guide through touches on the real windows,
// a restart resumes a guide at its saved step, and a mask whose target is
// missing or goes away never leaves the screen untouchable.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiText.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/PlayerLifecycle.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiHandBookController.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiServices.h"
#include "tests/support/TestContext.h"

#include <algorithm>
#include <string>

namespace siege::test {
namespace {

// Starts the whole game for each test and watches the guide from two sides: the step kept by the
// guide service, and what a finger would hit on the screen. The helpers look up services at each
// call, so they still work after `Restart` has put a fresh context in place. Points are in root
// space, the same space the hand and the driver use.
class GuideOverlayTest : public GameTest {
protected:
  void Boot() { AutoplayLauncher::StartGame(); }
  // A new start-up from the same data folder, as after the app was closed.
  void Restart() {
    // Saving comes first because the fresh context drops what is only in memory, including guide
    // data a test has just set. References to services taken before this call must not be used
    // after it.
    ASSERT_TRUE(PlayerLifecycle::Save("test"));
    siege::test::FreshContext();
    engine::Time::Reset();
    Boot();
  }

  // Goes from world to screen through the camera and then to root units, so the result holds for
  // the camera's present view only. The id must belong to a tower of the loaded battle.
  static glm::vec2 TowerOnUi(int id) {
    BuildAI* tower = nullptr;
    EXPECT_TRUE(engine::Service<BuildServices>().GetBuildAI(id, tower));
    const glm::vec3 screen = engine::FindService<CameraController>()->WorldToScreenPoint(tower->Pos());
    return engine::UiRoot::Instance().ScreenToRoot(glm::vec2(screen.x, screen.y));
  }
  static bool AtStep(int code) { return engine::Service<GuideService>().IsInGuide(GuideType::FirstGame, code); }
  // Looks for one reason among those holding the battle, so a pause made for another reason
  // doesn't count.
  static bool Paused(const std::string& code) {
    const auto& codes = engine::Service<BattleServices>().PauseCode;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
  }
  // Gives null while the guide window is not open. Tests ask again after steps that may have
  // closed and reopened it.
  static UiGuideController* Overlay() {
    UiGuideController* overlay = nullptr;
    engine::Service<UiServices>().TryGetOpeningWindow(UiEnum::Panel_Guide, overlay);
    return overlay;
  }
  // The node a finger at this root point would touch.
  static engine::UiNode* Under(glm::vec2 point) { return engine::UiRoot::Instance().HitTest(point); }
  // True only when the topmost node at the point is the mask layer or the obstructing node. A
  // point in the mask's hole falls through to what lies below and counts as free, and so does any
  // point while no overlay is open.
  static bool Blocked(glm::vec2 point) {
    engine::UiNode* hit = Under(point);
    UiGuideController* overlay = Overlay();
    return overlay != nullptr && hit != nullptr &&
           (hit == overlay->maskLayer.get() || hit == static_cast<engine::UiNode*>(overlay->Obstruct));
  }
  // Waits for the guided help book at `page` and presses its OK once it appears.
  void CloseGuidedHelpBook(int page) {
    // An ASSERT in this helper leaves only the helper, not the test that called it; a caller that
    // must stop has to look at `HasFailure`.
    ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook", 30.0f));
    auto* book = engine::Service<UiServices>().GetWindow<UiHandBookController>(UiEnum::Panel_HandBook);
    EXPECT_EQ(book->useIndex.x, page);
    EXPECT_TRUE(book->isGuidance);
    EXPECT_FALSE(engine::UiAutomation::IsShown("Panel_HandBook/Btn_OK")) << "OK waits a second in a tutorial";
    // The button must be hidden at the check above and shown within two seconds, which brackets
    // the one-second delay from both sides.
    ASSERT_TRUE(driver.WaitUntil([] { return engine::UiAutomation::IsShown("Panel_HandBook/Btn_OK"); }, 2.0f));
    ASSERT_TRUE(driver.Click("Panel_HandBook/Btn_OK"));
    // The next step may open the book again at once, at its next page.
    ASSERT_TRUE(driver.WaitUntil([book, page] {
      // The window is tested first, so `book` is read only while the book is open. Going from page
      // 2 to page 4, for example, ends the wait through the changed page although the window never
      // closed.
      return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_HandBook) || book->useIndex.x != page;
    }));
  }
  // Whether the tip bubble covers a point of the way the hand's picture travels.
  static bool TipOnHandsWay(const UiGuideController& overlay) {
    if (!overlay.Com_Tip->Visible()) return false;
    const glm::vec2 tipLow = overlay.Com_Tip->XY();
    const glm::vec2 tipHigh = tipLow + overlay.Com_Tip->Size();
    const glm::vec2 size = overlay.Hand->Size();
    // With the pivot as anchor, a position names the pivot and not the corner. A hand of 100 by 80
    // with its pivot at 0.5, 0.5 has its corner 50 to the left and 40 above, so that offset is
    // added to each sample.
    const glm::vec2 corner = overlay.Hand->PivotAsAnchor() ? -overlay.Hand->Pivot() * size : glm::vec2(0.0f);
    constexpr int Samples = 50;
    // Includes both ends, which makes 51 positions; the division is done in float, or each sample
    // but the last would fall on the start.
    for (int i = 0; i <= Samples; ++i) {
      const glm::vec2 at = glm::mix(overlay.HandStart(), overlay.HandEnd(), i / float(Samples)) + corner;
      // Two boxes overlap only if they do so on both axes. The comparisons are strict, so boxes
      // that merely share an edge do not count.
      if (at.x < tipHigh.x && at.x + size.x > tipLow.x && at.y < tipHigh.y && at.y + size.y > tipLow.y) return true;
    }
    return false;
  }
  // For waits that depend on the battle going on, such as a capture or a tower losing soldiers,
  // and not just on windows.
  static bool WaitInBattle(const std::function<bool()>& condition, double seconds) {
    return BattleAutoplay::RunUntil(condition, seconds);
  }

  engine::UiAutomation driver;
};

// How near a tower's centre on screen (design units) a touch picks that tower.
constexpr float TowerPickRadius = 70.0f;

// The step codes are labels and not an order: this run passes through 1, 3, 4, 7, 6, 11 and 8
// before the guide is over. Each stage depends on the one before it, so the key checks are asserts
// that end the test.
TEST_F(GuideOverlayTest, FirstRunPlaysTheFirstGameGuideThroughTheOverlay) {
  Boot();
  GuideService& guide = engine::Service<GuideService>();
  ASSERT_EQ(engine::Service<PlayerDataServices>().NowLevelId.Value(), 10001);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  EXPECT_TRUE(AtStep(1)) << "a fresh data folder starts the first game's guide in the menu";
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  ASSERT_TRUE(WaitInBattle([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));

  // Help page 0, then the hand from tower 2 to tower 5 with the battle held.
  CloseGuidedHelpBook(0);
  ASSERT_TRUE(AtStep(3));
  UiGuideController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->IsHandMoving());
  // The guide holds the battle under its own pause code while the hand waits for the drag, so the
  // towers stay as they are meanwhile.
  EXPECT_TRUE(Paused(GuideService::PauseCode));
  EXPECT_FALSE(engine::UiAutomation::IsShown("Panel_Battle/Btn_Pause")) << "no pause button in the first battle";
  const glm::vec2 two = TowerOnUi(2);
  const glm::vec2 five = TowerOnUi(5);
  const glm::vec2 four = TowerOnUi(4);
  // The tolerance of 60 is below the pick radius of 70, so a finger put down where the hand starts
  // still picks tower 2.
  EXPECT_LT(glm::distance(overlay->HandStart(), two), 60.0f) << "the hand starts over tower 2";
  EXPECT_LT(glm::distance(overlay->HandEnd(), five), 60.0f) << "and ends over tower 5";
  // Lets the hand leave its start, so the next check can tell a moving hand from a still one.
  driver.RunFrames(20);
  EXPECT_GT(glm::distance(overlay->Hand->XY(), two), 10.0f) << "the hand moves";
  EXPECT_TRUE(overlay->Com_Tip->Visible()) << "the hand comes with its hint";
  EXPECT_FALSE(TipOnHandsWay(*overlay)) << "the hint stays off the hand's way";
  EXPECT_FALSE(Blocked(two)) << "the drag may begin on tower 2";
  EXPECT_TRUE(Blocked(four)) << "touches elsewhere are caught";

  // A drag that begins outside the hole links nothing.
  driver.Drag(four, five - four, 8);
  // The drag ended on the right tower but began on tower 4, behind the mask, so the step must not
  // change.
  EXPECT_TRUE(AtStep(3));
  // The second argument is the way to travel and not the end point, hence the subtraction.
  driver.Drag(two, five - two, 8);
  ASSERT_TRUE(AtStep(4)) << "the drag from 2 to 5 advances the guide";
  EXPECT_FALSE(overlay->IsHandMoving());
  EXPECT_FALSE(Paused(GuideService::PauseCode));
  // The hand and the pause are gone but touches are still held, so tower 2, free a moment ago, is
  // now blocked.
  EXPECT_TRUE(Blocked(two)) << "the player watches while the soldiers march";

  // The capture opens help page 1; then the hand from 2 to 4.
  ASSERT_TRUE(WaitInBattle([] { return engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_HandBook); }, 120));
  // The guide is already at step 7 while the book is open; closing the book moves it on to step 6.
  EXPECT_TRUE(AtStep(7));
  EXPECT_FALSE(Blocked(two)) << "the blocker goes with the capture";
  CloseGuidedHelpBook(1);
  ASSERT_TRUE(AtStep(6));
  // The overlay is looked up anew, since the one from the first drag may have been closed while
  // the help book was open.
  overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->IsHandMoving());
  // The ends are worked out from the camera's present view instead of reusing the earlier points.
  driver.Drag(TowerOnUi(2), TowerOnUi(4) - TowerOnUi(2), 8);
  ASSERT_TRUE(AtStep(11));

  // A tower losing soldiers brings the cutting gesture; a swipe along it cuts the path.
  ASSERT_TRUE(WaitInBattle([] { return AtStep(8); }, 120));
  overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->IsHandMoving());
  EXPECT_TRUE(Paused(GuideService::PauseCode));
  // Copied now, because the hand's ends are needed after the checks and the swipe itself changes
  // the overlay.
  const glm::vec2 from = overlay->HandStart();
  const glm::vec2 to = overlay->HandEnd();
  // The middle of the swipe stands for its way: from (100, 200) to (300, 400) that is (200, 300).
  EXPECT_FALSE(Blocked((from + to) * 0.5f)) << "the swipe's way is open";
  const glm::vec2 screen(engine::UiRoot::Instance().Width(), engine::UiRoot::Instance().Height());
  for (glm::vec2 end : {from, to}) {
    EXPECT_TRUE(end.x >= 0.0f && end.y >= 0.0f && end.x <= screen.x && end.y <= screen.y)
        << "the gesture stays on screen";
  }
  // A player copies the hand: its ends must lie off every tower, or the swipe would start a drag.
  for (const auto& [tower, build] : engine::Service<BuildServices>().AllBuild()) {
    const glm::vec2 at = TowerOnUi(tower);
    // The distance must be strictly greater, since an end just at the pick radius of 70 could
    // still take hold of the tower.
    EXPECT_GT(glm::distance(from, at), TowerPickRadius) << "the gesture starts on tower " << tower;
    EXPECT_GT(glm::distance(to, at), TowerPickRadius) << "the gesture ends on tower " << tower;
  }
  // The start needs its own check: a swipe that begins on the mask is caught there, however free
  // the middle is.
  EXPECT_FALSE(Blocked(from));
  driver.Drag(from, to - from, 20);
  ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook", 5.0f)) << "the cut ends with the last help page";
  // The guide's hold on the battle ends with the cut itself, before the last help page is closed.
  EXPECT_FALSE(Paused(GuideService::PauseCode));
  // This is page 7 of the help book, which has nothing to do with step 7 of the guide.
  CloseGuidedHelpBook(7);
  EXPECT_TRUE(guide.IsGuideOver(GuideType::FirstGame));
  EXPECT_FALSE(guide.InGuide);
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Guide)) << "nothing of the overlay stays";
}

TEST_F(GuideOverlayTest, RestartResumesTheGuideAtItsSavedStepAndMasksTheMenuButton) {
  Boot();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // The player finished the first two guides and closed the power-up screen of the third.
  data.SetGuideData(GuideType::FirstGame, 10, true);
  // The third argument says whether the guide is finished. The third guide is stored as unfinished
  // at step 5, so that is the one to resume after the restart.
  data.SetGuideData(GuideType::TwoGame, 2, true);
  data.SetGuideData(GuideType::Intensify, 5, false);
  data.NowLevelId.SetValue(10003);
  Restart();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  // Gives the menu time to finish opening; a mask is not shown while its target does not take
  // touches.
  driver.RunFrames(40);
  EXPECT_TRUE(engine::Service<GuideService>().IsInGuide(GuideType::Intensify, 5)) << "resumed at the saved step";
  UiGuideController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(overlay->IsMasking());
  const engine::UiNode* start = engine::UiAutomation::Find("Panel_Main/Btn_Start");
  ASSERT_NE(start, nullptr);
  const glm::vec2 centre = engine::UiAutomation::CentreOf(*start);
  // The hole is tested in the mask layer's own coordinates, so the button's centre is converted
  // from root space first.
  EXPECT_TRUE(overlay->maskLayer->InsideHole(overlay->maskLayer->GlobalToLocal(centre)));
  EXPECT_FALSE(Blocked(centre));
  const engine::UiNode* powerUp = engine::UiAutomation::Find("Panel_Main/Btn_PowerUp");
  EXPECT_TRUE(Blocked(engine::UiAutomation::CentreOf(*powerUp))) << "other buttons wait behind the mask";

  // One touch through the hole does two things: it ends the guide and its overlay at once, with no
  // frame run before the checks, and it starts the battle as usual.
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  EXPECT_TRUE(engine::Service<GuideService>().IsGuideOver(GuideType::Intensify));
  EXPECT_FALSE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Guide));
  EXPECT_TRUE(WaitInBattle([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
}

// Every shown button and text of the open windows but one button, in root space.
std::vector<std::pair<std::string, std::pair<glm::vec2, glm::vec2>>> ButtonsBut(const engine::UiNode* keep) {
  std::vector<std::pair<std::string, std::pair<glm::vec2, glm::vec2>>> buttons;
  // Walks the tree with a stack of its own, starting at the root, so windows and loose children of
  // the root are both reached.
  std::vector<const engine::UiNode*> open = {&engine::UiRoot::Instance()};
  while (!open.empty()) {
    const engine::UiNode* node = open.back();
    open.pop_back();
    // Skipping a node skips all below it: children of a hidden parent are not on screen, the label
    // inside `keep` belongs to that button, and the guide window holds the very hint being tested.
    if (!node->Visible() || node == keep || node->name == "Panel_Guide") continue;
    const auto* text = dynamic_cast<const engine::UiText*>(node);
    if (dynamic_cast<const engine::UiButton*>(node) != nullptr || (text != nullptr && !text->PlainText().empty())) {
      // The box is stored as two opposite corners in root space. A button's children are not
      // visited, since its own box stands for them.
      buttons.push_back({node->name, {node->LocalToGlobal({0.0f, 0.0f}), node->LocalToGlobal(node->Size())}});
      continue;
    }
    if (const auto* component = dynamic_cast<const engine::UiComponent*>(node)) {
      for (const auto& child : component->Children()) open.push_back(child.get());
    }
  }
  return buttons;
}

TEST_F(GuideOverlayTest, TapHintBesideAMaskedMenuButtonCoversNoOtherButtonOrText) {
  Boot();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  driver.RunFrames(40);
  // The menu buttons the tutorials point at.
  for (const char* path : {"Panel_Main/Btn_Start", "Panel_Main/Btn_PowerUp", "Panel_Main/Btn_Clothes"}) {
    engine::UiNode* button = engine::UiAutomation::Find(path);
    ASSERT_NE(button, nullptr) << path;
    // The mask is asked for directly, without a guide step, so each button can be tried in the
    // same menu. True means the target was ready and the mask is up at once.
    ASSERT_TRUE(UiGuideController::ShowTapMask(button, UiGuideController::MaskBox)) << path;
    driver.RunFrames(30);
    UiGuideController* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Com_Tip->Visible()) << path;
    const glm::vec2 low = overlay->Com_Tip->LocalToGlobal({0.0f, 0.0f});
    const glm::vec2 high = overlay->Com_Tip->LocalToGlobal(overlay->Com_Tip->Size());
    const glm::vec2 buttonLow = button->LocalToGlobal({0.0f, 0.0f});
    const glm::vec2 buttonHigh = button->LocalToGlobal(button->Size());
    // The hint may touch the button's edge: a hint ending at x 300 beside a button starting at x
    // 300 does not overlap it.
    EXPECT_FALSE(low.x < buttonHigh.x && buttonLow.x < high.x && low.y < buttonHigh.y && buttonLow.y < high.y)
        << "the hint covers the button it points at, " << path;
    for (const auto& [name, box] : ButtonsBut(button)) {
      const bool overlaps =
          low.x < box.second.x && box.first.x < high.x && low.y < box.second.y && box.first.y < high.y;
      EXPECT_FALSE(overlaps) << "the hint beside " << path << " covers " << name;
    }
    // The mask is taken down and its window closed before the next button, so the next hint is
    // placed from a new start.
    overlay->HideMask();
    engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Guide);
    driver.RunFrames(5);
  }
}

TEST_F(GuideOverlayTest, StartMadeBeforeTheSecondGuidePointedAtItEndsThatGuide) {
  Boot();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // The first game is over; the second guide waits for its level, which the player has passed.
  data.SetGuideData(GuideType::FirstGame, 10, true);
  data.NowLevelId.SetValue(10003);
  Restart();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  driver.RunFrames(40);
  // These two checks make sure of the starting state: the second guide is neither over nor
  // pointing at the button. Without them the later check could pass for another reason.
  ASSERT_FALSE(engine::Service<GuideService>().IsGuideOver(GuideType::TwoGame));
  ASSERT_FALSE(engine::Service<GuideService>().IsInGuide(GuideType::TwoGame, 1)) << "not pointing at the start button";
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  EXPECT_TRUE(engine::Service<GuideService>().IsGuideOver(GuideType::TwoGame))
      << "the tap the guide teaches was made, so it never asks for it";
  EXPECT_TRUE(WaitInBattle([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
}

TEST_F(GuideOverlayTest, RestartInTheFirstBattleStartsItsGuideAgainFromTheSavedStep) {
  Boot();
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook", 30.0f));
  LocalGuideData saved;
  // Copies the saved step before the restart replaces the services, so the resumed step is
  // compared with what was really stored and not with a fixed number.
  ASSERT_TRUE(engine::Service<PlayerDataServices>().GetGuideData(GuideType::FirstGame, saved));
  EXPECT_FALSE(saved.Finish);
  Restart();
  EXPECT_FALSE(engine::Service<GuideService>().IsGuideOver(GuideType::FirstGame));
  EXPECT_TRUE(engine::Service<GuideService>().IsInGuide(GuideType::FirstGame, static_cast<int>(saved.StepCode)));
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook", 30.0f)) << "the first help page shows again";
}

TEST_F(GuideOverlayTest, SoldierKindsGuideShowsItsHelpPagesWhenTheFourthBattleBegins) {
  Boot();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  // The four other guides are marked as finished, so none of them takes the place of the soldier
  // kinds guide when the battle begins.
  for (GuideType done : {GuideType::FirstGame, GuideType::TwoGame, GuideType::Intensify, GuideType::GetSkin}) {
    data.SetGuideData(done, 0, true);
  }
  data.NowLevelId.SetValue(10004);
  Restart();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  ASSERT_TRUE(WaitInBattle([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30));
  // The pages are not consecutive: page 3 is left out. Closing one page may bring up the next in
  // the same window, which the helper's wait allows for.
  for (int page : {2, 4, 5}) {
    CloseGuidedHelpBook(page);
    // A failed assert in the helper returns only from the helper, so without this line the loop
    // would go on waiting for pages that may never come.
    if (HasFailure()) return;
  }
  EXPECT_TRUE(engine::Service<GuideService>().IsGuideOver(GuideType::UnitMeg));
  EXPECT_FALSE(engine::Service<GuideService>().InGuide);
  // The hold on the battle may be lifted some frames after the last page closes, so this waits for
  // it.
  EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<BattleServices>().IsPause(); })) << "the battle goes on";
}

TEST_F(GuideOverlayTest, MaskWaitsForATargetThatIsNotYetTouchable) {
  Boot();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  engine::UiNode* powerUp = UiGuideController::ResolveTarget("Panel_Main/Btn_PowerUp");
  ASSERT_NE(powerUp, nullptr);
  // As while the menu is still opening: the button is there but holds its touches.
  powerUp->SetTouchable(false);
  engine::LogCapture log;
  // False means no mask yet, but the overlay has opened and remembers the target, as the checks
  // below show.
  EXPECT_FALSE(UiGuideController::ShowTapMask(powerUp, UiGuideController::MaskBox));
  UiGuideController* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->IsWaitingForTarget());
  EXPECT_FALSE(overlay->IsMasking());
  const glm::vec2 setting = engine::UiAutomation::CentreOf(*engine::UiAutomation::Find("Panel_Main/Btn_Setting"));
  EXPECT_FALSE(Blocked(setting)) << "nothing is held while the mask waits";
  // The wait has to stay shorter than `PendingMaskSeconds`, after which the overlay gives up on
  // its target.
  driver.RunFrames(30);
  powerUp->SetTouchable(true);
  // Nothing calls `ShowTapMask` again; the overlay itself notices during these frames that the
  // button now takes touches.
  driver.RunFrames(40);
  EXPECT_TRUE(overlay->IsMasking()) << "the mask shows once its target takes touches";
  EXPECT_FALSE(overlay->IsWaitingForTarget());
  EXPECT_TRUE(
      overlay->maskLayer->InsideHole(overlay->maskLayer->GlobalToLocal(engine::UiAutomation::CentreOf(*powerUp))));
  EXPECT_TRUE(Blocked(setting));
  EXPECT_TRUE(overlay->Com_Tip->Visible()) << "with the tap hint";
  // The warning belongs to a target that was given up, so one that only came late must not cause
  // it.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "guide mask target"));
}

// How a masked target can fail: missing from the start, hidden, or its window closed.
struct LostTarget {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters, digits and underscores.
  const char* name;
  const char* path;
  bool hideBefore;
  // Decides which way the test goes: when empty, the mask must fail to show at all; when set, the
  // mask shows first and this then takes the target away.
  std::function<void(engine::UiNode&)> loseAfter;
};

// Takes over the fixture with its helpers and driver and adds the parameter, so each LostTarget
// runs as a separate test with its own start of the game.
class GuideLostTargetTest : public GuideOverlayTest, public ::testing::WithParamInterface<LostTarget> {};

TEST_P(GuideLostTargetTest, MaskNeverLocksTheScreen) {
  Boot();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  const LostTarget& lost = GetParam();
  // Capturing starts before the target is looked up, so a warning written at any later point is
  // seen.
  engine::LogCapture log;
  // Null for a button or a window that does not exist; the mask is then asked for by path all the
  // same.
  engine::UiNode* target = UiGuideController::ResolveTarget(lost.path);
  if (target != nullptr && lost.hideBefore) target->SetVisible(false);
  const bool shown = UiGuideController::ShowGuideMask(lost.path, UiGuideController::MaskBox);
  if (lost.loseAfter) {
    ASSERT_TRUE(shown);
    driver.RunFrames(40);
    // Makes sure the mask really was up, otherwise losing the target afterwards would prove
    // nothing.
    ASSERT_TRUE(Overlay() != nullptr && Overlay()->IsMasking());
    lost.loseAfter(*target);
    driver.RunFrames(2);
  } else {
    EXPECT_FALSE(shown);
  }
  // A hidden target is waited for a moment before the step gives up on it.
  EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Guide); },
                               UiGuideController::PendingMaskSeconds + 1.0f))
      << "the overlay is gone";
  // The overlay must not just vanish: giving up on a target leaves a warning in the log.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "guide mask target"));
  // The settings button still takes a touch.
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Setting"));
  EXPECT_TRUE(driver.WaitForWindow("Panel_Setting"));
}

// The first two cases have no node to point at, the third has one that is hidden from the start,
// and the last two lose theirs while the mask is up. Losing touch alone is enough: a button that
// stays visible but takes no touches would leave the player with nothing to press.
INSTANTIATE_TEST_SUITE_P(Targets, GuideLostTargetTest,
                         ::testing::Values(LostTarget{"Missing", "Panel_Main/Btn_NoSuchButton", false, nullptr},
                                           LostTarget{"NoWindow", "Panel_SkinShop/Btn_Back", false, nullptr},
                                           LostTarget{"HiddenBefore", "Panel_Main/Btn_PowerUp", true, nullptr},
                                           LostTarget{"HiddenAfter", "Panel_Main/Btn_PowerUp", false,
                                                      [](engine::UiNode& node) { node.SetVisible(false); }},
                                           LostTarget{"Untouchable", "Panel_Main/Btn_PowerUp", false,
                                                      [](engine::UiNode& node) { node.SetTouchable(false); }}),
                         [](const ::testing::TestParamInfo<LostTarget>& testCase) {
                           return std::string(testCase.param.name);
                         });

}  // namespace
}  // namespace siege::test
