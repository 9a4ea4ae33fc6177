// The skin shop and the reward windows drawn with GL into a hidden window in
// English and Simplified Chinese, written as PNGs beside the build and checked
// where the palette puts the gold counter, the advertisement badge and the
// claim button.
#include "engine/platform/PngWriter.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "src/ui/UiGoldRewardController.h"
#include "src/ui/UiSkinShopController.h"
#include "support/HiddenWindow.h"
#include "support/WindowShots.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace siege::test {
namespace {

// A shop with the shipped clothes and map rows in every state an item can show.
class ShowcaseShop : public ISkinShopPorts {
public:
  // Between them the rows cover the states an item can show, as the answers below decide: 0 is the
  // default and carries the new mark, 8 and 11 are locked, 10 has one advertisement watched and is
  // cooling down, 9 is in use. Keep 8 in second place, because the badge check looks at a fixed
  // point on the second item.
  std::vector<ShopSkinRow> clothes = {{0, 120000, "icon_clothes_infantry", 0, 0},
                                      {8, 120008, "icon_clothes_royalguard", 0, 2},
                                      {10, 120010, "icon_clothes_nomad", 2, 2},
                                      {9, 120009, "icon_clothes_ranger", 1, 2},
                                      {11, 120011, "icon_clothes_frostwarden", 0, 3}};
  // Price follows from the id in GetSkinPrice: 100 costs 0 and is the default, 101 costs 2000, 102
  // costs 4000.
  std::vector<ShopSkinRow> maps = {{100, 120100, "icon_map_greenfields", 0, 0},
                                   {101, 120101, "icon_map_autumnvalley", 0, 1},
                                   {102, 120102, "icon_map_snowypass", 1, 1}};
  // Slot 3 gives the maps and any other slot falls back to the clothes, so no slot is ever without
  // rows.
  const std::vector<ShopSkinRow>& Rows(int slot) const { return slot == 3 ? maps : clothes; }
  int64_t Gold() const override { return 12500; }
  int GetSkimCount(int slot) const override { return static_cast<int>(Rows(slot).size()); }
  // The index is not range checked, so a caller must stay below GetSkimCount of the same slot.
  ShopSkinRow GetSkinConfig(int slot, int index) const override { return Rows(slot)[static_cast<size_t>(index)]; }
  int GetDefaultSkinID(int slot) const override { return slot == 3 ? 100 : 0; }
  int GetUseSkin(int slot) const override { return slot == 3 ? 100 : 9; }
  // True while a skin still has to be unlocked, so 0, 9 and 100 count as owned.
  bool GetHaveAD(int /*slot*/, int id) const override { return id != 0 && id != 9 && id != 100; }
  int GetADCount(int /*slot*/, int id) const override { return id == 10 ? 1 : 0; }
  int IntervalAD() const override { return 30; }
  // 18 seconds left of the 30 in IntervalAD, so the countdown is caught partly run down.
  int GetSkinHaveTime(int /*slot*/, int id) const override { return id == 10 ? 18 : 0; }
  int GetSkinPrice(int slot, int id) const override { return slot == 3 ? (id - 100) * 2000 : 0; }
  bool IsNewSkin(int /*slot*/, int id) const override { return id == 0; }
  bool HaveNewSkin(int slot) const override { return slot == 1; }
  bool IsHaveAd(const std::string& /*place*/) const override { return true; }
  int GetSkinAddition(int roleType) const override { return roleType == 0 ? 2 : 0; }
  void GetRoleSkinNumber(int& now, int& max) const override {
    now = 1;
    max = 9;
  }
};

// Constant answers, so each reward window draws the same figures on every run. The counts stay
// below their limits (4 of 5 today, 2 of 3 super rewards).
class Offers : public IGoldRewardPorts {
public:
  int GetCurLevelGoldReward() const override { return 60; }
  int GetADGoldValue(bool super) const override { return super ? 5 : 2; }
  int TodayGoldRewardCount() const override { return 4; }
  int TodayGoldRewardMaxCount() const override { return 5; }
  int GetCurTaskGoldRewardNumber() const override { return 300; }
  int GetCurAdTaskMaxRate() const override { return 4; }
  int CurRate() const override { return 2; }
  void GetResidueSuperReward(int& residue, int& max) const override {
    residue = 2;
    max = 3;
  }
  bool IsHaveAd(const std::string& /*place*/) const override { return true; }
};

class ShopScreenshotTest : public UiTest {
protected:
  // A skip here keeps the test body from running, but TearDown still runs, possibly with a null
  // platform. The ports go in before a test opens its first window.
  void SetUp() override {
    UiTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL on this machine: " << why;
    if (!engine::PngWriter::Available()) GTEST_SKIP() << "no PNG encoder";
    DrawWindowsOn(*platform);
    UiSkinShopController::SetPorts(std::make_shared<ShowcaseShop>());
    UiGoldRewardController::SetPorts(std::make_shared<Offers>());
    ui().AddPackage(UiPackageEnum::Public);
    ui().AddPackage(UiPackageEnum::Main);
  }
  void TearDown() override {
    // The context is renewed while the window still exists; only then is the platform destroyed,
    // and the base fixture finishes last.
    siege::test::FreshContext();
    platform.reset();
    UiTest::TearDown();
  }
  // Draws a few frames and writes them; the decoded pixels, empty without a decoder.
  std::vector<uint8_t> Shoot(const std::string& name, int& width) {
    // The height is dropped: callers need only the width to find a pixel in the returned data.
    int height = 0;
    return CaptureWindow(*platform, "ui-" + name, 30, width, height);
  }
  void UseLanguage(SystemLanguage language) {
    // ApplyLanguageFace takes no argument, so the language has to be set before it is called.
    LanguageHelper::SetSystemLanguage(language);
    UiServices::ApplyLanguageFace();
  }
  std::unique_ptr<engine::SdlPlatform> platform;
};

struct ShotCase {
  // Used in the picture names and as the test name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  SystemLanguage language;
};

class ShopScreenshotLanguageTest : public ShopScreenshotTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(ShopScreenshotLanguageTest, ShopAndRewardWindowsDrawTheirGoldBadgeAndButtons) {
  const ShotCase& c = GetParam();
  UseLanguage(c.language);
  const std::string suffix = std::string("-") + c.name;
  int width = 0;

