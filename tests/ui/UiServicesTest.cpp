/*
 * Drives the window manager through opening, closing and reopening, and checks the windows and the
 * UI root at each stage. The fixture swaps two window classes for CountingWindow, which records
 * the steps it is taken through; tests that need the game's own classes register those again
 * first. Animations advance when the driver runs frames, so checks before and after RunFrames see
 * different stages. Later tests cover tall screens, toasts, the dimming layer, language texts and
 * the ports that window classes hold statically.
 */
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiPackage.h"
#include "engine/ui/UiText.h"
#include "src/base/BackMainServices.h"
#include "src/config/StringHelper.h"
#include "src/ui/UiCodeHelper.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiSettingController.h"
#include "src/ui/UiWindowFactory.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

namespace siege::test {
namespace {

// Counts the life-cycle steps the window manager drives.
class CountingWindow : public BaseUi {
public:
  // The counts are not cleared on close, so a reopened window goes on counting: after a second
  // open inits is still 1 while texts is 2.
  int inits = 0, texts = 0, shown = 0, hidden = 0, adds = 0, dels = 0;
  UiValues values;
  void GetAllComponent() override { ++inits; }
  void SetText() override { ++texts; }
  void AddEvent() override { ++adds; }
  void DelEvent() override { ++dels; }
  void SetValues(const UiValues& v) override { values = v; }

protected:
  void OnShown() override {
    ++shown;
    BaseUi::OnShown();
  }
  void OnHide() override {
    ++hidden;
    BaseUi::OnHide();
  }
};

class UiServicesTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ui();
    // Panel_WinMeg has no intro transition, Panel_LoadingMask has "UiInTrans".
    UiWindowFactory::Register("UiWinMegController", [] { return std::make_shared<CountingWindow>(); });
    UiWindowFactory::Register("UiLoadingMaskController", [] { return std::make_shared<CountingWindow>(); });
  }
  void TearDown() override {
    // The factory is reached through static functions, so the game's classes go back under both
    // names; otherwise a later test in this process could open a CountingWindow.
    UiWindowFactory::RegisterGameWindows();
    UiTest::TearDown();
  }
  // The false is the modal flag. The cast gives null both when nothing was opened and when the
  // window is of another class.
  CountingWindow* Open(UiEnum id, WindowAnimationType animation, UiLayer layer = UiLayer::Low, UiValues values = {}) {
    return dynamic_cast<CountingWindow*>(ui().OpenWindow(id, layer, UiPackageEnum::Public, false, animation, values));
  }
};

