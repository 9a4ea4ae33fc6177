/*
 * Checks the UI toolkit that windows are built from: geometry of nodes, touch routing,
 * controllers, transitions, package loading, pooling, virtual lists and text layout. The fixture
 * loads the Kit package from the test data, so many expected names, positions and durations come
 * from that package and have to change together with it. Nodes that need touches are added to the
 * shared root, and the driver then injects touches or runs frames to move time on.
 */
#include "engine/core/DataError.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiObjectPool.h"
#include "engine/ui/UiPackage.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiText.h"
#include "support/GameTest.h"

#include <filesystem>
#include <fstream>

namespace siege::test {
namespace {

using namespace engine;

class UiToolkitTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    Input::Reset();
    Screen::SetSize(Screen::DesignWidth, Screen::DesignHeight);
    // The directory comes first because AddPackage reads the package's JSON file from it.
    UiPackage::SetDirectory(std::string(SIEGELINE_TEST_DATA_DIR) + "/ui");
    UiPackage::AddPackage("Kit");
  }
  void TearDown() override {
    Input::Reset();
    GameTest::TearDown();
  }
  template <typename T = UiComponent>
  std::shared_ptr<T> Make(const std::string& item) {
    return std::dynamic_pointer_cast<T>(UiPackage::CreateObject("Kit", item));
  }
  UiAutomation driver;
};

TEST_F(UiToolkitTest, RootIsTheDesignWidthAndScalesTheWindowByWidth) {
  // The scale is the window width over 750, and the root's height is the window height over that
  // scale: 450 by 975 gives 0.6 and 975 / 0.6 = 1625, while 600 by 800 gives 0.8 and 1000.
  const std::vector<std::tuple<int, int, float, float>> cases = {
      {450, 975, 0.6f, 1625.0f}, {750, 1624, 1.0f, 1624.0f}, {1080, 2340, 1.44f, 1625.0f}, {600, 800, 0.8f, 1000.0f}};
  for (const auto& [w, h, scale, height] : cases) {
    Screen::SetSize(w, h);
    UiRoot::Instance().RefreshSize();
    EXPECT_FLOAT_EQ(UiRoot::Instance().ContentScale(), scale) << w << "x" << h;
    EXPECT_FLOAT_EQ(UiRoot::Instance().Width(), UiDesignWidth);
    EXPECT_NEAR(UiRoot::Instance().Height(), height, 0.01f) << w << "x" << h;
  }
}

TEST_F(UiToolkitTest, PivotScaleAndRotationTurnAroundThePivot) {
  struct Case {
    // A fraction of the node's size: 0.5, 0.5 on the 40 by 20 node is its local point (20, 10).
    glm::vec2 pivot;
    // When set, the node's position says where the pivot lies; otherwise it says where the
    // unscaled, unrotated top-left corner lies.
    bool anchor;
    glm::vec2 scale;
    float rotation;
    glm::vec2 local;
    glm::vec2 expected;
  };
  // The quarter turn is clockwise with y pointing down: the top-left corner is (-20, -10) from the
  // centre (120, 60), turns to (10, -20) and lands on (130, 40).
  const std::vector<Case> cases = {
      {{0, 0}, false, {1, 1}, 0, {0, 0}, {100, 50}},
      {{0.5f, 0.5f}, false, {2, 2}, 0, {0, 0}, {80, 40}},     // centre (120,60) stays, corner moves out
      {{0.5f, 0.5f}, false, {1, 1}, 90, {0, 0}, {130, 40}},   // top-left turns around the centre
      {{0.5f, 0.5f}, true, {1, 1}, 0, {20, 10}, {100, 50}},   // the position names the pivot
      {{1, 1}, false, {0.5f, 0.5f}, 0, {40, 20}, {140, 70}},  // bottom-right corner stays put
  };
  for (const Case& c : cases) {
    // Without a parent the global point depends on this node's own settings alone, so the expected
    // values can be worked out by hand.
    UiGraph node;
    node.SetXY(100, 50);
    node.SetSize(40, 20);
    node.SetPivot(c.pivot.x, c.pivot.y, c.anchor);
    node.SetScale(c.scale.x, c.scale.y);
    node.SetRotation(c.rotation);
    const glm::vec2 global = node.LocalToGlobal(c.local);
    EXPECT_NEAR(global.x, c.expected.x, 1e-3f) << c.rotation << " " << c.pivot.x;
    EXPECT_NEAR(global.y, c.expected.y, 1e-3f) << c.rotation << " " << c.pivot.x;
    const glm::vec2 back = node.GlobalToLocal(global);
    EXPECT_NEAR(back.x, c.local.x, 1e-3f);
  }
}

