// Every dialog of the shipped game, drawn in its window over a paused battle,
// shades the battle behind it: the towers' numbers, white on their dark
// outline, no longer show at full contrast anywhere on the screen; and so does
// the advertisement's card.
#include "engine/core/ServiceSet.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSystem.h"
#include "src/ads/SDKHelper.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/Com_BuildMeg.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiBuildMegView.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiVictorController.h"
#include "src/ui/UiWindowCatalog.h"
#include "support/FinishedGuides.h"
#include "support/GameTest.h"
#include "support/HiddenWindow.h"
#include "support/WindowFrame.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace siege::test {
namespace {

constexpr int TowersLevel = 10004;
constexpr const char* PauseCode = "DialogDimTest";
// Windows that are not dialogs: the battle's own HUD, the full screens of the menu (they cover the
// scene with their own background), and the overlays meant to leave the view open (the tutorial's
// mask keeps its hole clear, the gold flies over the scene, the loading mask only holds touches).
const std::set<UiEnum> NotDialogs = {UiEnum::Panel_Battle,     UiEnum::Panel_Main,  UiEnum::Panel_SkinShop,
                                     UiEnum::Panel_PowerUp,    UiEnum::Panel_Guide, UiEnum::Panel_FlyItem,
                                     UiEnum::Panel_LoadingMask};

// One tower's number field on the screen.
struct Field {
  glm::ivec2 from;
  glm::ivec2 to;
};

class DialogDimTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    std::string why;
    platform = OpenHiddenWindow(why);
    if (!platform) GTEST_SKIP() << "no GL context: " << why;
    engine::RenderSystem::AttachWindow(*platform,
                                       [](int x, int y, int w, int h) { engine::UiSystem::DrawFrame(x, y, w, h); });
    AutoplayLauncher::StartGame();
    FinishAllGuides();
    EnterBattle();
  }
  // From the main menu into a battle of the shot level, as a player's start makes it, past the
  // level's intro banner, then held still.
  void EnterBattle() {
    engine::Service<BattleHooks>().PlayerData().SetNowLevelId(TowersLevel);
    ASSERT_TRUE(driver.WaitForWindow("Panel_Main", 30.0f));
    // What the menu opens on its return (the flying gold, a reward) is closed first.
    driver.RunFrames(120);
    UiServices& ui = engine::Service<UiServices>();
    for (UiEnum id : AllUiEnums()) {
      if (id != UiEnum::Panel_Main && ui.IsWindowOpen(id)) ui.CloseWindow(id);
    }
    ASSERT_TRUE(driver.WaitUntil([] { return engine::UiRoot::Instance().Touchable(); }, 5.0f));
    ASSERT_TRUE(driver.WaitUntil([] { return engine::UiAutomation::IsShown("Panel_Main/Btn_Start"); }, 5.0f));
    driver.RunFrames(30);
    ASSERT_TRUE(driver.Click("Panel_Main/Btn_Start"));
    ASSERT_TRUE(
        BattleAutoplay::RunUntil([] { return engine::Service<BattleServices>().IsInScene(GameType::Battle); }, 30.0));
    ASSERT_TRUE(driver.WaitForWindow("Panel_Battle", 5.0f));
    driver.RunFrames(300);
    engine::Service<BattleServices>().GamePause(true, PauseCode);
    driver.RunFrames(2);
    fields = NumberFields();
    ASSERT_GE(fields.size(), 3u);
    bare.clear();
    bare = NumberStrength("battle");
    for (float made : bare) ASSERT_GT(made, 20.0f) << "every number shows in the plain battle";
  }
  void TearDown() override {
    engine::RenderSystem::DetachWindow();
    engine::World::Reset();
    platform.reset();
    GameTest::TearDown();
  }

  static void ShowNumbers(bool show) {
    for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
      if (tower->myUiBuildMeg == nullptr) continue;
      if (auto* view = dynamic_cast<UiBuildMegView*>(tower->myUiBuildMeg->View())) view->Widget().SetVisible(show);
    }
  }

  static std::vector<Field> NumberFields() {
    std::vector<Field> all;
    for (const auto& [id, tower] : engine::Service<BuildServices>().AllBuild()) {
      if (tower->myUiBuildMeg == nullptr) continue;
      auto* view = dynamic_cast<UiBuildMegView*>(tower->myUiBuildMeg->View());
      engine::UiNode* text = view ? view->Widget().GetChild("TextMeg") : nullptr;
      if (text == nullptr || !text->Visible()) continue;
      const glm::vec2 a = engine::UiAutomation::RootToScreen(text->LocalToGlobal({0.0f, 0.0f}));
      const glm::vec2 b = engine::UiAutomation::RootToScreen(text->LocalToGlobal(text->Size()));
      all.push_back({glm::ivec2(a), glm::ivec2(b)});
    }
    return all;
  }

  // How strongly each tower's number shows in the picture now, relative to the plain battle: the
  // difference the number makes to its field (drawn against hidden), against that of the battle
  // without any window. 1: at full contrast; 0: not seen at all.
  std::vector<float> NumberStrength(const std::string& name) {
    const WindowFrame with = ShootWindow(*platform, dataDir, name + ".png");
    ShowNumbers(false);
    const WindowFrame without = ShootWindow(*platform, dataDir, name + "-hidden.png");
    ShowNumbers(true);
    std::vector<float> strength;
    if (with.Empty() || without.Empty()) return strength;
    for (size_t i = 0; i < fields.size(); ++i) {
      const float made = Difference(with, without, fields[i]);
      strength.push_back(bare.empty() ? made : made / std::max(bare[i], 1e-3f));
    }
    return strength;
  }

  static float Difference(const WindowFrame& a, const WindowFrame& b, const Field& field) {
    float sum = 0.0f;
    for (int y = std::max(0, field.from.y); y < std::min(a.height, field.to.y); ++y) {
      for (int x = std::max(0, field.from.x); x < std::min(a.width, field.to.x); ++x) {
        sum += ColourDistance(a.At(x, y), b.At(x, y));
      }
    }
    return sum;
  }

  std::unique_ptr<engine::SdlPlatform> platform;
  engine::UiAutomation driver;
  std::vector<Field> fields;
  // What each number adds to its field in the plain battle.
  std::vector<float> bare;
};