// The class name follows from the id: Panel_ becomes Ui and Controller is added, so
// Panel_LoadingMask gives UiLoadingMaskController.
TEST_F(UiServicesTest, WindowClassNamesFollowTheIdsAndEveryRegisteredWindowHasItsComponent) {
  EXPECT_EQ(UiCodeHelper::GetClassName(UiEnum::Panel_Main), "UiMainController");
  EXPECT_EQ(UiCodeHelper::GetClassName(UiEnum::Panel_LoadingMask), "UiLoadingMaskController");
  UiWindowFactory::RegisterGameWindows();
  // Gives the id and the package for each class name. The loop below walks the registered names,
  // so a newly registered window needs a row here before this test passes.
  const std::map<std::string, std::pair<UiEnum, UiPackageEnum>> homes = {
      {"UiSkinShopController", {UiEnum::Panel_SkinShop, UiPackageEnum::Main}},
      {"UiSkinAddController", {UiEnum::Panel_SkinAdd, UiPackageEnum::Main}},
      {"UiGoldRewardController", {UiEnum::Panel_GoldReward, UiPackageEnum::Main}},
      {"UiFlyItemController", {UiEnum::Panel_FlyItem, UiPackageEnum::Public}},
      {"UiMainController", {UiEnum::Panel_Main, UiPackageEnum::Main}},
      {"UiBattleController", {UiEnum::Panel_Battle, UiPackageEnum::Battle}},
      {"UiLoadingMaskController", {UiEnum::Panel_LoadingMask, UiPackageEnum::Public}},
      {"UiWinMegController", {UiEnum::Panel_WinMeg, UiPackageEnum::Public}},
      {"UiVictorController", {UiEnum::Panel_Victor, UiPackageEnum::Battle}},
      {"UiPauseController", {UiEnum::Panel_Pause, UiPackageEnum::Battle}},
      {"UiBestGradeController", {UiEnum::Panel_BestGrade, UiPackageEnum::Battle}},
      {"UiPowerUpController", {UiEnum::Panel_PowerUp, UiPackageEnum::Main}},
      {"UiUpgradesController", {UiEnum::Panel_Upgrades, UiPackageEnum::Main}},
      {"UiGuideController", {UiEnum::Panel_Guide, UiPackageEnum::Public}},
      {"UiHandBookController", {UiEnum::Panel_HandBook, UiPackageEnum::Public}},
      {"UiSettingController", {UiEnum::Panel_Setting, UiPackageEnum::Main}},
      {"UiEvaluateController", {UiEnum::Panel_Evaluate, UiPackageEnum::Public}}};
  // The battle's dialogs borrow the menu's buttons, so the packages load in the start-up order.
  for (UiPackageEnum package : {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle}) {
    ui().AddPackage(package);
  }
  for (const std::string& name : UiWindowFactory::RegisteredNames()) {
    ASSERT_EQ(homes.count(name), 1u) << name << " has no home in this test";
    const auto [id, package] = homes.at(name);
    EXPECT_EQ(UiCodeHelper::GetClassName(id), name);
    BaseUi* window = ui().OpenWindow(id, UiLayer::Low, package);
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(window->UiEnumId, id);
    EXPECT_EQ(window->ContentPane()->Size(), engine::UiRoot::Instance().Size()) << "content fills the root";
    ui().CloseWindow(id);
  }
}

TEST_F(UiServicesTest, AWindowThatCannotBeMadeIsLoggedAndNothingOpens) {
  engine::LogCapture capture;
  // No class is registered for this id, so the manager answers with null and a warning and leaves
  // no half-made window for the lookups that follow.
  EXPECT_EQ(ui().OpenWindow(UiEnum::Panel_SkinMachine, UiLayer::Low, UiPackageEnum::Main), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "OpenWindow create window UiSkinMachineController failed"));
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_SkinMachine));
  EXPECT_EQ(ui().GetWindow(UiEnum::Panel_SkinMachine), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "GetWindow window Panel_SkinMachine not created"));
  EXPECT_EQ(ui().GetOpeningWindow(UiEnum::Panel_Main), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "GetOpenedWindow window Panel_Main not opened"));
}

TEST_F(UiServicesTest, ReopeningKeepsTheBoundChildrenButFillsTextsAgainAndAShowingWindowIsLeftAlone) {
  CountingWindow* window = Open(UiEnum::Panel_WinMeg, WindowAnimationType::None, UiLayer::Middle, {std::string("a")});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SortingOrder(), 40);
  EXPECT_EQ(window->inits, 1);
  EXPECT_EQ(window->shown, 1);
  EXPECT_EQ(window->adds, 1);

  // Opening a window that is already showing returns the same object and drops the rest of the
  // request: the High layer, the value b and the Scale animation leave no trace.
  EXPECT_EQ(Open(UiEnum::Panel_WinMeg, WindowAnimationType::Scale, UiLayer::High, {std::string("b")}), window);
  EXPECT_EQ(window->SortingOrder(), 40);
  EXPECT_EQ(std::get<std::string>(window->values[0]), "a");
  EXPECT_EQ(window->AnimationType, WindowAnimationType::None);
  EXPECT_EQ(window->texts, 1);

  ui().CloseWindow(UiEnum::Panel_WinMeg);
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_WinMeg));
  EXPECT_EQ(window->dels, 1);
  // The manager keeps a closed window, so the old pointer is still good here. Children are bound
  // once per object, while texts are filled again on this open.
  Open(UiEnum::Panel_WinMeg, WindowAnimationType::None);
  EXPECT_EQ(window->inits, 1) << "not initialised again";
  EXPECT_EQ(window->texts, 2);
  EXPECT_EQ(ui().CreatedCount(), 1u);
}