TEST_F(UiToolkitTest, TouchKeepsReachingTheNodeAfterTheFingerLeavesAndClicksOnlyOverIt) {
  auto button = Make<UiButton>("Btn_Plain");
  UiRoot::Instance().AddChild(button);
  button->SetXY(100, 100);
  int begins = 0, moves = 0, ends = 0, clicks = 0;
  button->onTouchBegin.Add([&](UiEventContext&) { ++begins; });
  button->onTouchMove.Add([&](UiEventContext&) { ++moves; });
  button->onTouchEnd.Add([&](UiEventContext&) { ++ends; });
  button->onClick.Add([&](UiEventContext& context) {
    EXPECT_EQ(context.sender, button.get());
    ++clicks;
  });

  // The touch stays with the node it began on, so all four move steps and the end reach the
  // button, but a click also needs the finger to lift over it.
  driver.Drag({200, 140}, {400, 600}, 4);  // leaves the button and lifts far away
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(moves, 4);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks, 0);

  ASSERT_TRUE(driver.Click(*button));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->Scale(), glm::vec2(1.0f)) << "the pressed dip is undone on release";

  UiRoot::Instance().SetTouchable(false);
  driver.Click(*button);
  EXPECT_EQ(begins, 2) << "the global switch blocks new touches";
  UiRoot::Instance().SetTouchable(true);

  driver.Press(UiAutomation::CentreOf(*button));
  UiRoot::Instance().SetTouchable(false);
  driver.Release(UiAutomation::CentreOf(*button));
  EXPECT_EQ(clicks, 1) << "a press that ends while touches are off does not click";
  // Three touches began and each one ended: the drag, the click and this last press. Switching
  // touches off stops new ones from starting, yet a touch already under way still gets its end.
  EXPECT_EQ(ends, 3);
}

TEST_F(UiToolkitTest, HiddenOrUntouchableNodesLetTouchesThroughToWhatLiesBelow) {
  auto below = std::make_shared<UiGraph>();
  below->DrawRect(300, 300, 0, UiColor(0), UiColor(1));
  auto above = Make<UiButton>("Btn_Plain");
  UiRoot::Instance().AddChild(below);
  UiRoot::Instance().AddChild(above);
  const glm::vec2 point = UiAutomation::CentreOf(*above);
  EXPECT_EQ(UiRoot::Instance().HitTest(point), above->GetChild("bg"));
  above->SetTouchable(false);
  EXPECT_EQ(UiRoot::Instance().HitTest(point), below.get());
  above->SetTouchable(true);
  // Touchable is switched back on first, so that being hidden is the one reason left for the touch
  // to pass through.
  above->SetVisible(false);
  EXPECT_EQ(UiRoot::Instance().HitTest(point), below.get());
}

TEST_F(UiToolkitTest, ControllerPagesApplyGearsAndEveryVisibilityGearMustAgree) {
  auto com = Make("Com_Gears");
  UiNode* both = com->GetChild("Both");
  UiNode* mover = com->GetChild("Mover");
  UiController* a = com->GetController("a");
  UiController* b = com->GetController("b");
  // Both has a condition on each controller: a must be on page 1, and b on page 1 or 2. Rows such
  // as 0,1 and 1,0 meet just one of them and so must hide it.
  const std::vector<std::tuple<int, int, bool>> visibility = {{0, 0, false}, {1, 0, false}, {0, 1, false},
                                                              {1, 1, true},  {1, 2, true},  {0, 2, false}};
  for (const auto& [pa, pb, shown] : visibility) {
    a->SetSelectedIndex(pa);
    b->SetSelectedIndex(pb);
    EXPECT_EQ(both->IsShown(), shown) << pa << "," << pb;
  }
  // These checks rely on the last row of the table, which left a on page 0 and b on page 2.
  // Changing b alone then moves the node to (5, 5).
  EXPECT_EQ(mover->XY(), glm::vec2(100, 50));
  EXPECT_TRUE(mover->Grayed());
  EXPECT_FLOAT_EQ(mover->Alpha(), 0.5f);
  b->SetSelectedIndex(0);
  EXPECT_EQ(mover->XY(), glm::vec2(5, 5));
  a->SetSelectedIndex(1);
  EXPECT_EQ(com->GetChild("Label")->Text(), "one");
  a->SetSelectedIndex(7);
  EXPECT_EQ(a->SelectedIndex(), 1) << "an index outside the pages is ignored";
}

