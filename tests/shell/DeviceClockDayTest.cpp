#include "support/GameTest.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/WebRequest.h"
#include "src/analytics/TimeHelper.h"
#include "src/battle/BattleAutoplay.h"
#include "src/player/DataSaveHelper.h"
#include "src/player/NetworkPlayerClock.h"
#include "src/player/PlayerDataServices.h"
#include "src/settings/AnalyticsSettings.h"
#include "src/shell/AutoplayLauncher.h"
#include "tests/support/TestContext.h"

#include <chrono>
#include <string>

namespace siege::test {
namespace {

// The shipped game on a machine where no web time can be had: the day follows the device clock.
class DeviceClockDayTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    TimeHelper::SetDeviceClockDayAllowed(true);
  }
  void TearDown() override {
    engine::WebRequest::SetTransport(nullptr);
    GameTest::TearDown();
  }

  // Today as the daily rules count it: the device's date in the game's time zone.
  static int DeviceDay() {
    auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) +
                   std::chrono::seconds(TimeHelper::UseTimeZone);
    std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(seconds));
    return static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
           static_cast<int>(static_cast<unsigned>(date.day()));
  }

  static void Restart() {
    siege::test::FreshContext();
    engine::Time::Reset();
    TimeHelper::SetDeviceClockDayAllowed(true);
    AutoplayLauncher::StartGame();
  }
};

TEST_F(DeviceClockDayTest, WithoutNetworkTheDayRollsOnTheDeviceClockButNeverBack) {
  // Time sources that never answer: every request fails at once, as without a network.
  AnalyticsSettings settings = AnalyticsSettings::Current();
  settings.WebTimeSite = "http://time.test/ts.php";
  settings.WebTimeSiteBackup = "http://time.test/getServerTime.json";
  AnalyticsSettings::Override(settings);
  engine::WebRequest::SetTransport([](engine::WebRequest& request) { request.Complete(0, "", "no network"); });
  engine::LogCapture log;
  AutoplayLauncher::StartGame();
  PlayerDataServices& data = engine::Service<PlayerDataServices>();
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return data.LastPlayGameDay.Value() != 0; }, 10.0));
  EXPECT_FALSE(TimeHelper::IsGetWebTime());
  EXPECT_TRUE(TimeHelper::IsDayFromDeviceClock());
  EXPECT_EQ(data.LastPlayGameDay.Value(), DeviceDay());
  EXPECT_EQ(data.IsNewDay.Value(), 1);
  EXPECT_TRUE(log.Contains("the day follows the device clock"));

  // A later day was seen before (the clock has since been set back): no new day, and the
  // remembered day survives the restart.
  const int later = DeviceDay() + 1;  // yyyymmdd order is all the check uses
  data.LastPlayGameDay.SetValue(later);
  data.IsNewDay.SetValue(0);
  data.ADTaskComplete(true);
  ASSERT_TRUE(DataSaveHelper::SaveData());
  Restart();
  PlayerDataServices& again = engine::Service<PlayerDataServices>();
  BattleAutoplay::RunUntil([] { return false; }, 5.0);
  EXPECT_TRUE(NetworkPlayerClock().IsGetWebTime()) << "the device clock is trusted again";
  EXPECT_EQ(again.LastPlayGameDay.Value(), later);
  EXPECT_EQ(again.IsNewDay.Value(), 0);
  EXPECT_EQ(again.ADTaskSaveData.Value().CurRate, 1) << "no day roll-over reset the task";
}

TEST_F(DeviceClockDayTest, ShippedSettingsNameNoDeadTimeHostAndStillKnowTheDay) {
  engine::WebRequest::SetTransport([](engine::WebRequest& request) {
    if (request.Url().find("RK_Operate_Data") == std::string::npos) ADD_FAILURE() << "asked " << request.Url();
    request.Complete(0, "", "no network");
  });
  AutoplayLauncher::StartGame();
  ASSERT_TRUE(
      BattleAutoplay::RunUntil([] { return engine::Service<PlayerDataServices>().LastPlayGameDay.Value() != 0; }, 5.0));
  EXPECT_EQ(engine::Service<PlayerDataServices>().LastPlayGameDay.Value(), DeviceDay());
}

}  // namespace
}  // namespace siege::test
