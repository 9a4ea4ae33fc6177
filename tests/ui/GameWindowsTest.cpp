/*
 * Drives the main menu, the battle HUD and the battle package's tower widget, and checks what they
 * show and which calls they make. The two windows reach the game through port objects set
 * statically on their controllers, and here those ports are fakes with plain fields. The usual
 * path is to change a field, broadcast an event or run frames, then read the widgets. Ports must
 * be set before a window opens, because opening already reads them. What the menu refreshes once a
 * second needs `Seconds`, which moves frames and the timer service together.
 */
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/ui/UiPackage.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/ui/Com_BuildMegView.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiMainController.h"
#include "ui/UiTestSupport.h"

namespace siege::test {
namespace {

// Holds both the answers given to the menu and the traces it leaves: a test may change `gold`,
// `webTime`, `task`, `ad` or `adSucceeds`, while `battles`, `adStart` and `masks` record calls.
class FakeMenu : public IMainMenuPorts {
public:
  int64_t gold = 120;
  bool webTime = false;
  bool task = true;
  bool ad = false;
  bool adSucceeds = true;
  int battles = 0;
  bool adStart = false;
  bool cameraAccepts = true;
  // The first number is 1 when a target node was passed and 0 when it was null; the second is the
  // mask type as received.
  std::vector<std::pair<int, int>> masks;
  engine::Object* model = nullptr;

  int64_t Gold() const override { return gold; }
  bool IsWebTimeKnown() const override { return webTime; }
  bool CheckHaveADTask() const override { return task; }
  int GetCurAdTaskMaxRate() const override { return 5; }
  int CurRate() const override { return 2; }
  int GetCurTaskGoldRewardNumber() const override { return 300; }
  // Says yes for the "StartGame" place alone, so asking about another place gets a no even while
  // `ad` is true.
  bool IsHaveAd(const std::string& place) const override { return ad && place == "StartGame"; }
  // Calls `done` before returning, so the menu's reaction to the advertisement can be checked
  // without running a frame.
  void ShowAd(const std::string&, std::function<void(bool)> done) override { done(adSucceeds); }
  void SetIsADStart(bool value) override { adStart = value; }
  void LoadBattle() override { ++battles; }
  bool SetCamera(int) override { return cameraAccepts; }
  engine::Object* ShowcaseModel() override { return model; }
  void ShowMask(engine::UiNode* target, int type) override { masks.push_back({target ? 1 : 0, type}); }
};

class GameWindowsTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    // The fake gets its model before it is handed to the controller, so a menu never opens without
    // one. The yaw of 180 degrees is the rest pose that the drag test measures against.
    menuPorts = std::make_shared<FakeMenu>();
    menuPorts->model = engine::World::Create("Model");
    menuPorts->model->GetTransform().SetLocalEulerAngles({0, 180, 0});
    UiMainController::SetPorts(menuPorts);
  }
  void TearDown() override {
    // The ports are static and would outlive the test, so both are dropped here, also when a test
    // never set the battle's.
    UiMainController::SetPorts(nullptr);
    UiBattleController::SetPorts(nullptr);
    UiTest::TearDown();
  }
  UiMainController* OpenMenu() {
    // The cast gives null when the window is not a UiMainController, so a test that uses the
    // pointer can assert on it first.
    return dynamic_cast<UiMainController*>(ui().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main));
  }
  // Frames of a fixed step so that the once-a-second clock advances with them.
  void Seconds(float seconds) {
    // The count of frames is rounded up: with a step of 0.5, `Seconds(1.1f)` runs frames at 0, 0.5
    // and 1.0, which is 1.5 seconds in all. `frameTime` must be above zero or the loop would not
    // end.
    for (float t = 0; t < seconds; t += driver.frameTime) {
      driver.RunFrames(1);
      engine::Service<TimerService>().Update();
    }
  }
  std::shared_ptr<FakeMenu> menuPorts;
};