  ui().OpenWindow(UiEnum::Panel_SkinShop, UiLayer::Low, UiPackageEnum::Main);
  auto rgba = Shoot("skin-shop" + suffix, width);
  // The skip leaves the test at this point, so without a decoder only the first picture is
  // written.
  if (rgba.empty()) GTEST_SKIP() << "no PNG decoder";
  // The sums give design point (452, 95). Gold needs strong red and green together.
  const glm::ivec3 coin = ColourAtDesignPoint(rgba, width, {430.0f + 22.0f, 52.0f + 43.0f});
  EXPECT_GT(coin.r, 200) << "the gold coin of the counter";
  EXPECT_GT(coin.g, 150);
  // The advertisement badge on the second item's button (locked, ready).
  const glm::ivec3 badge = ColourAtDesignPoint(rgba, width, {30.0f + 474.0f + 170.0f, 942.0f + 194.0f + 14.0f + 2.0f});
  // The point is (674, 1152). Low blue next to high red rules out white as well as the blue of a
  // button.
  EXPECT_GT(badge.r, 200);
  EXPECT_LT(badge.b, 120);

  auto* shop = ui().GetWindow<UiSkinShopController>(UiEnum::Panel_SkinShop);
  shop->SetContentSelect(UiSkinShopController::MapSlot);
  // The returned pixels are ignored from here to the reward windows; these pictures are only
  // written.
  Shoot("skin-shop-maps" + suffix, width);
  ui().OpenWindow(UiEnum::Panel_SkinAdd, UiLayer::Low, UiPackageEnum::Main);
  Shoot("skin-bonus" + suffix, width);
  ui().CloseWindow(UiEnum::Panel_SkinAdd);
  ui().CloseWindow(UiEnum::Panel_SkinShop);

  for (int state : {0, 1, 3}) {
    ui().OpenGoldReward(state, state == 1, UiLayer::Low);
    rgba = Shoot("gold-reward-" + std::to_string(state) + suffix, width);
    // Only state 0 has its button colour checked, at design point (375, 1170).
    if (state == 0) {
      const glm::ivec3 button = ColourAtDesignPoint(rgba, width, {145.0f + 230.0f, 1070.0f + 100.0f});
      EXPECT_GT(button.b, 180) << "the blue advertisement button";
    }
    ui().CloseWindow(UiEnum::Panel_GoldReward);
    // Draws frames after the close before the next state opens. The name holds neither state nor
    // language, so each pass reuses it.
    Shoot("closing", width);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenshotLanguageTest,
                         ::testing::Values(ShotCase{"en", SystemLanguage::English},
                                           ShotCase{"zh", SystemLanguage::ChineseSimplified}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace siege::test