TEST_F(UiServicesTest, ScaleAnimationRunsOnRealTimeAndTheWindowCountsAsOpenUntilItHasLeft) {
  // Scaled time stands still from here. An animation that used it would leave the window at scale
  // 0.8 and shown at 0 after the 15 frames.
  engine::Time::timeScale = 0.0f;
  CountingWindow* window = Open(UiEnum::Panel_WinMeg, WindowAnimationType::Scale);
  EXPECT_EQ(window->shown, 0);
  EXPECT_FLOAT_EQ(window->Scale().x, 0.8f);
  EXPECT_EQ(window->Pivot(), glm::vec2(0.5f));
  driver.RunFrames(15);
  EXPECT_EQ(window->shown, 1);
  EXPECT_FLOAT_EQ(window->Scale().x, 1.0f);
  EXPECT_FLOAT_EQ(window->ContentPane()->Alpha(), 1.0f);

  ui().CloseWindow(UiEnum::Panel_WinMeg);
  EXPECT_TRUE(window->IsModal()) << "input behind is blocked while it leaves";
  EXPECT_TRUE(ui().IsWindowOpen(UiEnum::Panel_WinMeg));
  // The call hands back the window but does not cancel the hide: once the next frames have run,
  // the window is closed and hidden is 1.
  EXPECT_EQ(Open(UiEnum::Panel_WinMeg, WindowAnimationType::None), window) << "a leaving window cannot reopen";
  driver.RunFrames(15);
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_WinMeg));
  EXPECT_EQ(window->hidden, 1);

  Open(UiEnum::Panel_WinMeg, WindowAnimationType::None);
  EXPECT_FLOAT_EQ(window->Scale().x, 1.0f) << "the next open does not start from the hide's end look";
  EXPECT_FLOAT_EQ(window->ContentPane()->Alpha(), 1.0f);
  EXPECT_FALSE(window->IsModal());
}

TEST_F(UiServicesTest, AnIntroTransitionReplacesTheAnimationTypeBothWays) {
  // The panel's own intro takes precedence over the requested Scale: the scale is 1 from the
  // start, yet shown stays 0 until the intro has played. Closing plays the same transition in
  // reverse.
  CountingWindow* window = Open(UiEnum::Panel_LoadingMask, WindowAnimationType::Scale);
  EXPECT_FLOAT_EQ(window->Scale().x, 1.0f) << "no scale animation";
  EXPECT_EQ(window->shown, 0);
  driver.RunFrames(15);
  EXPECT_EQ(window->shown, 1);
  ui().CloseWindow(UiEnum::Panel_LoadingMask);
  EXPECT_FLOAT_EQ(window->Scale().x, 1.0f);
  driver.RunFrames(15);
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_LoadingMask));
  EXPECT_FLOAT_EQ(window->Find("Mask")->Alpha(), 0.0f) << "the intro ran backwards";
}

