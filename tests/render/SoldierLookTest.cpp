#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattlePathData.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/RoleAI.h"
#include "src/battle/RoleServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "support/BattleWindowTest.h"
#include "support/GameTest.h"
#include "support/PngDecode.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace siege::test {
namespace {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  glm::vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
};

// What one soldier adds to the frame: the pixels it changes, cut to their bounding box.
struct Footprint {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<bool> mask;
  // The silhouette's edge (changed pixels near unchanged ones): as drawn, and the road there without it.
  std::vector<glm::vec3> edge;
  std::vector<glm::vec3> under;
  size_t changed = 0;
};

float Luminance(const glm::vec3& c) {
  auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The contrast ratio of two luminances, 1 (none) to 21 (black on white).
float ContrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

constexpr float Changed = 0.08f;

bool Differs(const Frame& a, const Frame& b, int x, int y) {
  if (x < 0 || y < 0 || x >= a.width || y >= a.height) return false;
  const glm::vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
  return std::max({d.r, d.g, d.b}) > Changed;
}

// `with` the soldier on its road, `without` the soldier, `ground` without the road either.
Footprint Difference(const Frame& with, const Frame& without, const Frame& ground) {
  int x0 = with.width, y0 = with.height, x1 = -1, y1 = -1;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      const glm::vec3 d = glm::abs(with.At(x, y) - without.At(x, y));
      if (std::max({d.r, d.g, d.b}) <= Changed) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  Footprint f;
  if (x1 < 0) return f;
  f.left = x0;
  f.top = y0;
  f.width = x1 - x0 + 1;
  f.height = y1 - y0 + 1;
  auto changedAt = [&](int x, int y) { return Differs(with, without, x, y); };
  auto inner = [&](int x, int y) {
    return changedAt(x, y) && changedAt(x - 1, y) && changedAt(x + 1, y) && changedAt(x, y - 1) && changedAt(x, y + 1);
  };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const bool changed = changedAt(x, y);
      f.mask.push_back(changed);
      if (!changed) continue;
      ++f.changed;
      // The band just inside the outermost ring: that ring is blended with the road by the multisampling.
      if (!inner(x, y) || (inner(x - 1, y) && inner(x + 1, y) && inner(x, y - 1) && inner(x, y + 1))) continue;
      // Only where the road, not the ground beside it, lies under the soldier.
      if (!Differs(without, ground, x, y)) continue;
      f.edge.push_back(with.At(x, y));
      f.under.push_back(without.At(x, y));
    }
  }
  return f;
}

// How much two silhouettes overlap when stood on the same feet (bottom middle): 1 is the same shape.
float Overlap(const Footprint& a, const Footprint& b) {
  const int width = std::max(a.width, b.width);
  const int height = std::max(a.height, b.height);
  auto inside = [](const Footprint& f, int x, int y, int boxWidth, int boxHeight) {
    const int fx = x - (boxWidth - f.width) / 2;
    const int fy = y - (boxHeight - f.height);
    if (fx < 0 || fy < 0 || fx >= f.width || fy >= f.height) return false;
    return static_cast<bool>(f.mask[static_cast<size_t>(fy) * static_cast<size_t>(f.width) + static_cast<size_t>(fx)]);
  };
  int both = 0, either = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool ia = inside(a, x, y, width, height);
      const bool ib = inside(b, x, y, width, height);
      both += ia && ib;
      either += ia || ib;
    }
  }
  return either > 0 ? static_cast<float>(both) / static_cast<float>(either) : 1.0f;
}

