/*
 * Checks the saved player state: first-run defaults, gold, daily counters, role levels,
 * advertisement tasks and sign-in. Tests move the hand-set clock and call UpdateDay themselves,
 * since the day only rolls over when that call sees a later date. Restart stands for a new run and
 * shows what was really saved. Data() must be called again after it, because the services are new.
 */
#include "engine/core/ServiceSet.h"
#include "src/analytics/TimeHelper.h"
#include "src/base/EventServices.h"
#include "src/player/ADDataServices.h"
#include "src/player/GoldServices.h"
#include "src/player/SkinServices.h"
#include "src/settings/BuildSettings.h"
#include "tests/player/PlayerTestSupport.h"

#include <limits>

namespace siege::test {
namespace {

class PlayerDataTest : public PlayerTest {};

TEST_F(PlayerDataTest, FirstRunGivesTheDefaultsAndMarksTheNewPlayerOnce) {
  // Loads the data without the rest of StartGame, so the values below come from loading alone.
  PlayerLifecycle::LoadPlayerData();
  PlayerDataServices& data = Data();
  EXPECT_EQ(data.Gold.Value(), 300);
  EXPECT_EQ(data.NowLevelId.Value(), 10001);
  EXPECT_EQ(data.MaxLevelId.Value(), 10001);
  EXPECT_TRUE(data.CheckNewPlayer());
  clock->Advance(86400);
  EXPECT_FALSE(data.CheckNewPlayer());
  EXPECT_FALSE(data.IsNewPlayer());  // read once by start-up already

  // Each slot begins with exactly one skin, which is owned, in use and not marked as new.
  for (SkinType slot : EquipSkinTypes) {
    int id = tuning->DefaultSkin.at(slot);
    const auto& records = data.RecordSkin.Value();
    ASSERT_EQ(records.count(slot), 1u) << EnumName(slot);
    ASSERT_EQ(records.at(slot).size(), 1u);
    EXPECT_EQ(records.at(slot)[0].ID, id);
    EXPECT_EQ(records.at(slot)[0].ADCount, LocalSkin::OwnedADCount);
    EXPECT_FALSE(records.at(slot)[0].IsNew);
    EXPECT_EQ(data.GetUseSkin(slot), id);
  }
  // The second migration run found nothing: the saved text is what one run wrote.
  std::string recorded = DataSaveHelper::Object().at("404").get<std::string>();
  data.VersionSkin();
  EXPECT_EQ(DataSaveHelper::Object().at("404").get<std::string>(), recorded);

  Restart();
  EXPECT_FALSE(Data().IsNewPlayer());
  EXPECT_EQ(Data().LastLoadDataGameVersion.Value(), BuildSettings::Current().Version);
}

// The balance is held at both ends instead of overflowing or going negative, and a payment that is
// too large is refused whole.
TEST_F(PlayerDataTest, GoldStaysBetweenZeroAndTheLargestBalance) {
  constexpr int Top = std::numeric_limits<int>::max();
  struct Case {
    int balance;
    int add;
    int use;
    int expected;
    bool used;
  };
  // Top - 10 plus Top would overflow an int and must stop at Top; 10 - 50 stops at 0. Using a
  // negative amount adds gold, so it meets the same upper limit. In the last case 20 + 5 pays
  // exactly 25.
  for (const Case& c : {Case{Top, 500, 0, Top, true}, Case{Top - 10, Top, 0, Top, true}, Case{10, -50, 0, 0, true},
                        Case{100, 0, -Top, Top, true}, Case{20, 0, 30, 20, false}, Case{20, 5, 25, 0, true}}) {
    Data().Gold.SetValue(c.balance);
    Data().AddGold(c.add);
    EXPECT_EQ(Data().UseGold(c.use), c.used) << c.balance << " + " << c.add << " - " << c.use;
    EXPECT_EQ(Data().Gold.Value(), c.expected) << c.balance << " + " << c.add << " - " << c.use;
  }
}

// Parts are compared as numbers, so 1.10 is later than 1.2. Versions with different numbers of
// parts are never called later, as 0.7 to 0.7.1 shows. The empty part in 1..2 still counts as a
// part, so it can be compared with 1.0.3.
TEST_F(PlayerDataTest, CheckVersionComparesNumbersOfEqualLength) {
  struct Case {
    const char* from;
    const char* to;
    bool later;
  };
  for (const Case& c :
       {Case{"0.7", "0.7.1", false}, Case{"0.7", "0.8", true}, Case{"1.2", "1.10", true}, Case{"1.10", "1.2", false},
        Case{"1.2.3", "1.2.3", false}, Case{"2.0", "1.9", false}, Case{"1..2", "1.0.3", true}, Case{"", "1", true}}) {
    EXPECT_EQ(PlayerDataServices::CheckVersion(c.from, c.to), c.later) << c.from << " -> " << c.to;
  }
}

TEST_F(PlayerDataTest, DayRollsOverAtAMonthsEndButNotWhenTheClockGoesBack) {
  StartGame();
  PlayerDataServices& data = Data();
  clock->SetTimeKnown(false);
  PlayerLifecycle::UpdateDay();
  EXPECT_EQ(data.LastPlayGameDay.Value(), 0);  // no trusted clock, no day check

  clock->SetTimeKnown(true);
  PlayerLifecycle::UpdateDay();
  // The day is stored as year, month and day digits in one number, so later days compare as
  // larger.
  EXPECT_EQ(data.LastPlayGameDay.Value(), 20240131);

  // Moves each daily value away from its fresh state, so the reset below is visible in all of
  // them.
  data.TodayGoldRewardCount.SetValue(1);
  data.UpgradesRole(RoleType::Infantry);
  data.AddSuperReward(2);
  data.ADTaskComplete(true);
  data.IsNewDay.SetValue(0);
  // The last second of the stored day, when nothing may be reset yet.
  clock->SetNow(ManualPlayerClock::SecondsOfDay(20240131) + 86399);
  PlayerLifecycle::UpdateDay();
  EXPECT_EQ(data.TodayGoldRewardCount.Value(), 1);

  clock->Advance(1);  // 2024-02-01 00:00:00
  PlayerLifecycle::UpdateDay();
  EXPECT_EQ(data.LastPlayGameDay.Value(), 20240201);
  EXPECT_EQ(data.TodayGoldRewardCount.Value(), 5);
  EXPECT_EQ(data.UpgradesCount.Value().at(RoleType::Infantry), 5);
  EXPECT_EQ(data.GetSuperReward(), 0);
  EXPECT_EQ(data.ADTaskSaveData.Value().CurRate, 0);
  EXPECT_EQ(data.IsNewDay.Value(), 1);
  EXPECT_TRUE(engine::Service<GoldServices>().IsShowAutoGold());

  data.TodayGoldRewardCount.SetValue(2);
  // An earlier date changes neither the stored day nor the counter; otherwise setting the clock
  // back and forth would refill the offers.
  clock->SetNow(ManualPlayerClock::SecondsOfDay(20240115));
  PlayerLifecycle::UpdateDay();
  EXPECT_EQ(data.LastPlayGameDay.Value(), 20240201);
  EXPECT_EQ(data.TodayGoldRewardCount.Value(), 2);
}

TEST_F(PlayerDataTest, AutomaticGoldWaitsForItsTimeAndThenForTheNextDay) {
  StartGame();
  GoldServices& gold = engine::Service<GoldServices>();
  gold.GetAutoGold();  // first run: the stored time is 0
  EXPECT_EQ(windows->GoldRewards, std::vector<int>{GoldServices::AutoGoldRewardType});
  EXPECT_TRUE(gold.IsFlyGold);
  // The next payment is due at the start of the following day, not 24 hours after this one.
  EXPECT_EQ(Data().AutoGold.Value().GetAutoGoldTime, ManualPlayerClock::SecondsOfDay(20240201));

  clock->SetNow(ManualPlayerClock::SecondsOfDay(20240131) + 100);  // clock set back within the day
  gold.GetAutoGold();
  EXPECT_EQ(windows->GoldRewards.size(), 1u);
  EXPECT_FALSE(gold.ShowAutoGold());
  // One second past the stored time is enough, and ShowAutoGold itself opens the second reward.
  clock->SetNow(ManualPlayerClock::SecondsOfDay(20240201) + 1);
  EXPECT_TRUE(gold.ShowAutoGold());
  EXPECT_EQ(windows->GoldRewards.size(), 2u);
}

TEST_F(PlayerDataTest, OfferCountsLastTheDayAcrossRestartsAndRefillNextDay) {
  StartGame();
  PlayerLifecycle::UpdateDay();
  // Three of the five daily offers are used, which leaves 2.
  for (int i = 0; i < 3; ++i) Data().UpgradesRole(RoleType::Infantry);
  Restart();
  EXPECT_EQ(Data().UpgradesCount.Value().at(RoleType::Infantry), 2);
  EXPECT_EQ(Data().UpgradesCount.Value().at(RoleType::Cavalry), 5);
  PlayerLifecycle::UpdateDay();  // same day
  EXPECT_EQ(Data().UpgradesCount.Value().at(RoleType::Infantry), 2);
  clock->Advance(86400);
  PlayerLifecycle::UpdateDay();
  EXPECT_EQ(Data().UpgradesCount.Value().at(RoleType::Infantry), 5);
  // Using all five closes the offer for this role alone; the Cavalry count is separate.
  for (int i = 0; i < 5; ++i) Data().UpgradesRole(RoleType::Pikeman);
  EXPECT_FALSE(Data().CanUpgradesRole(RoleType::Pikeman));
  EXPECT_TRUE(Data().CanUpgradesRole(RoleType::Cavalry));
}

TEST_F(PlayerDataTest, UpgradeOfferKindCyclesThroughTheThreeKinds) {
  StartGame();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Data().RefreshCurUpgradesType();
    seen.push_back(Data().CurUpGradesType.Value());
  }
  // Each refresh moves on by one and wraps after 2, so the fourth repeats the first.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(PlayerDataTest, LevelsCombineWithSkinBonusesAndNewRecordsStartAtTwo) {
  StartGame();
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Cavalry), 1);
  Data().AddRoleLevel(RoleType::Cavalry, 1);
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Cavalry), 2);
  // Levels add up: 1 + 1 = 2, then 2 + 3 = 5. The host receives the resulting level, not the
  // amount added.
  Data().AddRoleLevel(RoleType::Cavalry, 3);
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Cavalry), 5);
  EXPECT_EQ(host->Properties.at(RoleType::Cavalry), 5);
  Restart();
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Cavalry), 5);
  EXPECT_EQ(Data().GetRoleLevel(RoleType::Infantry), 1);
}