TEST_F(UiServicesTest, TallScreensMoveAndShortenTheAdaptivePanel) {
  struct Case {
    int width, height;
    bool tall;
  };
  // The ratio of height to width decides: 2340/1080 and 975/450 are about 2.17 and count as tall,
  // while 2000/1000 is exactly 2 and 1334/750 about 1.78, and neither does.
  for (const Case c : {Case{1080, 2340, true}, Case{1000, 2000, false}, Case{450, 975, true}, Case{750, 1334, false}}) {
    engine::Screen::SetSize(c.width, c.height);
    ui().ReadScreen();
    EXPECT_EQ(ui().IsFullScreen, c.tall) << c.width << "x" << c.height;
    EXPECT_EQ(ui().UiMoveDis, c.tall ? 44 : 0);
  }
  // The loop ended on 750 by 1334, which is not tall, so a tall size is read in again; with
  // UiMoveDis at 0 the panel would not move.
  engine::Screen::SetSize(1080, 2340);
  ui().ReadScreen();
  // A window whose content has an "AdaptivePanel" graph: give the message dialog one.
  CountingWindow* window = Open(UiEnum::Panel_WinMeg, WindowAnimationType::None);
  ui().CloseWindow(UiEnum::Panel_WinMeg);
  (void)window;
  auto pane = std::dynamic_pointer_cast<engine::UiComponent>(engine::UiPackage::CreateObject("Public", "Panel_WinMeg"));
  auto adaptive = std::make_shared<engine::UiGraph>();
  adaptive->name = "AdaptivePanel";
  adaptive->SetXY(0, 100);
  adaptive->SetSize(750, 1400);
  pane->AddChild(adaptive);
  auto fresh = std::make_shared<CountingWindow>();
  fresh->SetContentPane(pane);
  fresh->Show();
  EXPECT_EQ(fresh->AdaptivePanel, adaptive.get());
  // The 44 comes off the height and half of it goes onto Y, which trims 22 at each end: the panel
  // ran from 100 to 1500 and now runs from 122 to 1478, with its middle still at 800.
  EXPECT_FLOAT_EQ(adaptive->Height(), 1400.0f - 44.0f);
  EXPECT_FLOAT_EQ(adaptive->Y(), 100.0f + 22.0f);
}

TEST_F(UiServicesTest, ToastsAreSeparateComponentsEachReturnedToThePoolWhenItsAnimationEnds) {
  ui().ShowToast("first");
  // Spaces the toasts apart, so the first ends while the second is still up and the wait below can
  // catch a count of exactly 1.
  driver.RunFrames(30);
  ui().ShowToast("second");
  auto toasts = [] {
    int count = 0;
    for (const auto& child : engine::UiRoot::Instance().Children()) count += child->name == "Com_TextTip";
    return count;
  };
  EXPECT_EQ(toasts(), 2);
  EXPECT_EQ(engine::UiAutomation::ReadText("Com_TextTip/Text_Toast"), "first");
  ASSERT_TRUE(driver.WaitUntil([&] { return toasts() == 1; }, 3.0f));
  // Finished toasts go back under their URL, so the pool grows to 1 and then 2; the third toast
  // takes one out and leaves 1.
  EXPECT_EQ(ui().Pool().Count("ui://Public/Com_TextTip"), 1);
  ASSERT_TRUE(driver.WaitUntil([&] { return toasts() == 0; }, 3.0f));
  EXPECT_EQ(ui().Pool().Count("ui://Public/Com_TextTip"), 2);
  ui().ShowToast("third");
  EXPECT_EQ(ui().Pool().Count("ui://Public/Com_TextTip"), 1) << "the pool hands a toast out again";
}

TEST_F(UiServicesTest, ModalWindowsPutTheDimmingLayerRightUnderThemselves) {
  auto& root = engine::UiRoot::Instance();
  ui().OpenWindow(UiEnum::Panel_WinMeg, UiLayer::Middle, UiPackageEnum::Public, true);
  ASSERT_TRUE(root.HasModalWindow());
  // The dimming layer is itself a child of the root and later children lie on top, so the window
  // must sit at the very next index to stay undimmed above it.
  const int modal = root.GetChildIndex(&root.ModalLayer());
  EXPECT_EQ(root.GetChildAt(modal + 1)->name, "Panel_WinMeg");
  EXPECT_EQ(root.ModalLayer().Color(), engine::UiColor(0, 0, 0, 0.6f));
  ui().CloseWindow(UiEnum::Panel_WinMeg);
  EXPECT_FALSE(root.HasModalWindow());
}