// The real game in a hidden 450x975 window, flown into level 10002, one soldier at a time on a road.
class SoldierLookTest : public BattleWindowTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    OpenBattle(10002);
    if (BattleMissing()) return;
    ASSERT_EQ(engine::Screen::Width(), 450);
    ASSERT_EQ(engine::Screen::Height(), 975);
  }
  // The frame as the window shows it (multisampled, resolved), read back from a screenshot.
  Frame Shot(const char* name) {
    engine::RenderSystem::Of(engine::World::Current()).Render();
    const std::string path = (std::filesystem::path(dataDir) / name).string();
    EXPECT_TRUE(platform->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Frame frame;
    frame.rgba = DecodePng(bytes.str(), frame.width, frame.height);
    return frame;
  }

  // One soldier of `kind` halfway along the road between the first two towers: all it draws, and
  // its figure alone (without the base it stands on) in `figure`.
  Footprint Measure(RoleType kind, const Frame& ground, Footprint& figure) {
    const auto& towers = engine::Service<BuildServices>().AllBuild();
    BuildAI* from = towers[0].second;
    BuildAI* to = towers[1].second;
    BattlePathMeg path;
    path.PathData = std::make_shared<BattlePathData>(from, to);
    path.Start = from;
    path.End = to;
    const auto* skins = engine::Service<BattleServices>().GetRoleSkinMeg(from->MyGroupType(), kind);
    RoleAI* soldier = engine::Service<RoleServices>().ShowRole(path, skins, kind, 1.0);
    EXPECT_NE(soldier, nullptr);
    if (!soldier) return {};
    soldier->GetTransform().SetPosition(0.5f * (from->Pos() + to->Pos()));
    const Frame with = Shot("with.png");
    engine::Object* base = nullptr;
    for (engine::Transform* child : soldier->GetTransform().Children()) {
      if (child->GetObject().name == "Shade") base = &child->GetObject();
    }
    EXPECT_NE(base, nullptr) << "the soldier stands on a base";
    if (base) base->SetActive(false);
    const Frame alone = Shot("figure.png");
    soldier->GetObject().SetActive(false);
    const Frame without = Shot("without.png");
    figure = Difference(alone, without, ground);
    return Difference(with, without, ground);
  }
};

TEST_F(SoldierLookTest, EachKindStandsTallAndApartFromItsRoadAndHasItsOwnShape) {
  const auto& towers = engine::Service<BuildServices>().AllBuild();
  ASSERT_GE(towers.size(), 2u);
  const Frame ground = Shot("ground.png");
  // The road the soldiers stand on, in the sending tower's colour.
  ASSERT_TRUE(engine::Service<BattlePathServices>().AddBattlePath(towers[0].second, towers[1].second));
  std::vector<std::pair<RoleType, Footprint>> kinds;
  for (RoleType kind : {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman}) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind));
    Footprint figure;
    Footprint f = Measure(kind, ground, figure);
    ASSERT_GT(f.changed, 0u) << "the soldier shows";
    ASSERT_FALSE(f.edge.empty()) << "the soldier stands on its road";
    EXPECT_GE(f.height, 20) << "pixels tall on a 450x975 screen";
    EXPECT_GE(platform->SceneSamples(), 2) << "the scene is multisampled";
    size_t apart = 0;
    for (size_t i = 0; i < f.edge.size(); ++i) {
      apart += ContrastRatio(Luminance(f.edge[i]), Luminance(f.under[i])) >= 3.0f ? 1 : 0;
    }
    // Where its outline crosses the road, the figure stands out from it as graphics must from
    // what lies next to them (a contrast ratio of 3) along a good part of that outline: thin
    // weapons and the multisampled blend stay below it, a figure of its road's colour without
    // rim or base scores about a tenth.
    const float share = static_cast<float>(apart) / static_cast<float>(f.edge.size());
    EXPECT_GE(share, 0.4f) << apart << " of " << f.edge.size() << " outline pixels on the road stand apart, "
                           << f.height << " tall";
    kinds.emplace_back(kind, std::move(figure));
  }
  for (size_t a = 0; a < kinds.size(); ++a) {
    for (size_t b = a + 1; b < kinds.size(); ++b) {
      EXPECT_LT(Overlap(kinds[a].second, kinds[b].second), 0.75f)
          << static_cast<int>(kinds[a].first) << " and " << static_cast<int>(kinds[b].first) << " look alike";
    }
  }
}

}  // namespace
}  // namespace siege::test
