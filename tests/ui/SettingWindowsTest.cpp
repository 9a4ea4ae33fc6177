// The settings window, the help book and the rating prompt: switches kept in
// the save across a restart, the help book's page order and texts, the
// tutorial form of the book, and the rating prompt's confirm.
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRoot.h"
#include "src/audio/AudioServices.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/config/LanguageHelper.h"
#include "src/player/PlayerDataServices.h"
#include "src/player/PlayerLifecycle.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/PlayerWindows.h"
#include "src/ui/UiEvaluateController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiHandBookController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSettingController.h"
#include "tests/support/TestContext.h"
#include "ui/UiTestSupport.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace siege::test {
namespace {

// Records what the windows report; the arrival factors are made up so the pages show them.
class RecordingGuidePorts : public IGuidePorts {
public:
  // Keeps the reports in order, each with its guide and step codes, and answers false to each of
  // them.
  bool DoStepGuide(int guideType, const std::vector<int>& stepCodes) override {
    reports.emplace_back(guideType, stepCodes);
    return false;
  }
  void GamePause(bool isPause, const std::string& code) override { pauses.emplace_back(isPause, code); }
  // Two different factors, so a page that asked for the wrong tower kind would show the wrong
  // number: 1.5 for kind 2 and 2 for the others.
  float RoleInBuildAmend(int towerKind) const override { return towerKind == 2 ? 1.5f : 2.0f; }
  // Counts the requests and reports success, so no real page is opened.
  bool OpenRatingPage() override {
    ++ratings;
    return true;
  }
  std::vector<std::pair<int, std::vector<int>>> reports;
  std::vector<std::pair<bool, std::string>> pauses;
  int ratings = 0;
};

// Runs the settings inside the started game, because the switches have to pass through the real
// save and come back from it.
class SettingsTest : public GameTest {
protected:
  void Boot() { AutoplayLauncher::StartGame(); }
  // Saves, replaces the whole context, resets the clock and starts again. Services and windows
  // fetched before this call belong to the old context and must be fetched anew. A failed save
  // leaves only this helper, not the calling test.
  void Restart() {
    ASSERT_TRUE(PlayerLifecycle::Save("test"));
    siege::test::FreshContext();
    engine::Time::Reset();
    Boot();
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers check
  // the pointer instead. The 30 frames give the window time to settle before it is clicked.
  UiSettingController* OpenSettings() {
    EXPECT_TRUE(driver.WaitForWindow("Panel_Main"));
    EXPECT_TRUE(driver.Click("Panel_Main/Btn_Setting"));
    EXPECT_TRUE(driver.WaitForWindow("Panel_Setting"));
    driver.RunFrames(30);
    return engine::Service<UiServices>().GetWindow<UiSettingController>(UiEnum::Panel_Setting);
  }
  engine::UiAutomation driver;
};

TEST_F(SettingsTest, SwitchesAreKeptInTheSaveAcrossARestart) {
  Boot();
  UiSettingController* settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  AudioServices& audio = engine::Service<AudioServices>();
  // The starting state is a precondition: each click below flips a switch, so a different start
  // would turn the expected results round.
  ASSERT_FALSE(audio.IsBGMMute);
  ASSERT_FALSE(audio.IsMute);
  ASSERT_TRUE(engine::Service<PlayerDataServices>().IsShake.Value());
  // The button and the service speak in opposite senses: selected means the music is on, while the
  // service keeps a mute flag.
  EXPECT_TRUE(settings->Btn_Bgm->Selected()) << "music starts on";
  EXPECT_NE(engine::UiAutomation::ReadText("Panel_Setting/Text_Language").find("English"), std::string::npos);

  for (const char* toggle : {"Panel_Setting/Com_Bgm/Btn_Select", "Panel_Setting/Com_Sound/Btn_Select",
                             "Panel_Setting/Com_Shake/Btn_Select"}) {
    ASSERT_TRUE(driver.Click(toggle)) << toggle;
  }
  EXPECT_TRUE(audio.IsBGMMute);
  EXPECT_TRUE(audio.IsMute);
  EXPECT_FALSE(engine::Service<PlayerDataServices>().IsShake.Value());
  EXPECT_FALSE(settings->Btn_Sound->Selected());

  Restart();
  // Fetched again because the reference above belongs to the context before the restart.
  EXPECT_TRUE(engine::Service<AudioServices>().IsBGMMute) << "music stays off after a restart";
  EXPECT_TRUE(engine::Service<AudioServices>().IsMute) << "sounds stay off";
  EXPECT_FALSE(engine::Service<PlayerDataServices>().IsShake.Value()) << "vibration stays off";
  settings = OpenSettings();
  ASSERT_NE(settings, nullptr);
  // The services are right already; this checks that the reopened window draws its buttons from
  // them.
  for (engine::UiButton* toggle : {settings->Btn_Bgm, settings->Btn_Sound, settings->Btn_Shake}) {
    EXPECT_FALSE(toggle->Selected()) << toggle->name << " shows off";
  }
  // Turning music on again is kept too.
  ASSERT_TRUE(driver.Click("Panel_Setting/Com_Bgm/Btn_Select"));
  // The second restart shows that the save follows the switch in both directions and does not
  // merely hold on to "off".
  Restart();
  EXPECT_FALSE(engine::Service<AudioServices>().IsBGMMute);
}

TEST_F(SettingsTest, GuideButtonClosesTheSettingsAndOpensTheHelpBookAtItsFirstPage) {
  Boot();
  ASSERT_NE(OpenSettings(), nullptr);
  ASSERT_TRUE(driver.Click("Panel_Setting/Btn_Guide"));
  ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook"));
  auto* book = engine::Service<UiServices>().GetWindow<UiHandBookController>(UiEnum::Panel_HandBook);
  EXPECT_EQ(book->useIndex.x, 0);
  EXPECT_FALSE(book->isGuidance);
  // The settings may still be closing when the book appears, so their end is waited for.
  EXPECT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Setting); }));
}

