// The drawn advertisement of the simulated network: its countdown ring empties
// with the seconds, and its close button sits on the card within a thumb's
// reach and closes the advertisement.
#include "engine/services/AdNetworkOverlay.h"
#include "engine/ui/UiAutomation.h"
#include "src/ui/UiAdOverlay.h"
#include "ui/UiTestSupport.h"

#include <string>

namespace siege::test {
namespace {

// A finger is about 88 design units wide on a phone (44 pt at the design scale).
constexpr float ThumbSize = 88.0f;

class AdOverlayTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ui();  // the UI root the advertisement is drawn on
    overlay.SetView(&view);
    overlay.Open("reward", true, Length, 0.0, {nullptr, [this] { ++closes; }});
    driver.RunFrames(1);
  }
  void TearDown() override {
    overlay.SetView(nullptr);
    UiTest::TearDown();
  }
  static constexpr double Length = 5.0;
  UiAdOverlay view;
  engine::AdNetworkOverlay overlay;
  int closes = 0;
};

TEST_F(AdOverlayTest, RingEmptiesAsTheCountdownRunsAndShowsTheSecondsLeft) {
  ASSERT_NE(view.Panel(), nullptr);
  EXPECT_EQ(view.LitRingDots(), UiAdOverlay::RingDots) << "a full ring at the start";
  const std::string path =
      std::string(UiAdOverlay::PanelName) + "/" + UiAdOverlay::CardName + "/" + UiAdOverlay::SecondsTextName;
  int before = view.LitRingDots();
  for (double now : {1.2, 2.2, 3.2, 4.2}) {
    overlay.Advance(now, false);
    EXPECT_LT(view.LitRingDots(), before) << "at " << now << " s";
    EXPECT_GT(view.LitRingDots(), 0) << "at " << now << " s";
    EXPECT_EQ(engine::UiAutomation::ReadText(path), std::to_string(overlay.SecondsLeft())) << "at " << now << " s";
    before = view.LitRingDots();
  }
  overlay.Advance(Length, false);
  EXPECT_EQ(view.LitRingDots(), 0) << "an empty ring once the reward is earned";
  EXPECT_TRUE(overlay.Visible()) << "the viewer closes it";
}

TEST_F(AdOverlayTest, CloseButtonSitsOnTheCardAtThumbSizeAndClosesTheAdvertisement) {
  auto* button = dynamic_cast<engine::UiButton*>(engine::UiAutomation::Find(
      std::string(UiAdOverlay::PanelName) + "/" + UiAdOverlay::CardName + "/" + UiAdOverlay::CloseButtonName));
  ASSERT_NE(button, nullptr);
  EXPECT_GE(button->Width(), ThumbSize);
  EXPECT_GE(button->Height(), ThumbSize);
  const glm::vec2 topLeft = button->LocalToGlobal({0.0f, 0.0f});
  const glm::vec2 bottomRight = button->LocalToGlobal(button->Size());
  const engine::UiRoot& root = engine::UiRoot::Instance();
  EXPECT_GE(topLeft.x, 0.0f);
  EXPECT_GE(topLeft.y, 0.0f);
  EXPECT_LE(bottomRight.x, root.Width()) << "inside the screen";
  EXPECT_LE(bottomRight.y, root.Height());
  ASSERT_TRUE(driver.Click(*button));
  EXPECT_FALSE(overlay.Visible());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(view.Panel(), nullptr) << "the drawn advertisement goes with it";
}

}  // namespace
}  // namespace siege::test