TEST_F(UiToolkitTest, TransitionPlaysForwardBackwardLoopsAndTakesParameters) {
  auto com = Make("Com_Anim");
  UiTransition* move = com->GetTransition("Move");
  UiNode* box = com->GetChild("Box");
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->TotalDuration(), 2.0f);

  int done = 0;
  Time::timeScale = 0.0f;  // a paused game does not stop UI animation
  move->Play([&] { ++done; });
  // At 0.25 a frame the 2.0 long transition takes exactly 8 frames. Two frames reach 0.5, where X
  // is 50; played in reverse, the same point comes after six frames.
  driver.frameTime = 0.25f;
  driver.RunFrames(2);
  EXPECT_NEAR(box->X(), 50.0f, 1e-3f);
  driver.RunFrames(6);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(box->Alpha(), 0.0f);

  move->PlayReverse([&] { ++done; });
  driver.RunFrames(6);
  EXPECT_NEAR(box->X(), 50.0f, 1e-3f);
  EXPECT_FLOAT_EQ(box->Alpha(), 1.0f);
  driver.RunFrames(2);
  EXPECT_EQ(done, 2);
  EXPECT_FLOAT_EQ(box->X(), 0.0f);

  ASSERT_TRUE(move->SetValue("StartPos1", {40, 20}));
  EXPECT_FALSE(move->SetValue("NoSuchLabel", {1, 1}));
  // Plays three loops with one callback after the last. The new start value is applied at once,
  // before a frame has run. Since done is already 2 from the earlier plays, it still reads 2 after
  // 16 frames and becomes 3 after 24.
  move->Play(3, 0.0f, [&] { ++done; });
  EXPECT_EQ(box->XY(), glm::vec2(40, 20));
  driver.RunFrames(8 * 2);
  EXPECT_EQ(done, 2) << "two of three loops ran";
  driver.RunFrames(8);
  EXPECT_EQ(done, 3);
  EXPECT_FALSE(move->Playing());
}

TEST_F(UiToolkitTest, BadPackageFilesNameTheFieldThatIsWrong) {
  const std::string dir = dataDir + "/ui";
  std::filesystem::create_directories(dir);
  UiPackage::SetDirectory(dir);
  const std::string head = R"({"name": "Bad", "id": "bad00001", "items": [)";
  // Pairs a broken file with the path its error must name. An empty path means that the place is
  // not checked, as for text that is not JSON. Faults inside a component use the item's name, as
  // in items.C, while an unknown item type is reported by index, as in items[0].
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{", ""},
      {head + R"({"id": "a", "name": "C", "type": "component", "children": [{"type": "graph", "colour": "#FFF"}]}]})",
       "items.C.children[0].colour"},
      {head + R"({"id": "a", "name": "C", "type": "component", "children": [{"type": "graph", "fill": "#12"}]}]})",
       "items.C.children[0].fill"},
      {head + R"({"id": "a", "name": "C", "type": "component", "children": [{"type": "component", "src": "Nope"}]}]})",
       "items.C.children[0]"},
      {head + R"({"id": "a", "name": "C", "type": "component", "children": [{"type": "component", "src": "C"}]}]})",
       "items.C"},
      {head +
           R"({"id": "a", "name": "C", "type": "component", "transitions": [{"name": "t", "items": [{"target": "X", "property": "xy", "from": [0, 0]}]}]}]})",
       "items.C.transitions[0].items[0].target"},
      {head + R"({"id": "a", "name": "C", "type": "widget"}]})", "items[0].type"},
      {head + R"({"id": "a", "name": "C", "type": "component", "children": [{"type": "text", "shownAs": ["m"]}]}]})",
       "items.C.children[0].shownAs"},
      {head + R"({"id": "a", "name": "C", "type": "component", "children": [{"type": "text", "shownAs": {"m": 3}}]}]})",
       "items.C.children[0].shownAs.m"},
      {R"({"name": "Bad", "id": "short", "items": []})", "id"},
  };
  for (const auto& [json, field] : cases) {
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before AddPackage reads it.
    std::ofstream(dir + "/Bad.json", std::ios::trunc) << json;
    try {
      UiPackage::AddPackage("Bad");
      ADD_FAILURE() << "accepted: " << json;
    } catch (const DataError& error) {
      EXPECT_EQ(error.File(), dir + "/Bad.json");
      if (!field.empty()) {
        EXPECT_EQ(error.Field(), field) << error.what();
      }
    }
    // A failed load must leave nothing registered; each round also uses the name Bad again and
    // needs it to be free.
    EXPECT_FALSE(UiPackage::IsLoaded("Bad"));
  }
  EXPECT_THROW(UiPackage::AddPackage("Missing"), DataError);
}

