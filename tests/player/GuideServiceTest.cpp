/*
 * Drives the guide service through starting, stepping, saving, chaining and refusing guides. Most
 * tests build small guides and install them with UseGuides, which also starts the game; the last
 * one walks the shipped guides. Progress is made by reporting step codes, and results are read
 * from the service, its broadcasts and the recording fakes.
 */
#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/player/GuideService.h"
#include "tests/player/PlayerTestSupport.h"

namespace siege::test {
namespace {

// Makes each step's index ten times its code, so a broadcast index of 60 can only come from code 6
// and cannot be mistaken for a position in the list.
GuideConfig Guide(std::vector<uint32_t> codes, std::map<int, uint32_t> saves = {}) {
  GuideConfig guide;
  for (uint32_t code : codes) {
    GuideStepMeg step;
    step.Code = code;
    step.MyGuideStepType = GuideStepType::UI;
    step.FunctionIndex = static_cast<int>(code) * 10;
    guide.Function.push_back(step);
  }
  guide.SaveStep = std::move(saves);
  return guide;
}

class GuideServiceTest : public PlayerTest {
protected:
  // Replaces the shipped guides before the guide service first looks at them.
  void UseGuides(std::map<GuideType, GuideConfig> chosen) {
    auto configs = std::make_shared<GuideConfigs>();
    configs->AllGuide = std::move(chosen);
    // The fixture's copy makes the choice survive Restart, which builds a new tuning object; the
    // next line changes the tuning already in use.
    this->guides = configs;
    tuning->Guides = configs;
    StartGame();
  }
  GuideService& Guides() { return engine::Service<GuideService>(); }
};

TEST_F(GuideServiceTest, AdvancesOneStepPerReportAndBroadcastsEachStep) {
  UseGuides({{GuideType::TwoGame, Guide({1, 6, 7})}});
  std::vector<int> masks;
  EventServices::AddListener(CustomEventType::DoGuide,
                             EventCallBack<GuideType, int>([&](GuideType, int index) { masks.push_back(index); }));
  ASSERT_TRUE(Guides().StartGuide(GuideType::TwoGame, false));
  EXPECT_TRUE(Guides().IsInGuide(GuideType::TwoGame, -1));
  EXPECT_TRUE(Guides().IsInGuide(GuideType::TwoGame, 1));
  EXPECT_FALSE(Guides().IsInGuide(GuideType::TwoGame, 6));
  // A report for a guide other than the running one is refused and moves nothing.
  EXPECT_FALSE(Guides().DoStepGuide(GuideType::Intensify, {6}));
  // One report may carry several codes, and it is enough that one of them is the next step's. Here
  // 6 matches and 3 is ignored; the same report fails afterwards because 7 is now due.
  EXPECT_TRUE(Guides().DoStepGuide(GuideType::TwoGame, {3, 6}));
  EXPECT_EQ(Guides().NowStepIndex(), 1);
  EXPECT_FALSE(Guides().DoStepGuide(GuideType::TwoGame, {3, 6}));
  // Starting broadcasts too: code 1 gives 10, then code 6 gives 60.
  EXPECT_EQ(masks, (std::vector<int>{10, 60}));
  // Reaching the last step ends the guide within the same call, so the running state is already
  // cleared below.
  EXPECT_TRUE(Guides().DoStepGuide(GuideType::TwoGame, {7}));
  EXPECT_FALSE(Guides().InGuide);
  EXPECT_EQ(Guides().MyGuideType, GuideType::Null);
  EXPECT_TRUE(Guides().IsGuideOver(GuideType::TwoGame));
}

TEST_F(GuideServiceTest, ResumesAtTheSavedStepAndNeverRepeatsAFinishedGuide) {
  UseGuides({{GuideType::Intensify, Guide({1, 2, 5, 6}, {{2, 5}})}});
  ASSERT_TRUE(Guides().StartGuide(GuideType::Intensify, false));
  Guides().DoStepGuide(GuideType::Intensify, {2});
  Guides().DoStepGuide(GuideType::Intensify, {5});
  Restart();
  ASSERT_TRUE(Guides().StartGuide(GuideType::Intensify, false));
  // Index 2 is the step with code 5, the last one reported before the restart, so only code 6
  // remains.
  EXPECT_EQ(Guides().NowStepIndex(), 2);
  EXPECT_TRUE(Guides().DoStepGuide(GuideType::Intensify, {6}));
  EXPECT_TRUE(Guides().IsGuideOver(GuideType::Intensify));

  Restart();
  EXPECT_TRUE(Guides().IsGuideOver(GuideType::Intensify));
  EXPECT_FALSE(Guides().StartGuide(GuideType::Intensify, true));
  EXPECT_FALSE(Guides().DoStepGuide(GuideType::Intensify, {2}));
  EXPECT_FALSE(Guides().HaveGuide);
}

TEST_F(GuideServiceTest, StartRestrictionsFollowTheLevelAndTheLastResult) {
  GuideConfig guide = Guide({0, 1});
  // The start conditions are read from the first step, so they are set there and not on the guide.
  guide.Function[0].HaveStartAstrict = true;
  guide.Function[0].LevelAstrict = 10006;
  guide.Function[0].UseVictory = true;
  guide.Function[0].IsVictory = true;
  UseGuides({{GuideType::Evaluate, guide}});
  struct Case {
    int level;
    bool victory;
    bool starts;
  };
  // The first two cases each miss one condition: the level is one too low, or the last battle was
  // lost. The case that starts comes last, because nothing here ends the guide once it runs.
  for (const Case& c : {Case{10005, true, false}, Case{10006, false, false}, Case{10006, true, true}}) {
    host->LevelId = c.level;
    host->LastVictory = c.victory;
    EXPECT_EQ(Guides().StartGuide(GuideType::Evaluate, false), c.starts) << c.level << " " << c.victory;
    EXPECT_EQ(Guides().InGuide, c.starts);
  }
}

TEST_F(GuideServiceTest, AChainedGuideStartsAndARefusedStartNeverLeavesTheFlagSet) {
  GuideConfig first = Guide({1, 2});
  first.NextGuide = GuideType::Intensify;
  GuideConfig chained = Guide({1, 2});
  GuideConfig blocked = Guide({1, 2});
  blocked.NeedGuide = GuideType::GetSkin;
  GuideConfig other = Guide({1, 2});
  other.NextGuide = GuideType::UnitMeg;
  UseGuides({{GuideType::TwoGame, first},
             {GuideType::Intensify, chained},
             {GuideType::Evaluate, other},
             {GuideType::UnitMeg, blocked},
             {GuideType::GetSkin, Guide({1, 2})}});
  ASSERT_TRUE(Guides().StartGuide(GuideType::TwoGame, false));
  // Code 2 is the last step, so this one call finishes TwoGame and starts the guide chained to it.
  Guides().DoStepGuide(GuideType::TwoGame, {2});
  EXPECT_EQ(Guides().MyGuideType, GuideType::Intensify);
  EXPECT_TRUE(Guides().InGuide);
  Guides().DoStepGuide(GuideType::Intensify, {2});

  // UnitMeg needs GetSkin, which is not done: the chain stops with nothing holding the menu.
  int runs = 0;
  // The task returns true on each run and counts its runs, which shows when the menu queue is free
  // to work.
  engine::Service<BackMainServices>().AddDo(
      BackMainPriorityType::Guide, [&] { return ++runs > 0; }, false, BackMainMeg::Unlimited, false, true);
  ASSERT_TRUE(Guides().StartGuide(GuideType::Evaluate, false));
  // Drops any runs made so far, so the count below covers only the end of the Evaluate guide.
  runs = 0;
  Guides().DoStepGuide(GuideType::Evaluate, {2});
  EXPECT_EQ(Guides().MyGuideType, GuideType::Null);
  EXPECT_FALSE(Guides().InGuide);
  EXPECT_FALSE(Guides().IsGuideRunning());
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Guides().StartGuide(GuideType::UnitMeg, false));
  EXPECT_FALSE(Guides().InGuide);
  // A guide without a precondition still starts, so the refusals before it left nothing blocked.
  EXPECT_TRUE(Guides().StartGuide(GuideType::GetSkin, false));
}

TEST_F(GuideServiceTest, EveryShippedGuideRunsToItsEndOnTheCodesTheGameReports) {
  StartGame();
  ASSERT_NE(tuning->Guides, nullptr);
  // The order matters: a guide that needs another must come after it, which the assertion on
  // NeedGuide checks.
  for (GuideType type : {GuideType::FirstGame, GuideType::TwoGame, GuideType::Intensify, GuideType::UnitMeg,
                         GuideType::GetSkin, GuideType::Evaluate}) {
    const GuideConfig* config = tuning->GetGuideMeg(type, false);
    ASSERT_NE(config, nullptr) << EnumName(type);
    // Sets the host to the level and battle result that the first step may ask for, so the start
    // is not refused.
    host->LevelId = config->Function[0].LevelAstrict;
    host->LastVictory = config->Function[0].IsVictory;
    if (config->NeedGuide != GuideType::Null) {
      ASSERT_TRUE(Guides().IsGuideOver(config->NeedGuide)) << EnumName(type);
    }
    ASSERT_TRUE(Guides().StartGuide(type, false)) << EnumName(type);
    // The guard ends the loop if a report is refused again and again. Testing for the end first
    // also keeps the index plus one inside the step list.
    for (int guard = 0; guard < config->MaxStep() && !Guides().IsGuideOver(type); ++guard) {
      uint32_t next = config->Function[static_cast<size_t>(Guides().NowStepIndex() + 1)].Code;
      EXPECT_TRUE(Guides().DoStepGuide(type, {next})) << EnumName(type) << " code " << next;
    }
    EXPECT_TRUE(Guides().IsGuideOver(type)) << EnumName(type);
    EXPECT_FALSE(Guides().InGuide) << EnumName(type);
  }
  EXPECT_FALSE(Guides().IsHaveGuide());
  // No restart happens in the loop, so one windows fake gathers the pages of all the guides in
  // order.
  EXPECT_EQ(windows->HelpPages, (std::vector<int>{0, 1, 7, 2, 4, 5}));
}

}  // namespace
}  // namespace siege::test