TEST_F(GameWindowsTest, GoldRisingCountsUpWithoutTouchesAndGoldFallingShowsAtOnce) {
  UiMainController* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_Gold"), "120");
  menuPorts->gold = 620;
  EventServices::Broadcast(CustomEventType::RefreshGold);
  // Thirty frames must land in the middle of the count and the forty after them must finish it, so
  // a change to the count's length has to keep both true.
  driver.RunFrames(30);
  const int shown = std::stoi(driver.ReadText("Panel_Main/Btn_Gold"));
  EXPECT_GT(shown, 120);
  EXPECT_LT(shown, 620);
  // The label and the addition always sum to the new gold: if 370 is shown, the addition reads
  // "+250".
  EXPECT_EQ(driver.ReadText("Panel_Main/Text_Addition"), "+" + std::to_string(620 - shown));
  EXPECT_FALSE(engine::UiRoot::Instance().Touchable());
  driver.RunFrames(40);
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_Gold"), "620");
  EXPECT_FALSE(driver.IsShown("Panel_Main/Text_Addition"));
  EXPECT_TRUE(engine::UiRoot::Instance().Touchable());

  menuPorts->gold = 20;
  // No frame runs between this broadcast and the checks, so the lower amount has to be written by
  // the event handler itself.
  EventServices::Broadcast(CustomEventType::RefreshGold);
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_Gold"), "20");
  EXPECT_TRUE(engine::UiRoot::Instance().Touchable());
}

TEST_F(GameWindowsTest, TaskButtonStaysHiddenUntilTheNetworkTimeIsKnown) {
  OpenMenu();
  EXPECT_FALSE(driver.IsShown("Panel_Main/Btn_AdTask"));
  // Long enough for a tick of the once-a-second clock to pass, so the button is hidden because the
  // time is unknown and not because nothing was refreshed.
  Seconds(1.5f);
  EXPECT_FALSE(driver.IsShown("Panel_Main/Btn_AdTask"));
  menuPorts->webTime = true;
  Seconds(1.1f);
  EXPECT_TRUE(driver.IsShown("Panel_Main/Btn_AdTask"));
  // The texts come straight from the fake: the reward of 300 becomes "X300", and rate 2 with
  // maximum 5 becomes "2/5".
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_AdTask"), "X300");
  EXPECT_EQ(driver.ReadText("Panel_Main/Pro_TaskRate"), "2/5");
}

TEST_F(GameWindowsTest, StartButtonsStartTheBattleOrExplainThatNoAdvertisementIsReady) {
  OpenMenu();
  // Starts as true so that only a broadcast of false can make the later check pass.
  bool logoShown = true;
  EventServices::AddListener(CustomEventType::IsShowLogo, EventCallBack<bool>([&](bool show) { logoShown = show; }));
  // `Click` returns true even here, where the press starts nothing, so the battle count is the
  // real proof.
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_AdStart"));
  EXPECT_EQ(menuPorts->battles, 0) << "the button cannot be touched without an advertisement";

  menuPorts->ad = true;
  // Setting `ad` broadcasts nothing; the menu notices it at its next one-second refresh.
  Seconds(1.1f);
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_AdStart"));
  EXPECT_TRUE(menuPorts->adStart);
  EXPECT_EQ(menuPorts->battles, 1);
  EXPECT_FALSE(logoShown);
  EXPECT_TRUE(driver.WaitUntil([&] { return !ui().IsWindowOpen(UiEnum::Panel_Main); }));

  // The first start closed the menu, so it is opened again. The fake stays the same and its count
  // goes on, which is why 2 is expected below.
  OpenMenu();
  Seconds(1.1f);
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
  EXPECT_EQ(menuPorts->battles, 2);
}