TEST_F(UiToolkitTest, ItemsAreFoundByNameAndByIdAndExtensionsReplaceTheirClass) {
  class Widget : public UiComponent {
  public:
    void OnConstructed() override { inner = GetChild<UiButton>("Btn_Inner"); }
    UiButton* inner = nullptr;
  };
  // Registered by id but created by name below, so both forms must lead to the same item. The id
  // form joins the package id kit00001 and the item id i0007 without a separator.
  UiObjectFactory::SetPackageItemExtension("ui://kit00001i0007", [] { return std::make_shared<Widget>(); });
  auto byName = std::dynamic_pointer_cast<Widget>(UiPackage::CreateObjectFromURL("ui://Kit/Com_Nested"));
  ASSERT_NE(byName, nullptr);
  ASSERT_NE(byName->inner, nullptr) << "the extension sees its children when it is told it was built";
  EXPECT_EQ(byName->inner->Title(), "Go");
  EXPECT_EQ(byName->resourceURL, "ui://Kit/Com_Nested");
  EXPECT_NE(UiPackage::CreateObjectFromURL("ui://kit00001i0002"), nullptr);
  EXPECT_EQ(UiPackage::NormalizeURL("ui://kit00001i0001"), "ui://Kit/dot");
  LogCapture capture;
  EXPECT_EQ(UiPackage::CreateObjectFromURL("ui://Kit/Nothing"), nullptr);
  EXPECT_EQ(UiPackage::CreateObjectFromURL("ui://Kit/dot"), nullptr) << "an image is not a component";
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

TEST_F(UiToolkitTest, PoolHandsBackReturnedComponentsByUrlAndNeverTwice) {
  UiObjectPool pool;
  UiNodePtr first = pool.GetObject("ui://Kit/Btn_Plain");
  ASSERT_NE(first, nullptr);
  UiRoot::Instance().AddChild(first);
  pool.ReturnObject(first);
  // The second return of the same node must be ignored. Otherwise the pool would count 2 and hand
  // one node to two callers.
  pool.ReturnObject(first);
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(pool.Count("ui://kit00001i0002"), 1) << "both URL forms name one slot";
  EXPECT_EQ(pool.GetObject("ui://kit00001i0002"), first);
  EXPECT_NE(pool.GetObject("ui://Kit/Btn_Plain"), first);
}

TEST_F(UiToolkitTest, VirtualListMakesOnlyTheItemsInViewAndRefillsThemWhenScrolled) {
  auto com = Make("Com_List");
  auto* list = com->GetChild<UiList>("List_Items");
  ASSERT_NE(list, nullptr);
  list->itemRenderer = [](int index, UiNode& item) { item.SetText("row " + std::to_string(index)); };
  list->SetNumItems(100);
  EXPECT_LE(list->NumChildren(), 5) << "200 tall view, 50 per row";
  // A row is 40 high with a gap of 10, and no gap follows the last row: 100 * 50 - 10 = 4990. The
  // largest scroll position is therefore 4990 - 200 = 4790.
  EXPECT_FLOAT_EQ(list->ContentLength(), 100 * 50.0f - 10.0f);
  list->ScrollToView(42);
  ASSERT_NE(list->ItemAt(42), nullptr);
  EXPECT_EQ(list->ItemAt(42)->Text(), "row 42");
  EXPECT_EQ(list->ItemAt(0), nullptr);
  // Y is measured from the top of the view and not of the content, where row 42 would start at
  // 2100. The two checks want the whole row inside the view.
  const float y = list->ItemAt(42)->Y();
  EXPECT_GE(y, 0.0f);
  EXPECT_LE(y + 40.0f, list->Height() + 0.01f);
  list->SetScrollPosition(1e6f);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), list->ContentLength() - list->Height());
  EXPECT_NE(list->ItemAt(99), nullptr);
}