// The area-weighted colour of a picture, scaled so its strongest channel is 1.
glm::vec3 Hue(const engine::UiSprite& sprite) {
  glm::vec3 sum(0.0f);
  for (const engine::UiSpriteShape& shape : sprite.Shapes) {
    // Two edges of the triangle from its first corner. Half the absolute cross product is the
    // area: edges (4, 0) and (0, 2) give 4, whichever way the corners run. The shape must have
    // three points, which the caller checks first.
    const glm::vec2 a = shape.Points[1] - shape.Points[0], b = shape.Points[2] - shape.Points[0];
    sum += glm::vec3(shape.Fill) * (0.5f * std::abs(a.x * b.y - a.y * b.x));
  }
  // Scaling removes brightness and keeps the proportions: (0.2, 0.4, 0.1) becomes (0.5, 1, 0.25).
  // An empty or black picture is returned unscaled, which avoids a division by zero.
  const float top = std::max({sum.r, sum.g, sum.b});
  return top > 0.0f ? sum / top : sum;
}

TEST_F(SettingsTest, HelpBookTowersAreTheBattlesTowersInTheirSidesColours) {
  Boot();
  ASSERT_TRUE(driver.WaitForWindow("Panel_Main"));
  // The capture page: the player's tower against an enemy's.
  engine::Service<UiServices>().OpenHandBook(1, false);
  ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook"));
  const BattleServices& battle = engine::Service<BattleServices>();
  struct Tower {
    const char* node;
    GroupType side;
    GroupType other;
  };
  // Each tower names its own side and the opposite one, so a book that swapped the two colours
  // fails on both.
  for (const Tower& tower : {Tower{"Panel_HandBook/Tower_1_0", GroupType::One, GroupType::Two},
                             Tower{"Panel_HandBook/Tower_1_1", GroupType::Two, GroupType::One}}) {
    SCOPED_TRACE(tower.node);
    auto* image = dynamic_cast<engine::UiImage*>(engine::UiAutomation::Find(tower.node));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->Sprite(), nullptr);
    const engine::UiSprite& picture = *image->Sprite();
    // Many lit faces of the battle's pieces, not a handful of drawn boxes.
    EXPECT_GT(picture.Shapes.size(), 40u);
    // Checked before the colour is measured, because Hue reads three corners of each shape.
    for (const engine::UiSpriteShape& shape : picture.Shapes) ASSERT_EQ(shape.Shape, engine::UiShape::Triangle);
    // A white tint multiplies to no change, so the colours measured below are the ones seen on
    // screen.
    EXPECT_EQ(image->Color(), engine::UiColor(1.0f)) << "no tint over the side's own colours";
    // The side's main colour is scaled in the same way as the picture's, so light and shade on the
    // faces matter less than the hue. The colour must not be black, as its strongest channel is
    // the divisor.
    auto distance = [&](GroupType side) {
      const glm::vec3 main(battle.GetGroupColor(side, 0));
      return glm::length(Hue(picture) - main / std::max({main.r, main.g, main.b}));
    };
    // Comparing two distances needs no fixed limit: the picture only has to be nearer to its own
    // side than to the other.
    EXPECT_LT(distance(tower.side), distance(tower.other));
  }
}

