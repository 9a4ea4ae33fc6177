// The showcase soldier as a player sees it in the shipped game's window: the
// main menu's soldier wears the outfit in use, and the skin shop's wears the
// outfit tapped, each in its own colours, so two outfits look different; and
// every skin the shop sells has a model to show.
#include "engine/core/ServiceSet.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/SoldierMeshes.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiRoot.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/CameraController.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/SkinServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/SkinShopPorts.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSkinShopController.h"
#include "support/FinishedGuides.h"
#include "support/GameTest.h"
#include "support/HiddenWindow.h"
#include "support/WindowFrame.h"

#include <memory>
#include <string>

namespace siege::test {
namespace {

constexpr int Infantry = 0;      // the default outfit: blue
constexpr int RoyalGuard = 8;    // red
constexpr int Ranger = 9;        // green
constexpr int FrostWarden = 11;  // ice blue, left locked

enum class Hue { Red, Green, Blue, Other };

Hue HueOf(const glm::vec3& c) {
  if (c.r > 0.25f && c.r > 1.4f * c.g && c.r > 1.4f * c.b) return Hue::Red;
  if (c.g > 0.2f && c.g > 1.2f * c.r && c.g > 1.2f * c.b) return Hue::Green;
  if (c.b > 0.25f && c.b > 1.3f * c.r && c.b > 1.05f * c.g) return Hue::Blue;
  return Hue::Other;
}

// The soldier's pixels (those its hiding changes) and the share of them in each hue.
struct Figure {
  size_t pixels = 0;
  size_t hue[4] = {0, 0, 0, 0};
  float Share(Hue h) const { return pixels ? static_cast<float>(hue[static_cast<int>(h)]) / pixels : 0.0f; }
};

Figure FigureOf(const WindowFrame& with, const WindowFrame& without) {
  Figure f;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      if (ColourDistance(with.At(x, y), without.At(x, y)) <= 0.1f) continue;
      ++f.pixels;
      ++f.hue[static_cast<int>(HueOf(with.At(x, y)))];
    }
  }
  return f;
}

class ShowcaseLookTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL context: " << why;
    engine::RenderSystem::AttachWindow(*platform);
    AutoplayLauncher::StartGame();
    FinishAllGuides();
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 10.0f));
    ASSERT_TRUE(driver.WaitUntil([] { return engine::UiRoot::Instance().Touchable(); }, 5.0f));
    Own(RoyalGuard);
    Own(Ranger);
  }
  void TearDown() override {
    engine::RenderSystem::DetachWindow();
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }
  static void Own(int id) {
    SkinServices& skins = engine::Service<SkinServices>();
    while (skins.GetHaveAD(SkinType::Clothes, id)) skins.SetADCount(SkinType::Clothes, id);
  }
  static void PutOn(int id) {
    bool toDefault = false;
    if (engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes) != id) {
      engine::Service<SkinServices>().SetUseSkin(SkinType::Clothes, id, toDefault);
    }
  }
  // The showcase drawn now, against the same view without it.
  Figure Look(const std::string& name) {
    driver.RunFrames(10);
    const WindowFrame with = ShootWindow(*platform, dataDir, name + ".png");
    engine::Service<SkinServices>().ShowRole(false);
    const WindowFrame without = ShootWindow(*platform, dataDir, name + "-without.png");
    engine::Service<SkinServices>().ShowRole(true);
    EXPECT_FALSE(with.Empty());
    Figure figure = FigureOf(with, without);
    EXPECT_GT(figure.pixels, static_cast<size_t>(with.width * with.height / 20))
        << name << ": the soldier stands large";
    return figure;
  }
  // Taps the shop's row of outfit `id`, as a player looks at it.
  void Tap(int id) {
    auto* shop = engine::Service<UiServices>().GetWindow<UiSkinShopController>(UiEnum::Panel_SkinShop);
    ASSERT_NE(shop, nullptr);
    ISkinShopPorts& ports = UiSkinShopController::Ports();
    engine::UiList* list = shop->VisibleList();
    for (int index = 0; index < ports.GetSkimCount(UiSkinShopController::ClothesSlot); ++index) {
      if (ports.GetSkinConfig(UiSkinShopController::ClothesSlot, index).Id != id) continue;
      list->ScrollToView(index);
      driver.RunFrames(20);
      engine::UiNode* item = list->ItemAt(index);
      ASSERT_NE(item, nullptr);
      ASSERT_TRUE(driver.Click(*item));
      return;
    }
    FAIL() << "no row for outfit " << id;
  }

  std::unique_ptr<engine::SdlPlatform> platform;
  engine::UiAutomation driver;
};