TEST_F(UiServicesTest, LanguageIdsInCustomDataFillTextsAndEmptyDataKeepsTheEditorText) {
  UiWindowFactory::RegisterGameWindows();
  ui().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  // The title's custom data holds a language id that is looked up on opening. That is also why the
  // window is closed and opened again after the switch to German.
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_PowerUp/title"), LanguageHelper::GetLanguage(100001));
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_Gold/plusText"), "+");
  LanguageHelper::SetSystemLanguage(SystemLanguage::German);
  ui().CloseWindow(UiEnum::Panel_Main);
  ui().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  EXPECT_EQ(driver.ReadText("Panel_Main/Btn_PowerUp/title"), "Verstärken");
}

TEST_F(UiServicesTest, TheMainMenuBeingOpenIsWhatTheBackToMenuQueueSees) {
  // One reference is kept through the whole test, so the context has to answer from the current
  // state and not from the moment it was fetched.
  const IBackMainContext& context = engine::Service<BackMainServices>().Context();
  EXPECT_FALSE(context.IsMainMenuOpen());
  UiWindowFactory::RegisterGameWindows();
  ui().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  EXPECT_TRUE(context.IsMainMenuOpen());
  ui().CloseWindow(UiEnum::Panel_Main);
  EXPECT_FALSE(context.IsMainMenuOpen());
}

TEST_F(UiServicesTest, EveryLanguageTextOfTheShippedWindowsFitsItsField) {
  for (UiPackageEnum package : {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle}) {
    ui().AddPackage(package);
    const engine::UiPackage* loaded = engine::UiPackage::GetByName(ToString(package));
    for (const auto& [name, item] : loaded->Items()) {
      if (item.Type != "component") continue;
      auto node =
          std::dynamic_pointer_cast<engine::UiComponent>(engine::UiPackage::CreateObject(ToString(package), name));
      // Holds raw pointers into the tree that node owns, so node has to outlive the loop. Nested
      // components are pushed as they are met, which means a shared one is measured inside each
      // component that uses it as well as on its own.
      std::vector<engine::UiComponent*> stack{node.get()};
      while (!stack.empty()) {
        engine::UiComponent* com = stack.back();
        stack.pop_back();
        for (const auto& child : com->Children()) {
          if (auto* nested = dynamic_cast<engine::UiComponent*>(child.get())) stack.push_back(nested);
          auto* text = dynamic_cast<engine::UiText*>(child.get());
          int id = 0;
          if (text == nullptr || !StringHelper::TryParseInt(text->data, id)) continue;
          for (SystemLanguage language : LanguageHelper::SupportedLanguages()) {
            text->SetText(LanguageHelper::GetLanguage(id, language));
            EXPECT_TRUE(text->TextFits()) << name << "/" << text->name << " id " << id << " language "
                                          << static_cast<int>(language) << ": " << text->Text();
          }
        }
      }
    }
  }
}

// A game started again in the same process (a restart test, the next test) must not find the
// ports of the game before it, however many times that happens.
template <typename Window, typename Ports>
void ExpectPortsResetOnEveryTearDown(const char* window) {
  // One round would not be enough: a reset hooked up a single time would pass the first round and
  // leave the ports of the second in place.
  for (int round = 0; round < 3; ++round) {
    // Holding this pointer until the round ends keeps the object alive after the tear-down, so new
    // ports cannot land on the same address and the comparison below stays meaningful.
    auto bound = std::make_shared<Ports>();
    Window::SetPorts(bound);
    ASSERT_EQ(&Window::Ports(), bound.get()) << window;
    siege::test::FreshContext();
    EXPECT_NE(&Window::Ports(), bound.get()) << window << " kept its ports after tear-down " << round + 1;
  }
}

TEST_F(UiServicesTest, WindowPortsGoWithEveryTearDownOfTheGame) {
  ExpectPortsResetOnEveryTearDown<UiGuideController, IGuidePorts>("Panel_Guide");
  ExpectPortsResetOnEveryTearDown<UiPowerUpController, IPowerUpPorts>("Panel_PowerUp");
  ExpectPortsResetOnEveryTearDown<UiSettingController, ISettingPorts>("Panel_Setting");
}

}  // namespace
}  // namespace siege::test