TEST_F(PlayerDataTest, AdvertisementTasksChainAndCountEvenWhenAllAreDone) {
  StartGame();
  PlayerDataServices& data = Data();
  auto rows = engine::Service<ConfigService>().GetAll<ADTaskConfig>();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(data.GetCurAdTaskMaxRate(), rows[0]->AdCount);
  // Stops one short of the goal, so that the failed report that follows can be seen not to count.
  for (int i = 0; i < rows[0]->AdCount - 1; ++i) data.ADTaskComplete(true);
  data.ADTaskComplete(false);
  EXPECT_FALSE(data.CanGetReward());
  data.ADTaskComplete(true);
  EXPECT_TRUE(data.CanGetReward());
  // One refresh for each counted advertisement; the report with false caused none.
  EXPECT_EQ(windows->AdTaskRefreshes, rows[0]->AdCount);
  data.ChangeAdTask();
  EXPECT_EQ(data.ADTaskSaveData.Value().CurRate, 0);
  EXPECT_EQ(data.GetCurAdTaskMultiple(), rows[1]->GoldMultiple);
  EXPECT_EQ(data.GetCurTaskGoldRewardNumber(), host->GetCurLevelGoldReward() * rows[1]->GoldMultiple);

  auto& progress = data.ADTaskSaveData.Mutable();
  // One past the last row stands for having finished all the tasks. Mutable changes the value in
  // place, so it is saved by hand, and RefreshAdTaskConfig then picks the task again from the new
  // index.
  progress.CurIndex = static_cast<int>(rows.size());
  data.ADTaskSaveData.Save();
  data.RefreshAdTaskConfig();
  data.ADTaskComplete(true);
  EXPECT_FALSE(data.CheckHaveADTask());
  // The advertisement is still counted, but with no task left there is no reward to collect.
  EXPECT_EQ(data.ADTaskSaveData.Value().CurRate, 1);
  EXPECT_FALSE(data.CanGetReward());

  data.ResetAdTaskData();
  Restart();
  EXPECT_EQ(Data().ADTaskSaveData.Value().CurIndex, 0);
  EXPECT_EQ(Data().ADTaskSaveData.Value().CurRate, 0);
}