// The toasts on screen, newest last.
std::vector<std::string> ToastTexts() {
  std::vector<std::string> texts;
  for (const auto& child : engine::UiRoot::Instance().Children()) {
    // Toasts are recognised by having the toast text child. Other nodes on the root, and toasts
    // already hidden, are passed over.
    auto* toast = dynamic_cast<engine::UiComponent*>(child.get());
    if (toast == nullptr || !toast->Visible()) continue;
    if (engine::UiNode* text = toast->GetChild(UiServices::ToastText)) texts.push_back(text->Text());
  }
  return texts;
}

TEST_F(SettingsTest, RateUsSaysWhetherTheStorePageOpenedAndButtonsWithoutAServiceLookSwitchedOff) {
  Boot();
  struct Case {
    bool opens;
    int answer;
  };
  for (const Case& rating :
       {Case{true, UiSettingController::RateOpenedText}, Case{false, UiSettingController::RateFailedText}}) {
    std::vector<std::string> launched;
    // Replaces the launcher for this pass, so nothing is opened outside the test. It holds
    // references to this pass's variables, which is why the next pass sets a new one and the end
    // of the test removes it.
    engine::OpenUrl::SetLauncher([&](const std::vector<std::string>& arguments) {
      launched = arguments;
      return rating.opens;
    });
    UiSettingController* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(driver.Click("Panel_Setting/Btn_RateUs"));
    driver.RunFrames(2);
    EXPECT_FALSE(launched.empty()) << "the store page was asked for";
    const std::vector<std::string> toasts = ToastTexts();
    ASSERT_FALSE(toasts.empty()) << "the press is answered on screen";
    // The last entry is the newest toast, so an older one still on screen does not disturb the
    // comparison.
    EXPECT_EQ(toasts.back(), LanguageHelper::GetLanguage(rating.answer));
    for (engine::UiButton* off : {settings->Btn_Upload, settings->Btn_SyncData}) {
      EXPECT_LT(off->Alpha(), 0.6f) << off->name << " is faded";
      EXPECT_FALSE(off->Touchable()) << off->name << " takes no touch";
    }
    EXPECT_FLOAT_EQ(settings->Btn_RateUs->Alpha(), 1.0f);
    // Time for the toast to pass before the window is closed. The next pass goes through the menu
    // again and needs the settings gone.
    driver.RunFrames(90);
    ASSERT_TRUE(driver.Click("Panel_Setting/Btn_Close"));
    ASSERT_TRUE(driver.WaitUntil([] { return !engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Setting); }));
  }
  // Drops the last launcher, whose captured variables ended with the loop.
  engine::OpenUrl::SetLauncher({});
}

