// Every window the game registers, laid out on a 450x975 phone and on a tall
// 1080x2340 one (where the windows' adaptive panels move): its close button
// stands clear of every text and every other button, and no two texts lie
// over each other (except the labels of one button, which it lays out itself).
#include "engine/ui/UiButton.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiText.h"
#include "src/ui/UiWindowCatalog.h"
#include "ui/UiTestSupport.h"

#include <string>
#include <vector>

namespace siege::test {
namespace {

constexpr const char* CloseButton = "Btn_Close";
// Rounded ends and outlines may touch: boxes that share less than this (design units) do not overlap.
constexpr float Slack = 4.0f;

struct Box {
  const engine::UiNode* node;
  glm::vec2 min;
  glm::vec2 max;
};

bool Shown(const engine::UiNode& node) {
  if (!node.VisibleInHierarchy()) return false;
  for (const engine::UiNode* at = &node; at != nullptr; at = at->Parent()) {
    if (at->Alpha() <= 0.0f) return false;
  }
  return true;
}

bool Inside(const engine::UiNode& node, const engine::UiNode& ancestor) {
  for (const engine::UiNode* at = &node; at != nullptr; at = at->Parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

bool Overlap(const Box& a, const Box& b) {
  return a.min.x + Slack < b.max.x && b.min.x + Slack < a.max.x && a.min.y + Slack < b.max.y &&
         b.min.y + Slack < a.max.y;
}

// The button a node belongs to, or null: a button lays out its own labels.
const engine::UiNode* ButtonOf(const engine::UiNode& node) {
  for (const engine::UiNode* at = &node; at != nullptr; at = at->Parent()) {
    if (dynamic_cast<const engine::UiButton*>(at)) return at;
  }
  return nullptr;
}

std::string PathOf(const engine::UiNode& node) {
  std::string path;
  for (const engine::UiNode* at = &node; at != nullptr && !at->name.empty(); at = at->Parent()) {
    path = "/" + at->name + path;
  }
  return path;
}

// Shown texts with something to read and shown buttons, in root space.
void Collect(const engine::UiComponent& node, std::vector<Box>& texts, std::vector<Box>& buttons) {
  for (const auto& child : node.Children()) {
    if (!Shown(*child)) continue;
    const Box box{child.get(), child->LocalToGlobal({0.0f, 0.0f}), child->LocalToGlobal(child->Size())};
    if (auto* text = dynamic_cast<const engine::UiText*>(child.get()); text && !text->PlainText().empty()) {
      // A text's own box may be wider than what it draws; only the drawn lines count.
      const glm::vec2 size = glm::min(text->TextSize(), text->Size());
      const glm::vec2 offset = (text->Size() - size) * 0.5f;
      texts.push_back({child.get(), text->LocalToGlobal(offset), text->LocalToGlobal(offset + size)});
    }
    if (dynamic_cast<const engine::UiButton*>(child.get())) buttons.push_back(box);
    if (auto* nested = dynamic_cast<const engine::UiComponent*>(child.get())) Collect(*nested, texts, buttons);
  }
}

class WindowLayoutTest : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(WindowLayoutTest, CloseButtonsAndTextsStandClearOfEachOther) {
  engine::Screen::SetSize(GetParam().x, GetParam().y);
  engine::UiRoot::Instance().RefreshSize();
  ui().ReadScreen();
  int closeButtons = 0;
  for (const UiWindowEntry& entry : UiWindowCatalog::Openable()) {
    for (const UiWindowVariant& variant : entry.Variants) {
      const std::string window = ToString(entry.Id) + (variant.Name.empty() ? "" : " (" + variant.Name + ")");
      SCOPED_TRACE(window);
      BaseUi* opened =
          ui().OpenWindow(entry.Id, entry.Layer, entry.Package, false, WindowAnimationType::None, variant.Values());
      ASSERT_NE(opened, nullptr);
      driver.RunFrames(1);
      if (variant.Fill) variant.Fill(*opened);
      driver.RunFrames(30);
      std::vector<Box> texts;
      std::vector<Box> buttons;
      Collect(*opened->ContentPane(), texts, buttons);
      for (const Box& button : buttons) {
        if (button.node->name != CloseButton) continue;
        ++closeButtons;
        for (const std::vector<Box>* others : {&texts, &buttons}) {
          for (const Box& other : *others) {
            if (Inside(*other.node, *button.node) || Inside(*button.node, *other.node)) continue;
            EXPECT_FALSE(Overlap(button, other)) << "the close button lies over " << PathOf(*other.node);
          }
        }
      }
      for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = a + 1; b < texts.size(); ++b) {
          const engine::UiNode* button = ButtonOf(*texts[a].node);
          if (button != nullptr && button == ButtonOf(*texts[b].node)) continue;
          EXPECT_FALSE(Overlap(texts[a], texts[b]))
              << PathOf(*texts[a].node) << " lies over " << PathOf(*texts[b].node);
        }
      }
      ui().CloseWindow(entry.Id);
      ASSERT_TRUE(driver.WaitUntil([&] { return !ui().IsWindowOpen(entry.Id); })) << "does not close";
    }
  }
  EXPECT_GT(closeButtons, 5) << "the dialogs' close buttons were looked at";
}

INSTANTIATE_TEST_SUITE_P(Phones, WindowLayoutTest, ::testing::Values(glm::ivec2(450, 975), glm::ivec2(1080, 2340)),
                         [](const auto& testCase) {
                           return std::to_string(testCase.param.x) + "x" + std::to_string(testCase.param.y);
                         });

}  // namespace
}  // namespace siege::test
