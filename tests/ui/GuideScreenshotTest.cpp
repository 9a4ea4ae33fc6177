// The tutorial overlay, the help book, the settings window and the rating
// prompt drawn with GL into a hidden window, in English and Simplified
// Chinese. The PNGs land in build/ for a look; the checks read the colours the
// overlay puts around and inside its hole.
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "src/ui/UiEvaluateController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiServices.h"
#include "support/HiddenWindow.h"
#include "support/WindowShots.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace siege::test {
namespace {

// Runs each test against a hidden GL window and judges the result from captured pixels or from the
// layout tree. SetUp opens the window and loads the packages the tests draw from; a test then
// opens its panels, lets frames pass with Frames and captures with Shoot. The overlay tests
// compare a point inside the hole with one outside it, while the window test walks the content
// pane and reports each visible text that spills over. A machine without GL or a PNG encoder skips
// the tests, and one without a decoder skips just the colour checks.
class GuideScreenshotTest : public UiTest {
protected:
  // A skip here keeps the test body from running, but GoogleTest still calls TearDown, which may
  // therefore find platform null.
  void SetUp() override {
    UiTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL on this machine: " << why;
    if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
    DrawWindowsOn(*platform);
    for (UiPackageEnum package : {UiPackageEnum::Public, UiPackageEnum::Main, UiPackageEnum::Battle}) {
      ui().AddPackage(package);
    }
  }
  void TearDown() override {
    // The fresh context comes before the window is destroyed, so whatever it drops is dropped
    // while the GL window still exists.
    siege::test::FreshContext();
    platform.reset();
    UiTest::TearDown();
  }

  void Frames(int count) { DrawWindowFrames(*platform, count); }
  // Writes the frame as ui-<name>.png and hands back its pixels (empty without a decoder).
  std::vector<uint8_t> Shoot(const std::string& name, int& width) {
    // The height is needed only for the capture call; callers get the width because the flat pixel
    // vector cannot be addressed by row without it.
    int height = 0;
    return CaptureWindow(*platform, "ui-" + name, 2, width, height);
  }
  // Every text of the window lies inside its field.
  static void ExpectTextsFit(const engine::UiComponent& component, const std::string& where) {
    for (const auto& child : component.Children()) {
      // A hidden child is skipped with its whole subtree, so texts on a page that is not showing
      // cannot fail the check.
      if (!child->VisibleInHierarchy()) continue;
      if (auto* nested = dynamic_cast<const engine::UiComponent*>(child.get())) ExpectTextsFit(*nested, where);
      if (auto* text = dynamic_cast<const engine::UiText*>(child.get())) {
        EXPECT_TRUE(text->TextFits()) << where << ": " << text->name << " overflows with '" << text->Text() << "'";
      }
    }
  }
  void ExpectWindowTextsFit(UiEnum id, const std::string& where) {
    BaseUi* window = ui().GetWindow(id);
    // The assertion leaves only this helper; the calling test goes on to its next shot with the
    // failure recorded.
    ASSERT_NE(window, nullptr);
    ExpectTextsFit(*window->ContentPane(), where);
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(GuideScreenshotTest, MaskDarkensAroundTheButtonAndLeavesItBright) {
  ui().OpenWindow(UiEnum::Panel_Main, UiLayer::Low, UiPackageEnum::Main);
  Frames(2);
  ASSERT_TRUE(UiGuideController::ShowGuideMask("Panel_Main/Btn_PowerUp", UiGuideController::MaskBox, nullptr,
                                               LanguageHelper::GetLanguage(100254)));
  Frames(40);
  int width = 0;
  const auto rgba = Shoot("guide-mask", width);
  // The colour checks below index into the pixels, so they must not run on an empty vector.
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  const engine::UiNode* target = engine::UiAutomation::Find("Panel_Main/Btn_PowerUp");
  const glm::vec2 centre = engine::UiAutomation::CentreOf(*target);
  // The sand background at the top of the screen is dimmed; the button keeps its colours.
  const glm::ivec3 dim = ColourAtDesignPoint(rgba, width, {375.0f, 700.0f});
  EXPECT_LT(dim.r, 120) << "outside the hole is dark";
  const glm::ivec3 bright = ColourAtDesignPoint(rgba, width, centre + glm::vec2(0.0f, -40.0f));
  // The margin is summed over three channels: with a dimmed colour of (60, 50, 40), sum 150, the
  // button has to sum to more than 210.
  EXPECT_GT(bright.r + bright.g + bright.b, dim.r + dim.g + dim.b + 60) << "inside the hole is not dimmed";
}

// Maps the world's x and z straight onto the UI root, as a camera looking down would.
class TopDownPorts : public IGuidePorts {
public:
  // Height is ignored and no point is refused: world (200, 0, 1000) becomes root (200, 1000), so
  // the checks can use the hand's own numbers as design points.
  bool WorldToRoot(const glm::vec3& world, glm::vec2& root) const override {
    root = glm::vec2(world.x, world.z);
    return true;
  }
};

TEST_F(GuideScreenshotTest, HandDragsFromARoundHoleThatAloneTakesTouches) {
  UiGuideController::SetPorts(std::make_shared<TopDownPorts>());
  // The hand belongs to a battle: without the battle window the overlay lets it go.
  ui().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle);
  UiGuideController* overlay = UiGuideController::Open();
  ASSERT_NE(overlay, nullptr);
  overlay->ShowHand({200.0f, 0.0f, 1000.0f}, {560.0f, 0.0f, 420.0f});
  overlay->SetTip(LanguageHelper::GetLanguage(100252));
  Frames(25);
  int width = 0;
  const auto rgba = Shoot("guide-hand", width);
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  // 70 units right of the hand's start is still inside the hole; the dark sample lies at the same
  // height but 400 units from the start.
  const glm::ivec3 hole = ColourAtDesignPoint(rgba, width, {200.0f + 70.0f, 1000.0f});
  const glm::ivec3 dark = ColourAtDesignPoint(rgba, width, {600.0f, 1000.0f});
  EXPECT_GT(hole.r, dark.r + 60) << "the sand shows through the hole";
  // Touches follow the picture: the mask layer catches the one outside the hole and lets the one
  // inside pass.
  EXPECT_EQ(engine::UiRoot::Instance().HitTest({600.0f, 1000.0f}), overlay->maskLayer.get());
  EXPECT_NE(engine::UiRoot::Instance().HitTest({200.0f + 70.0f, 1000.0f}), overlay->maskLayer.get());

  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::German}) {
    LanguageHelper::SetSystemLanguage(language);
    for (int tip : {100252, 100253, 100254}) {
      overlay->SetTip(LanguageHelper::GetLanguage(tip));
      // TextFits is asked straight after SetTip, with no frame drawn and no picture taken in
      // between.
      EXPECT_TRUE(overlay->Text_Tip->TextFits()) << "tip " << tip << " in language " << static_cast<int>(language);
    }
  }
  ui().CloseWindow(UiEnum::Panel_Battle);
  // The test never closes the overlay itself; within two frames of the battle window going, it has
  // to have closed on its own.
  Frames(2);
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_Guide)) << "the hand goes with the battle";
}