TEST_F(GameWindowsTest, APressOfTheAdvertisementStartWithoutAnAdvertisementShowsTheToast) {
  UiMainController* menu = OpenMenu();
  engine::UiEventContext context;
  // The handler is called directly because without an advertisement the button takes no touch, and
  // a click would not get this far.
  menu->Btn_AdStartDown(context);
  EXPECT_EQ(driver.ReadText("Com_TextTip/Text_Toast"), LanguageHelper::GetLanguage(100055));
  EXPECT_EQ(menuPorts->battles, 0);
}

TEST_F(GameWindowsTest, TheModelTurnsWithADragAndGoesBackWhenReleased) {
  OpenMenu();
  const glm::vec2 centre = engine::UiAutomation::CentreOf(*driver.Find("Panel_Main/Graph_Touch"));
  driver.Press(centre);
  driver.MoveTo(centre + glm::vec2(0.05f, 0.0f));
  // A move of 0.05 units lies under the threshold for turning, so the tiny shake of a resting
  // finger leaves the model still.
  EXPECT_NEAR(menuPorts->model->GetTransform().LocalEulerAngles().y, 180.0f, 0.01f) << "too small to turn";
  driver.MoveTo(centre + glm::vec2(200.0f, 0.0f));
  EXPECT_GT(std::abs(menuPorts->model->GetTransform().LocalEulerAngles().y - 180.0f), 1.0f);
  driver.Release(centre + glm::vec2(200.0f, 0.0f));
  // The touch area is shut while the model turns back, so a new drag cannot fight with the return;
  // it opens again once the turn is done.
  EXPECT_FALSE(driver.Find("Panel_Main/Graph_Touch")->Touchable());
  driver.RunFrames(25);
  // Compares the absolute value because 180 and -180 degrees are the same pose and either may be
  // read back.
  EXPECT_NEAR(std::abs(menuPorts->model->GetTransform().LocalEulerAngles().y), 180.0f, 0.5f);
  EXPECT_TRUE(driver.Find("Panel_Main/Graph_Touch")->Touchable());
}

TEST_F(GameWindowsTest, GuidesPointAtTheirButtons) {
  UiMainController* menu = OpenMenu();
  // Each case is guide, step and whether a mask is expected. Guide 3 masks at steps 0 and 4 but
  // not at step 1, so the step matters as well as the guide.
  const std::vector<std::tuple<int, int, bool>> cases = {{1, 0, true}, {2, 0, true},  {3, 0, true}, {3, 4, true},
                                                         {5, 0, true}, {3, 1, false}, {6, 0, false}};
  for (const auto& [guide, step, masks] : cases) {
    // Cleared for each case, so the size below counts only the masks of this one call.
    menuPorts->masks.clear();
    menu->DoGuide(guide, step);
    EXPECT_EQ(menuPorts->masks.size(), masks ? 1u : 0u) << guide << "/" << step;
  }
}

// One flag, `firstGameRunning`, answers both guide questions with opposite values and whatever
// guide is asked about, so the two can't contradict each other.
class FakeHud : public IBattleHudPorts {
public:
  std::vector<std::pair<int, int>> points;
  bool changing = false;
  int view = 3;
  bool firstGameRunning = false;
  bool pauseShown = true;
  std::vector<std::pair<int, int>> GetGroupsPoints(int& total) const override {
    // The total is reset first, so an empty list gives 0. Points {1, 30} and {2, 10} give 40.
    total = 0;
    for (auto& p : points) total += p.second;
    return points;
  }
  bool CameraOnChange() const override { return changing; }
  int FVCamera() const override { return view; }
  void SetCamera(int type) override { view = type; }
  bool IsGuideOver(int) const override { return !firstGameRunning; }
  bool IsGuideRunning(int) const override { return firstGameRunning; }
  int name = 0;
  int tip = 0;
  int LevelNameText() const override { return name; }
  int LevelTipText() const override { return tip; }
  void SetShowBtn_Pause(bool show) override { pauseShown = show; }
  int LevelIndex() const override { return 7; }
};

