// The power-up window and the upgrade offer drawn with GL into a hidden
// window, in English and in Simplified Chinese, written as PNGs under build/
// and checked where the layout puts its colours.
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "support/HiddenWindow.h"
#include "support/WindowShots.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace siege::test {
namespace {

// A player some way into the game: levels 12, 7 and 30 (the top), 480 gold.
class ShowcasePorts : public IPowerUpPorts {
public:
  int64_t Gold() const override { return 480; }
  std::string SoldierName(int kind) const override {
    static const int names[] = {100014, 100016, 100015};
    return LanguageHelper::GetLanguage(names[kind]);
  }
  int GetRoleLevel(int kind) const override { return levels[kind]; }
  int GetSkinAddition(int kind) const override { return kind == 0 ? 2 : 0; }
  int SoldierMaxLevel() const override { return 30; }
  int FightValue(int kind) const override { return 100 + 12 * GetRoleCombineLevel(kind); }
  int FightValueAt(int /*kind*/, int level) const override { return 100 + 12 * level; }
  int UpgradePrice(int kind) const override { return levels[kind] >= 30 ? 0 : 100 + 10 * levels[kind]; }
  bool CanAfford(int kind) const override { return levels[kind] < 30 && Gold() >= UpgradePrice(kind); }
  std::vector<int> CurLevelUpgrades() const override { return {30, 3}; }
  int CurUpGradesType() const override { return 1; }
  bool IsHaveAd(const std::string& /*place*/) const override { return true; }

  int levels[3] = {12, 7, 30};
};

class PowerUpScreenshotTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL on this machine: " << why;
    UiPowerUpController::SetPorts(std::make_shared<ShowcasePorts>());
  }
  void TearDown() override {
    siege::test::FreshContext();
    platform.reset();
    UiTest::TearDown();
  }

  // Draws a few frames and decodes the capture written as <name>.png.
  std::vector<uint8_t> Capture(const std::string& name, int& width, int& height) {
    DrawWindowsOn(*platform);
    return CaptureWindow(*platform, name, 30, width, height);
  }

  void OpenBoth() {
    ui().AddPackage(UiPackageEnum::Public);
    ui().OpenWindow(UiEnum::Panel_PowerUp, UiLayer::Low, UiPackageEnum::Main);
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(PowerUpScreenshotTest, PowerUpPanelsShowAffordableGreenAndUnaffordableGreyButtons) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified}) {
    SCOPED_TRACE(static_cast<int>(language));
    LanguageHelper::SetSystemLanguage(language);
    UiServices::ApplyLanguageFace();
    OpenBoth();
    int width = 0;
    int height = 0;
    const auto rgba = Capture(language == SystemLanguage::English ? "ui-power-up" : "ui-power-up-zh", width, height);
    if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
    // Infantry (first card) can pay its 220: its buy button, left of the caption, is the accent
    // green. The list starts at (30, 330); cards are 390 high with 22 between.
    const glm::ivec3 affordable = ColourAtDesignPoint(rgba, width, {187.0f, 330.0f + 282.0f + 60.0f});
    EXPECT_GT(affordable.g, 150);
    EXPECT_LT(affordable.r, 120);
    // Pikemen are at the top: their button is grey, neither green nor gold.
    const glm::ivec3 top = ColourAtDesignPoint(rgba, width, {187.0f, 330.0f + 2.0f * 412.0f + 282.0f + 60.0f});
    EXPECT_LT(std::abs(top.r - top.g), 40);
    // The card's navy face between the name and the icon.
    const glm::ivec3 card = ColourAtDesignPoint(rgba, width, {670.0f, 330.0f + 212.0f});
    EXPECT_LT(card.r, 90);
    ui().CloseWindow(UiEnum::Panel_PowerUp);
    RunFrames(2);
  }
}

TEST_F(PowerUpScreenshotTest, UpgradeOfferIsADimmedModalWithTheGreenAdvertisementButton) {
  if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::ChineseSimplified}) {
    SCOPED_TRACE(static_cast<int>(language));
    LanguageHelper::SetSystemLanguage(language);
    UiServices::ApplyLanguageFace();
    OpenBoth();
    ui().OpenWindow(UiEnum::Panel_Upgrades, UiLayer::Low, UiPackageEnum::Main, true, WindowAnimationType::Scale);
    int width = 0;
    int height = 0;
    const auto rgba = Capture(language == SystemLanguage::English ? "ui-upgrades" : "ui-upgrades-zh", width, height);
    if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
    // The advertisement button, right of its television icon.
    const glm::ivec3 button = ColourAtDesignPoint(rgba, width, {585.0f, 1040.0f + 90.0f});
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.r, 120);
    // Outside the dialog the modal layer darkens the power-up window.
    const glm::ivec3 dimmed = ColourAtDesignPoint(rgba, width, {700.0f, 1390.0f});
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 150);
    ui().CloseWindow(UiEnum::Panel_Upgrades);
    ui().CloseWindow(UiEnum::Panel_PowerUp);
    RunFrames(30);
  }
}

}  // namespace
}  // namespace siege::test