// A dialog's own 0.8 shade leaves a fifth of a number's contrast, the root's 0.6 modal layer two
// fifths; a dialog that shades nothing leaves all of it.
constexpr float MostShown = 0.5f;

TEST_F(DialogDimTest, EveryDialogShadesTheTowerNumbersBehindIt) {
  std::vector<UiWindowEntry> dialogs;
  for (const UiWindowEntry& entry : UiWindowCatalog::Openable()) {
    if (NotDialogs.count(entry.Id) == 0) dialogs.push_back(entry);
  }
  UiServices& ui = engine::Service<UiServices>();
  std::set<UiEnum> checked;
  for (const UiWindowEntry& entry : dialogs) {
    for (const UiWindowVariant& variant : entry.Variants) {
      const std::string name = ToString(entry.Id) + (variant.Name.empty() ? "" : "-" + variant.Name);
      SCOPED_TRACE(name);
      // A result window leaves the battle when it closes.
      if (!engine::Service<BattleServices>().IsInScene(GameType::Battle)) {
        ASSERT_NO_FATAL_FAILURE(EnterBattle());
      }
      BaseUi* window =
          ui.OpenWindow(entry.Id, entry.Layer, entry.Package, entry.Modal, WindowAnimationType::None, variant.Values());
      ASSERT_NE(window, nullptr);
      driver.RunFrames(1);
      if (variant.Fill) variant.Fill(*window);
      driver.RunFrames(20);
      ASSERT_TRUE(ui.IsWindowOpen(entry.Id)) << "the dialog stays open to be looked at";
      const std::vector<float> strength = NumberStrength(name);
      ASSERT_EQ(strength.size(), fields.size());
      for (size_t i = 0; i < strength.size(); ++i) {
        EXPECT_LT(strength[i], MostShown) << "tower number " << i << " shows through";
      }
      ui.CloseWindow(entry.Id);
      driver.RunFrames(20);
      engine::Service<BattleServices>().GamePause(true, PauseCode);
      checked.insert(entry.Id);
    }
  }
  for (UiEnum dialog : {UiEnum::Panel_Pause, UiEnum::Panel_Victor, UiEnum::Panel_Setting, UiEnum::Panel_GoldReward}) {
    EXPECT_EQ(checked.count(dialog), 1u) << ToString(dialog) << " looked at";
  }
}

TEST_F(DialogDimTest, TheAdvertisementCardShadesTheBattleBehindIt) {
  ASSERT_TRUE(BattleAutoplay::RunUntil(
      [] { return engine::Service<SDKHelper>().IsHaveAd(UiVictorController::ResurgenceAd); }, 10.0));
  engine::Service<SDKHelper>().ShowAd(UiVictorController::ResurgenceAd, [](bool) {});
  ASSERT_TRUE(driver.WaitUntil([] { return engine::Service<engine::AdNetwork>().Overlay().Visible(); }, 5.0f));
  driver.RunFrames(10);
  for (float strength : NumberStrength("advertisement")) EXPECT_LT(strength, MostShown);
}

}  // namespace
}  // namespace siege::test