// Runs the book and the rating prompt without a started game. Both report through the recording
// ports set here, which therefore must be in place before a window opens.
class HandBookTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ports = std::make_shared<RecordingGuidePorts>();
    UiGuideController::SetPorts(ports);
    ui().AddPackage(UiPackageEnum::Public);
  }
  UiHandBookController* Book() { return ui().GetWindow<UiHandBookController>(UiEnum::Panel_HandBook); }
  std::shared_ptr<RecordingGuidePorts> ports;
};

// A starting page and the pages expected from there until the book closes.
struct PageRun {
  int start;
  std::vector<int> pages;
};

TEST_F(HandBookTest, OkTurnsThePagesInOrderAndClosesAfterTheLast) {
  // Page 3 appears only when the book is opened on it: from 0 the order goes from 2 straight to 4,
  // while a start at 3 shows it first and goes on with 4.
  for (const PageRun& run : {PageRun{0, {0, 1, 2, 4, 5, 6, 7}}, PageRun{3, {3, 4, 5, 6, 7}}, PageRun{7, {7}}}) {
    ui().OpenHandBook(run.start, false);
    ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook"));
    std::vector<int> seen;
    // The limit of ten is above the longest run of seven, so a book that never closes ends in a
    // failed comparison and not in an endless loop.
    while (ui().IsWindowOpen(UiEnum::Panel_HandBook) && seen.size() < 10) {
      UiHandBookController* book = Book();
      seen.push_back(book->useIndex.x);
      EXPECT_EQ(book->ShowType->SelectedIndex(), book->useIndex.x);
      ASSERT_TRUE(driver.Click("Panel_HandBook/Btn_OK"));
      driver.RunFrames(2);
    }
    EXPECT_EQ(seen, run.pages) << "opened at page " << run.start;
    EXPECT_TRUE(ports->reports.empty()) << "outside a tutorial nothing is reported";
    ASSERT_FALSE(ports->pauses.empty());
    // The last call must let the battle go under the book's own code, whatever page the run began
    // on.
    EXPECT_EQ(ports->pauses.back(), std::make_pair(false, std::string(UiHandBookController::PauseCode)));
  }
}

TEST_F(HandBookTest, PagesShowTheirTextsTheTowerFactorsAndTheHandOnTheFirstTwo) {
  struct Page {
    int page;
    int title;
    bool hand;
  };
  for (const Page& page : {Page{0, 100028, true}, Page{1, 100030, true}, Page{2, 100032, false}, Page{4, 100040, false},
                           Page{5, 100042, false}, Page{7, 100054, false}}) {
    ui().OpenHandBook(page.page, false);
    UiHandBookController* book = Book();
    EXPECT_EQ(book->Text_Title->Text(), LanguageHelper::GetLanguage(page.title)) << "page " << page.page;
    EXPECT_EQ(book->HandRuns(), page.hand) << "page " << page.page;
    EXPECT_EQ(book->ShowHandController->SelectedIndex(), page.hand ? 1 : 0);
    if (page.hand) {
      // The position is compared over ten frames, because a running flag alone would not show that
      // the hand really moves.
      const glm::vec2 start = book->HandImage->XY();
      driver.RunFrames(10);
      EXPECT_GT(glm::distance(book->HandImage->XY(), start), 20.0f) << "the hand moves on page " << page.page;
    }
    ui().CloseWindow(UiEnum::Panel_HandBook);
  }
  ui().OpenHandBook(2, false);
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_HandBook/Text_2_1"), LanguageHelper::GetLanguage(100015));
  // The description is built from three separate texts joined by line breaks, in this order.
  EXPECT_EQ(Book()->Text_Describe->Text(), LanguageHelper::GetLanguage(100037) + "\n" +
                                               LanguageHelper::GetLanguage(100038) + "\n" +
                                               LanguageHelper::GetLanguage(100039));
  // Turns the open book directly to a page, without stepping through the ones before it.
  Book()->ShowPage(4);
  // The 1.5 comes from the recording ports' answer for kind 2, so the page shows the asked factor
  // and not a fixed text.
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_HandBook/Text_4_0"), "+1.5") << "the defence tower's factor";
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_HandBook/Text_4_1"), "-1");
  Book()->ShowPage(5);
  // The factor 2.0 is written without a decimal part, and the sign is a minus on this page.
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_HandBook/Text_5_1"), "-2") << "the attack tower's factor";
}

