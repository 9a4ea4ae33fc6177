/*
 * Checks that a started game has its parts joined up, by running it through AutoplayLauncher and
 * looking at what comes out the far side. The fixture replaces the web transport, so a request
 * either fails at once or waits in a shared list until the test answers it. One test compares the
 * bound ports and hooks with their do-nothing defaults, one releases the held time requests and
 * watches a menu button appear, and one lets the bot win a level and reads back the event logs.
 * Settings that start-up reads have to be overridden before StartGame.
 */
#include "support/GameTest.h"

#include "engine/core/ServiceSet.h"
#include "engine/platform/WebRequest.h"
#include "engine/services/ServiceEventLog.h"
#include "engine/ui/UiAutomation.h"
#include "src/ads/AdHooks.h"
#include "src/analytics/SendDataSaveTool.h"
#include "src/analytics/TimeHelper.h"
#include "src/analytics/TrackEvent.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BattleServices.h"
#include "src/battle/LevelServices.h"
#include "src/battle/PlayerBot.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"
#include "src/settings/AnalyticsSettings.h"
#include "src/shell/AutoplayLauncher.h"
#include "src/shell/GameController.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiGoldRewardController.h"
#include "src/ui/UiGuideController.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiPowerUpController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiSettingController.h"
#include "src/ui/UiSkinShopController.h"
#include "src/ui/UiVictorController.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace siege::test {
namespace {

using nlohmann::json;

// The shipped game as the executable starts it, with a network stand-in whose time sources
// answer only once `timeAnswers` is set.
class WiringTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    // The lambda captures the fixture, so it must not outlive it; TearDown removes it first.
    // Uploads to the collector fail immediately with status 0, while any other request stays
    // pending, as on a network that doesn't answer.
    engine::WebRequest::SetTransport([this](engine::WebRequest& request) {
      if (request.Url().find("RK_Operate_Data") != std::string::npos) {
        request.Complete(0, "", "no collector here");
      } else {
        held.push_back(request.shared_from_this());
      }
    });
  }
  void TearDown() override {
    // The transport goes before the list is emptied, so a late request can't be pushed into a
    // fixture that is being torn down.
    engine::WebRequest::SetTransport(nullptr);
    held.clear();
    GameTest::TearDown();
  }

  // Points both time sources at the stand-in, which then holds their requests.
  static void WithTimeSources() {
    // Works on a copy of the current settings, so the fields other than the two time addresses
    // keep their values. Neither address contains the collector's marker, so both fall into the
    // held branch.
    AnalyticsSettings settings = AnalyticsSettings::Current();
    settings.WebTimeSite = "http://time.test/ts.php";
    settings.WebTimeSiteBackup = "http://time.test/RK_Server_Time/getServerTime.json";
    AnalyticsSettings::Override(settings);
  }

  // Gives every held request the same body with status 200, whichever source it was meant for.
  // Requests that have already ended are skipped, and the emptied list can collect later ones.
  void AnswerTime(const std::string& body) {
    for (const auto& request : held) {
      if (!request->IsDone()) request->Complete(200, body);
    }
    held.clear();
  }

  // Reads a service's log as one JSON value per line, in the order written. A log that doesn't
  // exist gives an empty list, but a malformed line throws and fails the test.
  static std::vector<json> Lines(const std::string& service) {
    std::vector<json> out;
    std::ifstream in(engine::ServiceEventLog::PathOf(service));
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }

  // Shared ownership keeps an unanswered request alive until AnswerTime or TearDown lets it go.
  std::vector<std::shared_ptr<engine::WebRequest>> held;
};

// Compares the exact dynamic type, so a class derived from the default counts as bound even if it
// overrides nothing. This needs a polymorphic type; otherwise typeid would only see the static
// one.
template <typename Default, typename Bound>
bool IsA(const Bound& bound) {
  return typeid(bound) == typeid(Default);
}