TEST_F(PlayerDataTest, NewDayChoosesTheFirstTaskRowAgainAndRefreshesTheMenu) {
  StartGame();
  PlayerDataServices& data = Data();
  auto rows = engine::Service<ConfigService>().GetAll<ADTaskConfig>();
  ASSERT_GE(rows.size(), 3u);
  ASSERT_NE(rows[0]->AdCount, rows[2]->AdCount) << "the fixture tells the rows apart by their count";
  clock->SetTimeKnown(true);
  // Stores today as the last day played, so the later UpdateDay sees a real change of day.
  PlayerLifecycle::UpdateDay();
  // Two changes move from row 0 to row 2, whose count differs from that of row 0.
  data.ChangeAdTask();
  data.ChangeAdTask();
  ASSERT_EQ(data.GetCurAdTaskMaxRate(), rows[2]->AdCount);
  windows->MainMenuOpen = true;
  // Start-up and the changes above may have refreshed the menu already, so only the increase is
  // tested.
  const int refreshes = windows->AdTaskRefreshes;

  clock->Advance(TimeHelper::OneDayMax);
  PlayerLifecycle::UpdateDay();
  EXPECT_EQ(data.ADTaskSaveData.Value().CurIndex, 0);
  EXPECT_EQ(data.GetCurAdTaskMaxRate(), rows[0]->AdCount) << "the task of the new day, not yesterday's";
  EXPECT_EQ(data.GetCurAdTaskMultiple(), rows[0]->GoldMultiple);
  EXPECT_GT(windows->AdTaskRefreshes, refreshes) << "the open menu shows the new task";
}

