/*
 * Finds the camera position from which a level's towers fill the part of the screen the HUD leaves
 * free, with angles and field of view given. Place turns the towers into points and picks a
 * distant start; Fit then projects them with Covered, compares the result with SafeArea and moves
 * the camera until the two agree. GroundReach uses the same projection to tell how many extra rows
 * of ground the view needs. Rectangles are left, top, right, bottom in pixels, with y growing
 * downwards.
 */
#include "src/battle/BattleFraming.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiTypes.h"
#include "src/battle/GameConfigService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace siege {
namespace {

// Bounds the search; if it does not settle, the last position goes on to the back-off loop.
constexpr int MaxSteps = 120;
// Each step moves only part of the way: perspective makes the spans change unevenly with distance.
constexpr float Damping = 0.6f;
// A share of the safe area's size, while CentreTolerance and CutTolerance are pixels.
constexpr float SpanTolerance = 1e-3f;
constexpr float CentreTolerance = 0.25f;
// Points closer than this to the eye are treated as off screen.
constexpr float NearestDepth = 0.5f;
constexpr int BackOffSteps = 200;
// Each step adds 0.5% to the mean depth, so 200 steps can take the camera to about 2.7 times its
// distance.
constexpr float BackOffShare = 0.005f;
constexpr float CutTolerance = 0.25f;

struct View {
  glm::vec3 Right;
  glm::vec3 Up;
  glm::vec3 Forward;
  float Focal;  // pixels per unit of x/depth and y/depth
};

View ViewOf(const glm::vec3& angles, float fieldOfView, const glm::vec2& screen) {
  const glm::quat q = engine::Transform::EulerToQuat(angles);
  View view;
  view.Right = q * glm::vec3(1, 0, 0);
  view.Up = q * glm::vec3(0, 1, 0);
  view.Forward = q * glm::vec3(0, 0, 1);
  // Half the screen height over the tangent of half the vertical angle: 1080 pixels at 90 degrees
  // give 540. The same factor serves x, as pixels are taken as square.
  view.Focal = 0.5f * screen.y / std::tan(glm::radians(fieldOfView) * 0.5f);
  return view;
}

// Divides by the number of items, so the list must not be empty; Fit checks this first.
float MeanDepth(const std::vector<BattleFraming::Item>& items, const glm::vec3& position, const View& view) {
  float sum = 0.0f;
  for (const auto& item : items) sum += glm::dot(item.World - position, view.Forward);
  return sum / static_cast<float>(items.size());
}

bool Inside(const glm::vec4& covered, const glm::vec4& safe) {
  return covered.x >= safe.x - CutTolerance && covered.y >= safe.y - CutTolerance &&
         covered.z <= safe.z + CutTolerance && covered.w <= safe.w + CutTolerance;
}

}  // namespace

glm::vec4 BattleFraming::SafeArea(const glm::vec2& screen) {
  // Gaps are in design units and scale with the width alone, on both axes.
  const float scale = screen.x / engine::UiDesignWidth;
  return {SideGap * scale, (HudBottom + TopGap) * scale, screen.x - SideGap * scale, screen.y - BottomGap * scale};
}

std::vector<BattleFraming::Item> BattleFraming::LevelItems(const LevelConfig& level, const glm::vec2& screen) {
  const GameContentValueConfig& values = *engine::Service<GameConfigService>().GameContentValueConfig;
  const float scale = screen.x / engine::UiDesignWidth;
  std::vector<Item> items;
  for (const BuildStartData& tower : level.BuildStartDatas) {
    // Whole floors only: with 10 per floor, a maximum of 35 gives 3. A floor size of zero or less
    // gives none instead of dividing by zero.
    const int floors = values.OneLevelNum > 0 ? tower.MaxNum / values.OneLevelNum : 0;
    const float topY = values.TowerBottomHeight + values.TowerFloorHeight * static_cast<float>(floors);
    // The eight corners of a box from the ground to above the top piece.
    for (float y : {0.0f, topY + TopPieceHeight}) {
      for (float dx : {-TowerHalfWidth, TowerHalfWidth}) {
        for (float dz : {-TowerHalfWidth, TowerHalfWidth}) items.push_back({tower.Pos + glm::vec3(dx, y, dz)});
      }
    }
    // The widget has the same pixel size at any distance, so it is one point with pixel margins,
    // not a box in the world.
    const float halfWidget = 0.5f * WidgetWidth * scale;
    items.push_back({tower.Pos + glm::vec3(0.0f, topY, 0.0f), halfWidget, halfWidget, WidgetHeight * scale, 0.0f});
  }
  return items;
}

std::optional<glm::vec3> BattleFraming::Place(const LevelConfig& level, const glm::vec3& angles, float fieldOfView,
                                              const glm::vec2& screen) {
  if (level.BuildStartDatas.empty()) return std::nullopt;
  std::vector<Item> items = LevelItems(level, screen);
  // Start above the towers' middle, far enough back to see them all.
  glm::vec3 low(std::numeric_limits<float>::max());
  // lowest() and not min(), which is the smallest positive float and would be wrong for negative
  // coordinates.
  glm::vec3 high(std::numeric_limits<float>::lowest());
  for (const Item& item : items) {
    low = glm::min(low, item.World);
    high = glm::max(high, item.World);
  }
  const View view = ViewOf(angles, fieldOfView, screen);
  // No item lies farther from the middle than half the diagonal, so all start well in front of the
  // eye: a diagonal of 20 gives a reach of 50 and depths of at least 40.
  const float reach = 2.0f * glm::length(high - low) + 10.0f;
  return Fit(items, 0.5f * (low + high) - view.Forward * reach, angles, fieldOfView, screen);
}