TEST_F(HandBookTest, InATutorialOkWaitsASecondThenClosesAndReportsTheSteps) {
  ui().OpenHandBook(1, true);
  ASSERT_TRUE(driver.WaitForWindow("Panel_HandBook"));
  EXPECT_FALSE(engine::UiAutomation::IsShown("Panel_HandBook/Btn_OK"));
  // A click on the hidden button must fail, so the reader cannot skip the page early.
  EXPECT_FALSE(driver.Click("Panel_HandBook/Btn_OK"));
  driver.RunFrames(30);
  EXPECT_FALSE(engine::UiAutomation::IsShown("Panel_HandBook/Btn_OK")) << "still hidden after half a second";
  // At most one more second after the half already spent, so the button must appear in good time.
  ASSERT_TRUE(driver.WaitUntil([] { return engine::UiAutomation::IsShown("Panel_HandBook/Btn_OK"); }, 1.0f));
  ASSERT_TRUE(driver.Click("Panel_HandBook/Btn_OK"));
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_HandBook));
  // One press makes two reports, and their order counts: guide 1 with steps 3 and 6, then guide 4
  // with steps 4, 5 and 6.
  const std::vector<std::pair<int, std::vector<int>>> expected = {{1, {3, 6}}, {4, {4, 5, 6}}};
  EXPECT_EQ(ports->reports, expected);
}

TEST_F(HandBookTest, RatingPromptConfirmOpensTheRatingPageLocksTouchesForASecondAndReportsTheClose) {
  PlayerWindows windows;
  // The three text ids fill the title, the content and the button, in that order, as the reads
  // below confirm.
  windows.OpenEvaluate(110029, 110030, 110028);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Evaluate"));
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_Evaluate/TextTitle"), LanguageHelper::GetLanguage(110029));
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_Evaluate/TextContent"), LanguageHelper::GetLanguage(110030));
  EXPECT_EQ(engine::UiAutomation::ReadText("Panel_Evaluate/Btn_Goto"), LanguageHelper::GetLanguage(110028));
  EXPECT_FALSE(engine::UiAutomation::IsShown("Panel_Evaluate/Btn_Confirm")) << "the one-button form";

  ASSERT_TRUE(driver.Click("Panel_Evaluate/Btn_Goto"));
  EXPECT_EQ(ports->ratings, 1);
  // Checked with no frame run since the click, so the prompt closes inside the press itself.
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_Evaluate));
  const std::vector<std::pair<int, std::vector<int>>> expected = {{UiEvaluateController::GuideEvaluate, {1}}};
  EXPECT_EQ(ports->reports, expected);
  EXPECT_FALSE(engine::UiRoot::Instance().Touchable()) << "the whole UI ignores touches";
  driver.RunFrames(30);
  EXPECT_FALSE(engine::UiRoot::Instance().Touchable());
  // The lock must be over before the prompt is opened again, or the tap below would be ignored
  // like any other touch.
  EXPECT_TRUE(driver.WaitUntil([] { return engine::UiRoot::Instance().Touchable(); }, 1.0f)) << "for one second";

  // A tap beside the card closes the prompt without asking for a rating.
  windows.OpenEvaluate(110029, 110030, 110028);
  ASSERT_TRUE(driver.WaitForWindow("Panel_Evaluate"));
  // Pressed by position because the spot beside the card is no named button. The rating count then
  // stays at the 1 from the first prompt.
  driver.Press({375.0f, 200.0f});
  driver.Release({375.0f, 200.0f});
  EXPECT_FALSE(ui().IsWindowOpen(UiEnum::Panel_Evaluate));
  EXPECT_EQ(ports->ratings, 1);
}

}  // namespace
}  // namespace siege::test