// For ports that have no default object and report being unbound by throwing. Only
// std::logic_error counts; another exception escapes and fails the test.
bool Throws(const std::function<void()>& use) {
  try {
    use();
  } catch (const std::logic_error&) {
    return true;
  }
  return false;
}

TEST_F(WiringTest, AfterStartUpNoPortOrHookHoldsItsDefault) {
  AutoplayLauncher::StartGame();
  struct Slot {
    const char* name;
    bool isDefault;
  };
  AdHooks& ads = engine::Service<AdHooks>();
  // The flags are worked out while this list is built, so it has to come after StartGame.
  const std::vector<Slot> slots = {
      {"battle windows", IsA<IBattleWindow>(engine::Service<BattleHooks>().Window())},
      {"battle sound", IsA<ISoundPlayer>(engine::Service<BattleHooks>().Sound())},
      {"battle effects", IsA<IEffectPlayer>(engine::Service<BattleHooks>().Effects())},
      {"battle tracking", IsA<ITrackEvent>(engine::Service<BattleHooks>().Track())},
      {"battle player data", Throws([] { engine::Service<BattleHooks>().PlayerData(); })},
      {"battle skins", Throws([] { engine::Service<BattleHooks>().Skins(); })},
      {"battle guides", Throws([] { engine::Service<BattleHooks>().Guide(); })},
      {"battle ads", Throws([] { engine::Service<BattleHooks>().Ads(); })},
      {"battle game flow", Throws([] { engine::Service<BattleHooks>().Flow(); })},
      {"ad player data", Throws([&] { ads.PlayerData(); })},
      {"ad window manager", Throws([&] { ads.Ui(); })},
      {"ad audio", Throws([&] { ads.Audio(); })},
      {"ad tracking", IsA<SilentAdTracking>(ads.Tracking())},
      {"player host", Throws([] { PlayerBindings::Host(); })},
      {"player tuning", Throws([] { PlayerBindings::Tuning(); })},
      {"player windows", IsA<NullPlayerWindows>(PlayerBindings::Windows())},
      {"window manager", IsA<IUiGamePorts>(engine::Service<UiServices>().Ports())},
      {"main menu", IsA<IMainMenuPorts>(UiMainController::Ports())},
      {"battle HUD", IsA<IBattleHudPorts>(UiBattleController::Ports())},
      {"result windows", IsA<IBattleDialogPorts>(UiVictorController::Ports())},
      {"skin shop", IsA<ISkinShopPorts>(UiSkinShopController::Ports())},
      {"gold reward", IsA<IGoldRewardPorts>(UiGoldRewardController::Ports())},
      {"power-up", IsA<IPowerUpPorts>(UiPowerUpController::Ports())},
      {"guide overlay", IsA<IGuidePorts>(UiGuideController::Ports())},
      {"settings window", IsA<ISettingPorts>(UiSettingController::Ports())},
  };
  // Meant to keep their default on the desktop: none today. A port that must stay unbound
  // goes here with the reason, so that leaving one unbound is always a decision.
  const std::set<std::string> meantUnbound = {};
  // The check works both ways: a port listed in meantUnbound that gets bound fails too, which
  // keeps the list up to date.
  for (const Slot& slot : slots) {
    EXPECT_EQ(slot.isDefault, meantUnbound.count(slot.name) > 0) << slot.name << " still holds its default";
  }

  // Ports whose bound class may still inherit a do-nothing answer: each must reach the game.
  engine::Service<UiServices>().Ports().TrackEvent("WiringProbe");
  bool tracked = false;
  for (const json& line : Lines("analytics")) tracked = tracked || line.value("name", "") == "WiringProbe";
  EXPECT_TRUE(tracked) << "the windows' events reach the analytics service";
  EXPECT_EQ(UiMainController::Ports().IsWebTimeKnown(), PlayerBindings::Clock().IsGetWebTime())
      << "the menu asks the daily rules' clock";
}

