#include "engine/platform/Letterbox.h"

#include <gtest/gtest.h>

namespace siege::test {
namespace {

using engine::Letterbox;
using engine::ViewportRect;

struct FitCase {
  int width;
  int height;
  ViewportRect expected;
};

TEST(LetterboxTest, FitsThePortraitDesignCentredWithBars) {
  const FitCase cases[] = {
      {450, 975, {0, 0, 450, 975}},       // the design size itself
      {900, 1950, {0, 0, 900, 1950}},     // exact double
      {1920, 1080, {711, 0, 498, 1080}},  // landscape desktop: bars left and right
      {450, 1200, {0, 112, 450, 975}},    // taller than the design: bars top and bottom
      {451, 975, {0, 0, 450, 975}},       // one pixel too wide: the odd pixel stays on the right
      {1000, 975, {275, 0, 450, 975}},
      {300, 975, {0, 162, 300, 650}},
      {1, 1, {0, 0, 0, 0}},    // too small for a single row
      {0, 975, {0, 0, 0, 0}},  // minimised
      {450, 0, {0, 0, 0, 0}},
      {-5, 975, {0, 0, 0, 0}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(Letterbox::Fit(c.width, c.height, 450, 975), c.expected) << c.width << "x" << c.height;
  }
}

TEST(LetterboxTest, FittedAreaKeepsTheAspectWithinAPixel) {
  for (int width = 100; width <= 2000; width += 37) {
    for (int height = 100; height <= 2000; height += 41) {
      const ViewportRect rect = Letterbox::Fit(width, height, 450, 975);
      ASSERT_FALSE(rect.Empty());
      EXPECT_LE(rect.X + rect.Width, width);
      EXPECT_LE(rect.Y + rect.Height, height);
      EXPECT_TRUE(rect.Width == width || rect.Height == height) << width << "x" << height;
      EXPECT_NEAR(rect.Width * 975.0 / 450.0, rect.Height, 975.0 / 450.0) << width << "x" << height;
    }
  }
}

TEST(LetterboxTest, GlOriginCountsFromTheBottom) {
  const ViewportRect rect = Letterbox::Fit(450, 1201, 450, 975);
  EXPECT_EQ(rect.Y, 113);
  EXPECT_EQ(rect.GlY(1201), 1201 - 113 - 975);
}

TEST(LetterboxTest, WindowPointsMapIntoTheGameArea) {
  // A 960x1080 window on a display of double density: drawable 1920x2160.
  const ViewportRect rect = Letterbox::Fit(1920, 2160, 450, 975);
  ASSERT_EQ(rect, (ViewportRect{461, 0, 997, 2160}));
  const glm::vec2 window{960.0f, 1080.0f};
  const glm::vec2 drawable{1920.0f, 2160.0f};
  struct Case {
    glm::vec2 windowPoint;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{230.5f, 0.0f}, {0.0f, 0.0f}},         // top-left corner of the game area
      {{480.0f, 540.0f}, {499.0f, 1080.0f}},  // window centre
      {{0.0f, 10.0f}, {-461.0f, 20.0f}},      // over the left bar: outside the area
  };
  for (const Case& c : cases) {
    const glm::vec2 mapped = Letterbox::WindowToViewport(rect, window, drawable, c.windowPoint);
    EXPECT_FLOAT_EQ(mapped.x, c.expected.x);
    EXPECT_FLOAT_EQ(mapped.y, c.expected.y);
  }
}

}  // namespace
}  // namespace siege::test
