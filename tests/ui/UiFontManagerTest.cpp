/*
 * Measures and draws one font at two sizes and with two outlines, then repeats the first requests
 * to show that switching leaves nothing behind.
 */
#include "engine/core/ServiceSet.h"
#include "engine/ui/UiFontManager.h"
#include "support/GameTest.h"

namespace siege::test {
namespace {

using engine::UiFontManager;

class UiFontManagerTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // Registered first, so that CanRender has a font to judge.
    fonts().RegisterFont(UiFontManager::DefaultFontName);
    if (!fonts().CanRender(UiFontManager::DefaultFontName)) GTEST_SKIP() << "no font file on this machine";
  }
  static UiFontManager& fonts() { return engine::Service<UiFontManager>(); }
  const std::string family = UiFontManager::DefaultFontName;
};

TEST_F(UiFontManagerTest, OneOpenFaceServesEverySizeAndOutline) {
  const float small = fonts().LineHeight(family, 16);
  const float large = fonts().LineHeight(family, 48);
  // 48 is three times 16; asking for 2.5 leaves room for rounding.
  EXPECT_GT(large, small * 2.5f);
  const float wideSmall = fonts().Advance(family, 16, U'W');
  const float wideLarge = fonts().Advance(family, 48, U'W');
  EXPECT_GT(wideLarge, wideSmall * 2.5f);

  const engine::UiGlyph plain = fonts().Glyph(family, 48, 0, U'B');
  const engine::UiGlyph ringed = fonts().Glyph(family, 48, 3, U'C');
  // Plain again after the ringed glyph: an outline left switched on would make both equally wide.
  const engine::UiGlyph plainAgain = fonts().Glyph(family, 48, 0, U'C');
  ASSERT_TRUE(plain.Drawable && ringed.Drawable && plainAgain.Drawable);
  EXPECT_GT(ringed.Width, plainAgain.Width) << "the outline ring widens the glyph";

  // Going back to a size or outline used before gives what it gave then.
  EXPECT_EQ(fonts().LineHeight(family, 16), small);
  EXPECT_EQ(fonts().LineHeight(family, 48), large);
  EXPECT_EQ(fonts().Advance(family, 16, U'W'), wideSmall);
  // Sizes 16 and 48 and outlines 0 and 3 must all share one face.
  EXPECT_EQ(fonts().OpenFaceCount(), 1u);
}

}  // namespace
}  // namespace siege::test