glm::ivec2 BattleFraming::GroundReach(const MapPlaneData& map, const glm::vec3& position, const glm::vec3& angles,
                                      float fieldOfView, const glm::vec2& screen, int limit) {
  const View view = ViewOf(angles, fieldOfView, screen);
  const glm::vec3 origin = map.MapPos + map.MapPosAmend;
  // Rows are judged at the map's middle column only.
  const float middle = origin.x + 0.5f * static_cast<float>(map.MapSize.x - 1);
  // The screen row of the ground's edge at z; past the eye's plane counts as beyond the screen.
  auto row = [&](float z, float beyond) {
    const glm::vec3 d = glm::vec3(middle, origin.y, z) - position;
    const float depth = glm::dot(d, view.Forward);
    if (depth < NearestDepth) return beyond;
    return 0.5f * screen.y - view.Focal * glm::dot(d, view.Up) / depth;
  };
  // Both directions start at the limit and keep it when no smaller count reaches the screen's
  // border.
  glm::ivec2 reach(limit);
  // Cells are centred on whole steps from the origin, so the edges lie half a cell outside: 10
  // rows from z = 0 span -0.5 to 9.5.
  const float first = origin.z - 0.5f;
  const float last = origin.z + static_cast<float>(map.MapSize.y) - 0.5f;
  for (int rows = 0; rows <= limit; ++rows) {
    if (row(first - static_cast<float>(rows), screen.y) >= screen.y) {
      reach.x = rows;
      break;
    }
  }
  for (int rows = 0; rows <= limit; ++rows) {
    if (row(last + static_cast<float>(rows), 0.0f) <= 0.0f) {
      reach.y = rows;
      break;
    }
  }
  return reach;
}

glm::vec4 BattleFraming::Covered(const std::vector<Item>& items, const glm::vec3& position, const glm::vec3& angles,
                                 float fieldOfView, const glm::vec2& screen) {
  const View view = ViewOf(angles, fieldOfView, screen);
  // Starts inside out, so the first item sets all four sides.
  glm::vec4 covered(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
  for (const Item& item : items) {
    const glm::vec3 d = item.World - position;
    const float depth = glm::dot(d, view.Forward);
    if (depth < NearestDepth) {
      // Behind or at the eye: it covers the whole screen and more.
      return {-screen.x, -screen.y, 2.0f * screen.x, 2.0f * screen.y};
    }
    const float x = 0.5f * screen.x + view.Focal * glm::dot(d, view.Right) / depth;
    const float y = 0.5f * screen.y - view.Focal * glm::dot(d, view.Up) / depth;
    covered.x = std::min(covered.x, x - item.Left);
    covered.y = std::min(covered.y, y - item.Up);
    covered.z = std::max(covered.z, x + item.Right);
    covered.w = std::max(covered.w, y + item.Down);
  }
  return covered;
}

std::optional<glm::vec3> BattleFraming::Fit(const std::vector<Item>& items, const glm::vec3& start,
                                            const glm::vec3& angles, float fieldOfView, const glm::vec2& screen) {
  if (items.empty()) return std::nullopt;
  const View view = ViewOf(angles, fieldOfView, screen);
  const glm::vec4 safe = SafeArea(screen);
  const glm::vec2 safeSize(safe.z - safe.x, safe.w - safe.y);
  const glm::vec2 safeCentre(0.5f * (safe.x + safe.z), 0.5f * (safe.y + safe.w));
  glm::vec3 position = start;
  for (int step = 0; step < MaxSteps; ++step) {
    const glm::vec4 covered = Covered(items, position, angles, fieldOfView, screen);
    // Kept positive, so the camera can still back away when the towers' mean lies behind the eye.
    const float depth = std::max(MeanDepth(items, position, view), NearestDepth);
    // The tighter direction decides; 1 means the towers just fill the safe area there.
    const float span = std::max((covered.z - covered.x) / safeSize.x, (covered.w - covered.y) / safeSize.y);
    const glm::vec2 off(0.5f * (covered.x + covered.z) - safeCentre.x, 0.5f * (covered.y + covered.w) - safeCentre.y);
    if (std::abs(span - 1.0f) < SpanTolerance && std::abs(off.x) < CentreTolerance &&
        std::abs(off.y) < CentreTolerance) {
      break;
    }
    // Converts pixels to world units at the mean depth: 54 pixels at depth 10 and focal 540 move
    // the camera 1 unit. Up is subtracted because screen y grows downwards.
    position += (view.Right * off.x - view.Up * off.y) * (depth / view.Focal);
    // Halving the span halves the depth; never step through the nearest point.
    const float ahead = std::clamp(depth * (1.0f - span) * Damping, -depth, 0.5f * depth);
    // At depth 20 a span of 0.5 moves 6 closer. A span of 3 would ask for 24 back and is held to
    // 20.
    position += view.Forward * ahead;
  }
  // Perspective may leave a sliver over an edge: step back until nothing is cut.
  for (int step = 0; step < BackOffSteps; ++step) {
    if (Inside(Covered(items, position, angles, fieldOfView, screen), safe)) break;
    // Proportional to depth, so near and distant views widen at the same rate. The position is
    // returned even if the steps run out.
    position -= view.Forward * (MeanDepth(items, position, view) * BackOffShare);
  }
  return position;
}

}  // namespace siege