TEST_F(GameWindowsTest, BattleOpensWithABannerOfTheLevelsNameAndTipThatFadesByItself) {
  struct Case {
    int name;
    int tip;
  };
  // Covers name and tip, name alone, tip alone and neither. An id of 0 means no text, and with
  // both at 0 no banner may appear.
  const std::vector<Case> cases = {{300005, 310001}, {300005, 0}, {0, 310001}, {0, 0}};
  for (const Case& c : cases) {
    auto hud = std::make_shared<FakeHud>();
    hud->name = c.name;
    hud->tip = c.tip;
    UiBattleController::SetPorts(hud);
    auto* battle =
        dynamic_cast<UiBattleController*>(ui().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle));
    ASSERT_NE(battle, nullptr);
    driver.RunFrames(1);
    const bool expected = c.name > 0 || c.tip > 0;
    EXPECT_EQ(engine::UiAutomation::IsShown("Panel_Battle/Com_LevelIntro"), expected) << c.name << " " << c.tip;
    EXPECT_EQ(engine::UiRoot::Instance().GetChild("Com_TextTip"), nullptr) << "no squeezed one-line toast";
    if (expected) {
      EXPECT_EQ(battle->Text_IntroName->Text(), c.name > 0 ? LanguageHelper::GetLanguage(c.name) : "");
      EXPECT_EQ(battle->Text_IntroTip->Text(), c.tip > 0 ? LanguageHelper::GetLanguage(c.tip) : "");
      EXPECT_GT(battle->Text_IntroName->FontSize(), battle->Text_IntroTip->FontSize()) << "the name is the title";
      if (c.tip > 0) {
        // The limit of one and a half font sizes tells one line from several: at font size 30 the
        // text must be taller than 45.
        EXPECT_GT(battle->Text_IntroTip->TextSize().y, battle->Text_IntroTip->FontSize() * 1.5f)
            << "a long tip wraps onto more lines";
      }
      // The banner must not hold the battle up: it goes by itself and never takes a touch.
      EXPECT_EQ(engine::UiAutomation::Find("Panel_Battle/Com_LevelIntro")->Touchable(), false);
      EXPECT_TRUE(driver.WaitUntil([] { return !engine::UiAutomation::IsShown("Panel_Battle/Com_LevelIntro"); }, 8.0f));
    }
    // The window is closed before the next round so that it opens anew with the next case's ports.
    ui().CloseWindow(UiEnum::Panel_Battle);
    driver.RunFrames(2);
  }
}

TEST_F(GameWindowsTest, StrengthBarSplitsItsWidthAmongTheSidesWithSoldiers) {
  auto hud = std::make_shared<FakeHud>();
  UiBattleController::SetPorts(hud);
  auto* battle =
      dynamic_cast<UiBattleController*>(ui().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(driver.ReadText("Panel_Battle/Text_LevelIndex"), LanguageHelper::GetLanguage(100020) + " 7");
  hud->points = {{1, 30}, {2, 10}};
  // Nothing is broadcast for a change of points; the HUD reads them again during the frame.
  driver.RunFrames(1);
  EXPECT_FLOAT_EQ(battle->uiPointsDatas[1]->X(), 0.0f);
  // The bar is 520 wide: side 1 has 30 of 40 soldiers and gets 390, side 2 has 10 and gets 130,
  // starting where side 1 ends.
  EXPECT_FLOAT_EQ(battle->uiPointsDatas[1]->Width(), 390.0f);
  EXPECT_FLOAT_EQ(battle->uiPointsDatas[2]->X(), 390.0f);
  EXPECT_FLOAT_EQ(battle->uiPointsDatas[2]->Width(), 130.0f);
  hud->points = {{1, 30}, {2, 0}};
  driver.RunFrames(1);
  EXPECT_FLOAT_EQ(battle->uiPointsDatas[1]->Width(), 520.0f);
  // A side with no soldiers is moved off the screen, and side 1 then takes 30 of 30, the full 520.
  EXPECT_FLOAT_EQ(battle->uiPointsDatas[2]->X(), UiBattleController::OffScreen);
}

TEST_F(GameWindowsTest, CameraButtonSwitchesViewsUnlessAChangeIsUnderWayAndTheFirstGameHidesPause) {
  auto hud = std::make_shared<FakeHud>();
  // Must be set before the window opens, since the pause button is checked right after opening
  // with no frame between.
  hud->firstGameRunning = true;
  UiBattleController::SetPorts(hud);
  ui().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle);
  EXPECT_FALSE(hud->pauseShown) << "the first-game guide hides the pause button once the HUD is shown";
  ASSERT_TRUE(driver.Click("Panel_Battle/Btn_Cemera"));
  EXPECT_EQ(hud->view, 4);
  // While a change is under way the click must be ignored, so the view stays 4; the click after it
  // goes back to 3.
  hud->changing = true;
  driver.Click("Panel_Battle/Btn_Cemera");
  EXPECT_EQ(hud->view, 4);
  hud->changing = false;
  driver.Click("Panel_Battle/Btn_Cemera");
  EXPECT_EQ(hud->view, 3);
}

