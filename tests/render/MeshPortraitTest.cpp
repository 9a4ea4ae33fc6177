// A model drawn as a window's picture: only the faces towards the eye, painted
// far to near, shaded by the scene's light in the renderer's colours, standing
// in its box; the UI draws each as a flat triangle where the node puts it.
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshPortrait.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace engine {
namespace {

// A unit box standing on the ground, in one paint.
Mesh Box(Paint paint) {
  Mesh mesh("box");
  MeshBuilder b(mesh);
  b.SetPaint(paint).Color(glm::vec4(1.0f)).Box({0.0f, 0.5f, 0.0f}, glm::vec3(1.0f));
  return mesh;
}

float Brightness(const UiColor& c) { return c.r + c.g + c.b; }

TEST(MeshPortraitTest, OnlyTheFacesTowardTheEyeAreDrawn) {
  const Mesh box = Box(Paint::Main);
  struct View {
    glm::vec3 angles;
    size_t triangles;
  };
  // Straight ahead: the front; straight down: the top; from above and aside: front, side and top.
  for (const View& view : {View{{0, 0, 0}, 2}, View{{90, 0, 0}, 2}, View{{30, -30, 0}, 6}}) {
    const UiSprite sprite = MeshPortrait::Draw({{&box}}, view.angles, {100, 100});
    EXPECT_EQ(sprite.Shapes.size(), view.triangles) << "pitch " << view.angles.x << " turn " << view.angles.y;
    for (const UiSpriteShape& shape : sprite.Shapes) EXPECT_EQ(shape.Shape, UiShape::Triangle);
  }
}

TEST(MeshPortraitTest, TheNearerPartIsPaintedOverTheFartherOne) {
  const Mesh box = Box(Paint::Main);
  const glm::vec4 farColour(0, 1, 0, 1), nearColour(1, 0, 0, 1);
  // Listed near first: the order of the parts must not decide what covers what.
  const std::vector<MeshPortraitPart> parts = {
      {&box, glm::mat4(1.0f), nearColour, nearColour},
      {&box, glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, 0.0f, 4.0f)), farColour, farColour}};
  const UiSprite sprite = MeshPortrait::Draw(parts, {20, 0, 0}, {100, 100});
  ASSERT_FALSE(sprite.Shapes.empty());
  bool nearSeen = false;
  for (const UiSpriteShape& shape : sprite.Shapes) {
    const bool isNear = shape.Fill.r > 0.0f;
    EXPECT_FALSE(nearSeen && !isNear) << "a far face painted after a near one";
    nearSeen = nearSeen || isNear;
  }
  EXPECT_TRUE(nearSeen);
}

TEST(MeshPortraitTest, FacesTakeTheRenderersColoursAndFacesTowardTheLightAreBrighter) {
  const glm::vec4 main(1, 0, 0, 1), dark(0, 0, 1, 1);
  struct Case {
    Paint paint;
    glm::vec3 hue;  // the channels a face may show
  };
  for (const Case& c : {Case{Paint::Main, {1, 0, 0}}, Case{Paint::Dark, {0, 0, 1}}, Case{Paint::Fixed, {1, 1, 1}}}) {
    SCOPED_TRACE(static_cast<int>(c.paint));
    const Mesh box = Box(c.paint);
    const UiSprite sprite = MeshPortrait::Draw({{&box, glm::mat4(1.0f), main, dark}}, {30, -30, 0}, {100, 100});
    ASSERT_EQ(sprite.Shapes.size(), 6u);
    const UiSpriteShape* top = nullptr;
    for (const UiSpriteShape& shape : sprite.Shapes) {
      for (int channel = 0; channel < 3; ++channel) {
        if (c.hue[channel] == 0.0f) {
          EXPECT_EQ(shape.Fill[channel], 0.0f);
        }
      }
      EXPECT_GT(Brightness(shape.Fill), 0.0f);
      // The top face is the one highest in the picture.
      auto highest = [](const UiSpriteShape& s) { return std::min({s.Points[0].y, s.Points[1].y, s.Points[2].y}); };
      if (top == nullptr || highest(shape) < highest(*top) - 0.01f) top = &shape;
    }
    // The light falls from above: the top outshines every other face.
    for (const UiSpriteShape& shape : sprite.Shapes) {
      const bool topFace = Brightness(shape.Fill) == Brightness(top->Fill);
      if (!topFace) {
        EXPECT_LT(Brightness(shape.Fill), Brightness(top->Fill));
      }
    }
  }
}

TEST(MeshPortraitTest, ThePictureStandsCentredOnTheBoxBottomAndFillsItOneWay) {
  const Mesh box = Box(Paint::Main);
  // A tall tower and a wide wall: one fills the height, the other the width.
  for (const glm::vec3& scale : {glm::vec3(1, 3, 1), glm::vec3(4, 1, 1)}) {
    const glm::vec2 size(130, 170);
    const UiSprite sprite = MeshPortrait::Draw({{&box, glm::scale(glm::mat4(1.0f), scale)}}, {28, -30, 0}, size);
    EXPECT_EQ(sprite.Size, size);
    glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const UiSpriteShape& shape : sprite.Shapes) {
      for (const glm::vec2& p : shape.Points) {
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    }
    EXPECT_GE(low.x, -0.01f);
    EXPECT_GE(low.y, -0.01f);
    EXPECT_NEAR(high.y, size.y, 0.01f) << "stands on the bottom edge";
    EXPECT_NEAR(0.5f * (low.x + high.x), 0.5f * size.x, 0.01f) << "centred across";
    const bool fillsWidth = std::abs(high.x - low.x - size.x) < 0.01f;
    const bool fillsHeight = std::abs(high.y - low.y - size.y) < 0.01f;
    EXPECT_TRUE(fillsWidth || fillsHeight) << "scale " << scale.x << "x" << scale.y;
  }
}

TEST(MeshPortraitTest, ANodeDrawsEachTriangleFlatWhereItsMatrixPutsIt) {
  const Mesh box = Box(Paint::Main);
  const UiSprite sprite = MeshPortrait::Draw({{&box}}, {0, 0, 0}, {50, 50});
  UiDrawList list;
  glm::mat3 at(1.0f);
  at[2] = glm::vec3(10.0f, 20.0f, 1.0f);
  // Drawn at twice its size, moved by (10, 20), half transparent.
  sprite.Draw(list, at, {100, 100}, UiColor(1.0f), 0.5f, false, 1.0f);
  ASSERT_EQ(list.Commands().size(), sprite.Shapes.size());
  for (size_t i = 0; i < sprite.Shapes.size(); ++i) {
    const UiDrawCommand& command = list.Commands()[i];
    EXPECT_EQ(command.shape, UiShape::Triangle);
    for (size_t k = 0; k < 3; ++k) {
      const glm::vec2 expected = sprite.Shapes[i].Points[k] * 2.0f + glm::vec2(10.0f, 20.0f);
      EXPECT_NEAR(command.corners[k].x, expected.x, 1e-3f);
      EXPECT_NEAR(command.corners[k].y, expected.y, 1e-3f);
    }
    EXPECT_FLOAT_EQ(command.fill.a, 0.5f);
  }
}

}  // namespace
}  // namespace engine