TEST_F(WiringTest, TaskButtonShowsOnceTheNetworkTimeIsKnown) {
  WithTimeSources();
  AutoplayLauncher::StartGame();
  ASSERT_TRUE(engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main));
  // Without a task to offer, the button could be hidden for that reason and the next check would
  // prove nothing.
  ASSERT_TRUE(engine::Service<PlayerDataServices>().CheckHaveADTask());
  // A condition that is never true simply runs the game up to the time limit.
  BattleAutoplay::RunUntil([] { return false; }, 1.5);
  EXPECT_FALSE(engine::UiAutomation::IsShown("Panel_Main/Btn_AdTask")) << "no day is known yet";

  // Builds the reply from the device's own clock plus a fraction, so 1700000000 becomes
  // "1700000000.250" and network and device time agree.
  AnswerTime(std::to_string(TimeHelper::ClientNowSeconds()) + ".250");
  ASSERT_TRUE(BattleAutoplay::RunUntil([] { return TimeHelper::IsGetWebTime(); }, 5.0));
  // Knowing the time isn't enough: the menu gets further frames to show the button.
  BattleAutoplay::RunUntil([] { return false; }, 1.5);
  EXPECT_TRUE(engine::UiAutomation::IsShown("Panel_Main/Btn_AdTask"));
}

TEST_F(WiringTest, WonLevelWritesItsStartAndFinishEvents) {
  AutoplayLauncher::StartGame();
  engine::Service<GuideService>().SkipAllGuides();
  BattleServices& battle = engine::Service<BattleServices>();
  LevelServices& levels = engine::Service<LevelServices>();
  // Read before the battle, so the log is searched for the level played even if winning moves the
  // player on.
  const std::string level = std::to_string(engine::Service<PlayerDataServices>().NowLevelId.Value());
  engine::RequireService<GameController>().LoadBattle();
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Battle); }, 30));
  PlayerBot* bot = engine::RequireService<GameController>().GetObject().AddComponent<PlayerBot>();
  bot->Begin();
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return levels.Decided; }, BattleAutoplay::BattleTimeLimit));
  bot->End();
  // A lost battle is also decided, so victory is checked before it is reported as a win.
  ASSERT_TRUE(levels.Victory);
  levels.LevelComplete(true, 0);  // as closing the result window does
  ASSERT_TRUE(BattleAutoplay::RunUntil([&] { return battle.IsInScene(GameType::Main); }, 30));

  std::vector<std::string> calls;
  for (const json& line : Lines("analytics")) {
    if (line.value("level", "") == level) calls.push_back(line.value("call", ""));
  }
  // Compares the whole list, so a repeated, missing or swapped event fails.
  EXPECT_EQ(calls, (std::vector<std::string>{"level_start", "level_finish"}));
  bool attributed = false;
  // Searches the whole line's text, since only the level's digits need to appear somewhere in it.
  for (const json& line : Lines("attribution")) attributed = attributed || line.dump().find(level) != std::string::npos;
  EXPECT_TRUE(attributed) << "the attribution service hears of the finished level";

  // The analytics client queues the same events as custom records.
  SendDataSaveTool::Flush();
  std::vector<std::string> records;
  // Records may be spread over several files, so the expected order also relies on the order of
  // the ids.
  for (int id : SendDataSaveTool::FileIds()) {
    std::ifstream in(std::filesystem::path(SendDataSaveTool::FolderPath()) /
                     SendDataSaveTool::RecordFileName(std::to_string(id)));
    for (std::string line; std::getline(in, line);) {
      json record = json::parse(line);
      if (record.value("Value1", "") == level) records.push_back(record.value("EventName", ""));
    }
  }
  EXPECT_EQ(records, (std::vector<std::string>{TrackEvent::StartLevelEvent, TrackEvent::FinishLevelEvent}));
}

}  // namespace
}  // namespace siege::test