TEST_F(GuideScreenshotTest, WindowsInEnglishAndChineseKeepTheirTextsInside) {
  struct Shot {
    const char* name;
    UiEnum id;
    // A callback rather than plain arguments, because the windows open in different ways and the
    // prompt must also be filled. It runs inside the language loop, so its texts are looked up in
    // the language of that pass.
    std::function<void()> open;
  };
  const std::vector<Shot> shots = {
      {"setting", UiEnum::Panel_Setting,
       [this] { ui().OpenWindow(UiEnum::Panel_Setting, UiLayer::Low, UiPackageEnum::Main); }},
      {"handbook-0", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(0, false); }},
      {"handbook-1", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(1, false); }},
      {"handbook-2", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(2, false); }},
      {"handbook-4", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(4, false); }},
      {"handbook-5", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(5, false); }},
      {"handbook-6", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(6, false); }},
      {"handbook-7", UiEnum::Panel_HandBook, [this] { ui().OpenHandBook(7, false); }},
      {"evaluate", UiEnum::Panel_Evaluate,
       [this] {
         auto* prompt = dynamic_cast<UiEvaluateController*>(
             ui().OpenWindow(UiEnum::Panel_Evaluate, UiLayer::Low, UiPackageEnum::Public));
         // Leaves only this lambda; the loop still checks and closes the window afterwards.
         ASSERT_NE(prompt, nullptr);
         prompt->SetEvaluateData(nullptr, LanguageHelper::GetLanguage(110029), LanguageHelper::GetLanguage(110030),
                                 LanguageHelper::GetLanguage(110028));
       }},
  };
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified}) {
    // Language and face are set before any window opens, and each window is opened anew per
    // language, so no text is carried over from the previous pass.
    LanguageHelper::SetSystemLanguage(language);
    UiServices::ApplyLanguageFace();
    const std::string suffix = language == SystemLanguage::English ? "-en" : "-zh";
    for (const Shot& shot : shots) {
      shot.open();
      Frames(4);
      int width = 0;
      // The pixels are dropped, so this test needs no decoder; the name gives files such as
      // ui-setting-en.png.
      Shoot(std::string(shot.name) + suffix, width);
      ExpectWindowTextsFit(shot.id, std::string(shot.name) + suffix);
      // Needed before the next shot: the handbook entries share one window id and differ only in
      // the number they open with.
      ui().CloseWindow(shot.id);
      Frames(1);
    }
  }
}

}  // namespace
}  // namespace siege::test