class FakeTower : public IBuildMegSource {
public:
  // Number equals maximum, so the tower starts full.
  int number = 10, max = 10, kind = 1, exits = 2;
  std::vector<int> states{1, 2, 0};
  int Number() const override { return number; }
  int MaxNumber() const override { return max; }
  int GainType() const override { return kind; }
  int MaxExit() const override { return exits; }
  // The index isn't checked, so it must lie within the three entries of `states`.
  int ExitState(int index) const override { return states[static_cast<size_t>(index)]; }
  engine::UiColor SideColor() const override { return engine::UiColor(0.23f, 0.51f, 0.96f, 1.0f); }
};

TEST_F(GameWindowsTest, TowerWidgetShowsTheMaximumSignAndColoursItsExits) {
  // The package has to be loaded before an object can be made from its URL.
  ui().AddPackage(UiPackageEnum::Battle);
  auto widget = std::dynamic_pointer_cast<Com_BuildMegView>(
      engine::UiPackage::CreateObjectFromURL(UiServices::BattleBuildMegExtension));
  ASSERT_NE(widget, nullptr) << "the Battle package builds its widget item as the view class";
  FakeTower tower;
  // The widget goes on reading this tower: `SyncNumber` takes no argument and still shows the 9
  // set later. The tower must therefore live as long as the widget is being synced.
  widget->InitData(tower);
  EXPECT_EQ(widget->TextMeg->Text(), "m");
  EXPECT_EQ(widget->TextMeg->PlainText(), "MAX") << "a full tower shows the package's sign for \"m\"";
  EXPECT_TRUE(widget->TextMeg->TextFits());
  tower.number = 9;
  widget->SyncNumber();
  EXPECT_EQ(widget->TextMeg->Text(), "9");
  EXPECT_EQ(widget->TextMeg->PlainText(), "9");
  EXPECT_EQ(widget->allDot[0]->GetController("DotType")->SelectedIndex(), 1);
  widget->SyncExitNumber();
  // With two exits the controller stands at index 1, one less than the count, and only the first
  // two dots are shown.
  EXPECT_EQ(widget->DotState->SelectedIndex(), 1);
  EXPECT_TRUE(widget->allDot[1]->IsShown());
  EXPECT_FALSE(widget->allDot[2]->IsShown());
  widget->SyncExitState(0);
  widget->SyncExitState(1);
  // Exit 0 has state 1 and keeps the plain colour; exit 1 has state 2 and takes the colour of the
  // tower's side.
  EXPECT_EQ(widget->allLoader[0]->Color(), engine::UiColor(1.0f));
  EXPECT_EQ(widget->allLoader[1]->Color(), tower.SideColor());
  widget->SetShowDot(false);
  EXPECT_FALSE(widget->allDot[0]->IsShown());
}

}  // namespace
}  // namespace siege::test