TEST_F(PlayerDataTest, SuperRewardStopsAtTheDailyMaximumAndNeverGoesNegative) {
  StartGame();
  ADDataServices& rewards = engine::Service<ADDataServices>();
  // Starting from -1 shows that the call below really writes both values.
  int residue = -1;
  int max = -1;
  rewards.AddSuperReward(3);
  EXPECT_FALSE(rewards.CanShowSuperReward());
  // Takes the first number this seed yields, then seeds again. If the refused call drew a number,
  // the next one would differ.
  engine::Random::Seed(99);
  uint64_t expected = engine::Random::Generator()();
  engine::Random::Seed(99);
  EXPECT_FALSE(rewards.TryOpenSuperReward());
  EXPECT_EQ(engine::Random::Generator()(), expected);  // refused without drawing
  rewards.GetResidueSuperReward(residue, max);
  EXPECT_EQ(residue, 0);
  EXPECT_EQ(max, 3);
  // Five are now used against a maximum of three; the remainder stays at 0 instead of becoming -2.
  rewards.AddSuperReward(2);
  rewards.GetResidueSuperReward(residue, max);
  EXPECT_EQ(residue, 0);
  rewards.ResetSuperReward();
  EXPECT_TRUE(rewards.CanShowSuperReward());
  int offered = 0;
  // A rate of 30 in 100 gives about 600 offers, and the limits are 400 and 760. So many offers
  // also show that opening one does not use up the daily allowance; only AddSuperReward does here.
  for (int i = 0; i < 2000; ++i) offered += rewards.TryOpenSuperReward() ? 1 : 0;
  EXPECT_GT(offered, 2000 * 20 / 100);
  EXPECT_LT(offered, 2000 * 38 / 100);
}

TEST_F(PlayerDataTest, GoldSpendingBroadcastsAndTooLittleGoldChangesNothing) {
  StartGame();
  int refreshes = 0;
  EventServices::AddListener(CustomEventType::RefreshGold, EventCallBack<>([&] { ++refreshes; }));
  EXPECT_TRUE(Data().UseGold(0));
  EXPECT_FALSE(Data().UseGold(301));
  EXPECT_TRUE(Data().UseGold(300));
  EXPECT_EQ(Data().Gold.Value(), 0);
  // Spending 0 and spending 300 each broadcast once; the refused 301 did not.
  EXPECT_EQ(refreshes, 2);
  EXPECT_TRUE(Data().SetMaxLevelId(10002));
  // Setting the level already stored returns false.
  EXPECT_FALSE(Data().SetMaxLevelId(10002));
}

TEST_F(PlayerDataTest, LoginPaysItsRewardOnceEvenWhenTwoSignInsAnswer) {
  StartGame();
  int completed = 0;
  PlayerLifecycle::LoginToFB([&] { ++completed; });
  PlayerLifecycle::LoginToFB([&] { ++completed; });
  // The recording host holds its answers back, so both sign-ins are under way before either
  // succeeds.
  ASSERT_EQ(host->PendingLogins.size(), 2u);
  for (auto& answer : host->PendingLogins) answer(true);
  // The second success pays nothing and does not call its callback.
  EXPECT_EQ(Data().Gold.Value(), 300 + host->LoginReward);
  EXPECT_EQ(completed, 1);
  engine::LogCapture log;
  PlayerLifecycle::LoginToFB([&] { ++completed; });
  // Once signed in, a further attempt only logs that the player is already logged in, and its
  // callback is not run.
  EXPECT_TRUE(log.Contains("已经登录过了"));
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace siege::test
