// The root's touch switch: off, no node takes a tap, except inside the one
// layer exempt from it (the advertisement a window waits for).
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRoot.h"
#include "support/GameTest.h"

#include <memory>

namespace siege::test {
namespace {

using namespace engine;

// Input and the screen size are static state that outlives one test, so the fixture clears the
// input before and after and sets the screen to its design size.
class UiTouchSwitchTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    Input::Reset();
    Screen::SetSize(Screen::DesignWidth, Screen::DesignHeight);
  }
  void TearDown() override {
    Input::Reset();
    GameTest::TearDown();
  }
  // A button at (x, 100) that counts its clicks, on `parent`.
  std::shared_ptr<UiButton> AddButton(UiComponent& parent, float x, int& clicks) {
    auto button = std::make_shared<UiButton>();
    button->SetSize(200.0f, 100.0f);
    button->SetXY(x, 100.0f);
    button->opaque = true;
    // The handler keeps a reference to the caller's counter, so that counter must outlive the last
    // click.
    button->onClick.Add([&clicks](UiEventContext&) { ++clicks; });
    parent.AddChild(button);
    return button;
  }
  UiAutomation driver;
};

TEST_F(UiTouchSwitchTest, SwitchedOffRootTakesTapsOnlyInsideTheExemptLayer) {
  UiRoot& root = UiRoot::Instance();
  int windowClicks = 0;
  int layerClicks = 0;
  auto window = AddButton(root, 0.0f, windowClicks);
  auto layer = std::make_shared<UiComponent>();
  layer->SetSize(750.0f, 400.0f);
  layer->SetXY(0.0f, 0.0f);
  root.AddChild(layer);
  // On the root this button covers x 400 to 600 and the window's covers 0 to 200, so a tap meant
  // for one cannot land on the other.
  auto close = AddButton(*layer, 400.0f, layerClicks);

  root.SetTouchable(false);
  driver.Click(*window);
  driver.Click(*close);
  EXPECT_EQ(windowClicks, 0);
  EXPECT_EQ(layerClicks, 0) << "no layer is exempt yet";

  root.SetSwitchExempt(layer);
  driver.Click(*window);
  driver.Click(*close);
  EXPECT_EQ(windowClicks, 0) << "the switch still holds everything else";
  EXPECT_EQ(layerClicks, 1);

  layer->RemoveFromParent();
  driver.Click(*close);
  EXPECT_EQ(layerClicks, 1) << "a layer taken off the root answers no more";
  // The root is a shared instance, so the exemption and the switch are put back. The click that
  // follows shows that only the switch had kept the window's button silent.
  root.SetSwitchExempt(nullptr);
  root.SetTouchable(true);
  driver.Click(*window);
  EXPECT_EQ(windowClicks, 1);
}

}  // namespace
}  // namespace siege::test