TEST_F(UiToolkitTest, RichTextTagsColourTheirSpansAndMalformedTagsStayText) {
  // Closing the inner tag ends the green span and d starts a span of its own. The value zz is no
  // colour, so that tag and its closing tag stay in the text as written, joined to e.
  const auto spans = UiTextLayout::ParseRich("a[color=#FF0000]b[color=#00FF00]c[/color]d[/color]e[color=zz]f[/color]");
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].Text, U"a");
  EXPECT_FALSE(spans[0].Color);
  EXPECT_EQ(spans[1].Text, U"b");
  EXPECT_EQ(*spans[1].Color, UiColor(1, 0, 0, 1));
  EXPECT_EQ(*spans[2].Color, UiColor(0, 1, 0, 1));
  EXPECT_EQ(spans[3].Text, U"d");
  EXPECT_EQ(spans[4].Text, U"e[color=zz]f[/color]");
  EXPECT_EQ(UiTextLayout::StripTags("[color=#FBBF24]120[/color] gold"), "120 gold");
  EXPECT_EQ(UiTextLayout::DecodeUtf8("\xE5\x85\xB3\xFF"), U"关\uFFFD");
}

TEST_F(UiToolkitTest, WrappingBreaksAtSpacesAndBetweenWideCharactersWithinTheWidth) {
  UiTextLayout::Options options;
  options.FontSize = 30.0f;
  options.MaxWidth = 200.0f;
  for (const std::string text : {"Capture every tower on the map to win", "占领地图上的每一座塔即可获得胜利"}) {
    const auto layout = UiTextLayout::Layout(text, options);
    EXPECT_GT(layout.LineWidths.size(), 1u) << text;
    for (float width : layout.LineWidths) EXPECT_LE(width, 200.0f) << text;
  }
  const auto words = UiTextLayout::Layout("Capture every tower on the map", options);
  // Where the line number goes up, the glyph before must be a space. The space at a break thus
  // stays in the glyph list, at the end of the upper line.
  for (size_t i = 1; i < words.Glyphs.size(); ++i) {
    if (words.Glyphs[i].Line > words.Glyphs[i - 1].Line) {
      EXPECT_EQ(words.Glyphs[i - 1].Codepoint, U' ') << "a line broke inside a word at " << i;
    }
  }
}

TEST_F(UiToolkitTest, ShrinkingTextFitsItsBoxWhileLongTextInAFixedBoxReportsTheOverflow) {
  UiText shrink;
  shrink.SetAutoSize(UiAutoSize::Shrink);
  // A single line cannot wrap, so a smaller font is the way left to fit 120 units. The second text
  // has the same box and font size but may not shrink, and must report that it does not fit.
  shrink.SetSingleLine(true);
  shrink.SetSize(120, 50);
  shrink.SetFontSize(40);
  shrink.SetText("Verstärken");
  EXPECT_TRUE(shrink.TextFits());
  EXPECT_LT(shrink.DrawnFontSize(), 40.0f);

  UiText fixed;
  fixed.SetAutoSize(UiAutoSize::None);
  fixed.SetSize(120, 50);
  fixed.SetFontSize(40);
  fixed.SetText("Verstärken und loslegen");
  EXPECT_FALSE(fixed.TextFits());
}

}  // namespace
}  // namespace siege::test