TEST_F(ShowcaseLookTest, TheMenuSoldierWearsTheOutfitInUseInItsColours) {
  struct Case {
    int outfit;
    Hue hue;
  };
  const Case cases[] = {{Infantry, Hue::Blue}, {RoyalGuard, Hue::Red}, {Ranger, Hue::Green}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "outfit " << c.outfit);
    PutOn(c.outfit);
    const Figure figure = Look("menu-" + std::to_string(c.outfit));
    // Tunic, sleeves and legs carry the outfit's colours: over half the figure. A soldier in
    // the neutral stone colours with only its hat changed shows a fifth of bluish grey and no red or green.
    EXPECT_GE(figure.Share(c.hue), 0.4f);
    for (const Case& other : cases) {
      if (other.hue == c.hue) continue;
      EXPECT_LT(figure.Share(other.hue), 0.1f) << "outfit " << other.outfit << "'s colour";
    }
  }
}

TEST_F(ShowcaseLookTest, TheShopSoldierWearsTheLockedOutfitTappedUntilTheShopCloses) {
  PutOn(RoyalGuard);
  ASSERT_TRUE(driver.Click("Panel_Main/Btn_Clothes"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_SkinShop", 5.0f));
  ASSERT_TRUE(driver.WaitUntil([] { return !CameraController::Ensure().onChange; }, 5.0f));
  EXPECT_GE(Look("shop-in-use").Share(Hue::Red), 0.4f);

  Tap(FrostWarden);
  const Figure tapped = Look("shop-tapped");
  EXPECT_GE(tapped.Share(Hue::Blue), 0.4f) << "what the advertisements would unlock";
  EXPECT_LT(tapped.Share(Hue::Red), 0.1f);
  EXPECT_EQ(engine::Service<PlayerDataServices>().GetUseSkin(SkinType::Clothes), RoyalGuard) << "only looked at";

  ASSERT_TRUE(driver.Click("Panel_SkinShop/Btn_Close"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 5.0f));
  ASSERT_TRUE(driver.WaitUntil([] { return !CameraController::Ensure().onChange; }, 5.0f));
  EXPECT_GE(Look("menu-after-shop").Share(Hue::Red), 0.4f) << "back in the outfit in use";
}

class ShopOutfitTest : public GameTest {};

TEST_F(ShopOutfitTest, EverySkinOfASoldierSlotHasAModelAndEveryOutfitItsOwnColours) {
  AutoplayLauncher::StartGame();
  SkinServices& skins = engine::Service<SkinServices>();
  for (SkinType slot : {SkinType::Shield, SkinType::Clothes, SkinType::Weapon, SkinType::Lance, SkinType::Horse,
                        SkinType::OnHorseWeapon}) {
    ASSERT_GT(skins.GetSkimCount(slot), 0);
    for (int index = 0; index < skins.GetSkimCount(slot); ++index) {
      const std::string model = skins.GetSkinConfig(slot, index)->ModelID;
      SCOPED_TRACE(model);
      EXPECT_TRUE(engine::MeshLibrary::Instance().Has(model)) << "a soldier wearing it would miss the part";
      glm::vec4 main(0.0f);
      glm::vec4 dark(0.0f);
      EXPECT_EQ(engine::SoldierMeshes::OutfitColours(model, main, dark), slot == SkinType::Clothes);
    }
  }
}

}  // namespace
}  // namespace siege::test
