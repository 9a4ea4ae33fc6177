/*
 * Shows one reward window in four forms, chosen by the state in the open call: gold for an
 * advertisement, the super reward of a level, automatic gold and the advertisement task. The state
 * decides the texts, the amount and the payment, so SetValues has to run before SetText and
 * OpenPanel. While the window is open, a one-second event rechecks whether an advertisement can be
 * shown. Payment follows the advertisement or the claiming button, while ClosePanel pays automatic
 * gold and reports the level. Game figures and payments go through the ports.
 */
#include "src/ui/UiGoldRewardController.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiMainController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {
constexpr int WatchText = 100006;
constexpr int AdGoldTitle = 100004;
constexpr int LeftTodayText = 100005;
constexpr int SuperTitle = 110033;
constexpr int SuperContent = 110032;
constexpr int AutoGoldTitle = 100101;
constexpr int ClaimText = 100071;
constexpr int TaskTitle = 100114;
constexpr int TaskProgressText = 100115;
constexpr int TaskNotReadyText = 100061;

std::string Lang(int id) { return LanguageHelper::GetLanguage(id); }

std::string ShortNumber(int64_t value) { return StringHelper::SetNumToKMB(std::to_string(value)); }

// A translated format with its two numbers; a broken translation shows its text unformatted.
std::string FormatTwo(const std::string& format, const std::string& first, const std::string& second) {
  try {
    // The format is known only at run time, so its errors show up as exceptions: "{0}/{1}" with
    // "3" and "5" gives "3/5", while one asking for {2} throws.
    return fmt::format(fmt::runtime(format), first, second);
  } catch (const fmt::format_error&) {
    return format;
  }
}

void Set(engine::UiNode* node, const std::string& text) {
  if (node != nullptr) node->SetText(text);
}
}  // namespace

void UiGoldRewardController::SetPorts(std::shared_ptr<IGoldRewardPorts> value) {
  engine::Service<GamePorts<IGoldRewardPorts>>().Slot() = std::move(value);
}

// Dereferences the slot unchecked, so SetPorts must have stored an object before the window is
// used.
IGoldRewardPorts& UiGoldRewardController::Ports() { return *engine::Service<GamePorts<IGoldRewardPorts>>().Slot(); }

UiGoldRewardController::UiGoldRewardController() = default;

UiGoldRewardController::~UiGoldRewardController() {
  // At shutdown the timer service may already be gone. If it is still there, it must not keep a
  // handler of a destroyed window.
  if (engine::HasService<TimerService>())
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiGoldRewardController::CheckHaveAD};
}

void UiGoldRewardController::SetValues(const UiValues& values) {
  // Defaults come first, so a reused window does not keep its last state. Position 0 holds the
  // state as an int and position 1 the victory as a bool; a value of another type is ignored.
  nowState = AdGoldState;
  isVictory = false;
  if (!values.empty()) {
    if (const int* state = std::get_if<int>(&values[0])) nowState = *state;
  }
  if (values.size() > 1) {
    if (const bool* victory = std::get_if<bool>(&values[1])) isVictory = *victory;
  }
}

void UiGoldRewardController::GetAllComponent() {
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_DesBg = Find<engine::UiText>("Text_DesBg");
  Text_RewardNum = Find<engine::UiText>("Text_RewardNum");
  Btn_AdGetReward = Find<engine::UiButton>("Btn_AdGetReward");
  if (Btn_AdGetReward != nullptr) {
    if (auto* mask = dynamic_cast<engine::UiComponent*>(Btn_AdGetReward->GetChild("Btn_AaMask"))) {
      ADMask = mask->GetController("HaveAD");
    }
  }
  Loader_Reward = Find<engine::UiLoader>("Loader_Reward");
  Com_Rate = Find<engine::UiComponent>("Com_Rate");
  RateState = ContentPane()->GetController("RateState");
  ShowBanner = ContentPane()->GetController("ShowBanner");
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  Btn_OK = Find<engine::UiButton>("Btn_OK");
  OkHint = Btn_OK == nullptr ? nullptr : Btn_OK->GetController("hint");
  auto* banner = Find<engine::UiComponent>("Banner");
  Tran_Victor = banner == nullptr ? nullptr : banner->GetTransition("t");
  if (Loader_Reward != nullptr) Loader_Reward->SetIcon(UiViewHelper::GetItemIcon());
}

void UiGoldRewardController::SetText() {
  IGoldRewardPorts& ports = Ports();
  // The state number is used directly as the page index, so the state constants and the order of
  // the pages have to agree.
  if (RateState != nullptr) RateState->SetSelectedIndex(nowState);
  Set(Btn_AdGetReward, Lang(WatchText));
  switch (nowState) {
    case AdGoldState: Set(Text_Title, Lang(AdGoldTitle)); break;
    case SuperRewardState:
      if (Com_Rate != nullptr) {
        Set(Com_Rate->GetChild("TextNember"), std::to_string(ports.GetADGoldValue(true)));
        Set(Com_Rate->GetChild("TextContent"), Lang(SuperContent));
      }
      Set(Text_Title, Lang(SuperTitle));
      break;
    case AutoGoldState:
      Set(Text_Title, Lang(AutoGoldTitle));
      Set(Btn_OK, Lang(ClaimText));
      break;
    case AdTaskState:
      Set(Text_Title, Lang(TaskTitle));
      // The button closes the window in either case; the text tells whether that also claims the
      // reward.
      Set(Btn_OK, ports.CanGetReward() ? Lang(ClaimText) : Lang(TaskNotReadyText));
      break;
    default: break;
  }
}

void UiGoldRewardController::OpenPanel() {
  BaseUi::OpenPanel();
  IGoldRewardPorts& ports = Ports();
  isSeeAD = false;
  if (ShowBanner != nullptr) ShowBanner->SetSelectedIndex(isVictory ? 1 : 0);
  // ClosePanel lifts this pause under the same state and victory flag and with the same code, so
  // the two conditions have to change together.
  if (nowState == SuperRewardState && isVictory) {
    ports.GamePause(true, PauseCode);
    if (Tran_Victor != nullptr) Tran_Victor->Play();
  }
  switch (nowState) {
    case AdGoldState:
    case SuperRewardState:
      // The level's gold times the advertisement's factor: 200 gold with a factor of 3 gives 600.
      // The amount is fixed here, so what is shown is also what OnAdGold later pays.
      adGold = ports.GetCurLevelGoldReward() * ports.GetADGoldValue(nowState == SuperRewardState);
      break;
    case AutoGoldState: adGold = ports.GetAutoGoldValue(); break;
    case AdTaskState: adGold = ports.GetCurTaskGoldRewardNumber(); break;
    default: adGold = 0; break;
  }
  Set(Text_RewardNum, ShortNumber(adGold));
  SetCounterText();
  // Checked at once, as the first tick of the timer may be up to a second away.
  CheckHaveAD();
  // Removing before adding keeps a single subscription when the window is opened again without a
  // close in between.
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiGoldRewardController::CheckHaveAD};
  engine::Service<TimerService>().OneSecondIncrease += {this, &UiGoldRewardController::CheckHaveAD};
}

void UiGoldRewardController::SetCounterText() {
  IGoldRewardPorts& ports = Ports();
  if (nowState == AdGoldState) {
    Set(Text_DesBg,
        fmt::format("{0}{1}/{2}", Lang(LeftTodayText), ports.TodayGoldRewardCount(), ports.TodayGoldRewardMaxCount()));
  } else if (nowState == SuperRewardState) {
    int residue = 0;
    int max = 0;
    ports.GetResidueSuperReward(residue, max);
    Set(Text_DesBg, fmt::format("{0}{1}/{2}", Lang(LeftTodayText), residue, max));
  } else if (nowState == AdTaskState) {
    const bool ready = ports.CanGetReward();
    std::string rate = std::to_string(ports.CurRate());
    // Coloured before it goes into the sentence, so that only the number stands out and the rest
    // takes the outer colour.
    if (!ready) rate = StringHelper::CColor(rate, std::string(StringHelper::PINK));
    const std::string text = FormatTwo(Lang(TaskProgressText), rate, std::to_string(ports.GetCurAdTaskMaxRate()));
    Set(Text_DesBg, StringHelper::CColor(text, std::string(StringHelper::OffWhite)));
    if (OkHint != nullptr) OkHint->SetSelectedIndex(ready ? 1 : 0);
  } else if (nowState == AutoGoldState) {
    // The button is shared with the task, which may have left it greyed.
    if (OkHint != nullptr) OkHint->SetSelectedIndex(1);
  }
}

std::string UiGoldRewardController::AdScene() const { return nowState == SuperRewardState ? SuperRewardAd : adName; }

// Runs on opening, on each one-second tick and after a watched gold advertisement, so the button
// follows both the supply of advertisements and today's count.
void UiGoldRewardController::CheckHaveAD() {
  IGoldRewardPorts& ports = Ports();
  // With today's advertisement gold used up there is nothing left to watch for.
  const bool left = nowState != AdGoldState || ports.TodayGoldRewardCount() > 0;
  const bool ready = left && ports.IsHaveAd(AdScene());
  if (ADMask != nullptr) ADMask->SetSelectedIndex(ready ? 1 : 0);
  if (Btn_AdGetReward != nullptr) Btn_AdGetReward->SetTouchable(ready);
}

void UiGoldRewardController::OnClickBtn_AdGetReward() {
  UiServices& ui = engine::Service<UiServices>();
  ui.PlayNormalBtnSound();
  IGoldRewardPorts& ports = Ports();
  // The other two states have no advertisement to play from this button.
  if (nowState != AdGoldState && nowState != SuperRewardState) return;
  if (nowState == AdGoldState && ports.TodayGoldRewardCount() <= 0) {
    ui.ShowToast(Lang(NoMoreTodayToast));
    return;
  }
  // Asked again on the click, because the answer behind the button's state can be up to a second
  // old.
  if (!ports.IsHaveAd(AdScene())) {
    ui.ShowToast(Lang(NoAdToast));
    return;
  }
  // The advertisement may end after the window is destroyed, so the callbacks hold it weakly and
  // do nothing if it is gone.
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  if (nowState == AdGoldState) {
    if (ports.CheckNewPlayer()) ui.Ports().TrackEvent("BuyCoin_NewPlayer");
    // Taken by value, since opening the window again during the advertisement would overwrite
    // adGold.
    const int gold = adGold;
    ports.ShowAd(adName, [self, gold](bool success) {
      if (auto window = std::dynamic_pointer_cast<UiGoldRewardController>(self.lock())) {
        window->OnAdGold(success, gold);
      }
    });
    return;
  }
  ui.Ports().TrackEvent("ClickSupperRewardAD");
  if (ports.CheckNewPlayer()) ui.Ports().TrackEvent("ClickSupperRewardAD_NewPlayer");
  ports.ShowAd(SuperRewardAd, [self](bool success) {
    if (auto window = std::dynamic_pointer_cast<UiGoldRewardController>(self.lock())) window->OnSuperReward(success);
  });
}

void UiGoldRewardController::OnAdGold(bool success, int gold) {
  if (!success) {
    engine::Log::Info(AdFailedLog);
    return;
  }
  IGoldRewardPorts& ports = Ports();
  // The count drops before the text and the button are refreshed: going from 1 to 0 shows 0 and
  // disables the button.
  ports.SetTodayGoldRewardCount(ports.TodayGoldRewardCount() - 1);
  EventServices::Broadcast(CustomEventType::RefreshGold);
  SetCounterText();
  CheckHaveAD();
  ports.TryFlyGold();
  // The promised gold is paid even when the window has been closed meanwhile.
  engine::Service<TimerService>().Decrease(GoldDelaySeconds, [gold] {
    Ports().AddGold(gold);
    EventServices::Broadcast(CustomEventType::RefreshGold);
  });
}

void UiGoldRewardController::OnSuperReward(bool success) {
  if (!success) {
    engine::Log::Info(AdFailedLog);
    return;
  }
  IGoldRewardPorts& ports = Ports();
  // Must be set before CloseWindow, because ClosePanel reads it to hand LevelComplete either
  // adGold or 0.
  isSeeAD = true;
  ports.AddSuperReward(1);
  SetCounterText();
  if (!isVictory) ports.AddGold(adGold);
  // Closing reports the level, which also takes the game back to the menu.
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_GoldReward);
}

// Serves Btn_Close and Btn_OK alike, so a finished task is claimed by either of them.
void UiGoldRewardController::OnClickClose() {
  UiServices& ui = engine::Service<UiServices>();
  ui.PlayNormalBtnSound();
  IGoldRewardPorts& ports = Ports();
  if (nowState == AdTaskState && ports.CanGetReward()) {
    // Paid before ChangeAdTask, since the amount is that of the current task and would afterwards
    // belong to the next one.
    ports.AddGold(ports.GetCurTaskGoldRewardNumber());
    ports.ChangeAdTask();
    ports.TryFlyGold();
    // The main window shows the task too, and is refreshed only if it is open and its controller
    // is registered.
    if (ui.IsWindowOpen(UiEnum::Panel_Main) && engine::FindService<UiMainController>() != nullptr) {
      engine::FindService<UiMainController>()->RefreshAdTask();
    }
  }
  ui.CloseWindow(UiEnum::Panel_GoldReward);
  // After a won level the battle window goes as well; it is closed after this one, whose
  // ClosePanel reports the level.
  if (nowState == SuperRewardState && ports.Victory()) ui.CloseWindow(UiEnum::Panel_Battle);
}

void UiGoldRewardController::ClosePanel() {
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiGoldRewardController::CheckHaveAD};
  if (Tran_Victor != nullptr) Tran_Victor->Stop();
  BaseUi::ClosePanel();
  IGoldRewardPorts& ports = Ports();
  // Automatic gold has no claim step in OnClickClose, so this is where it is paid, however the
  // window gets closed.
  if (nowState == AutoGoldState) {
    ports.OnBackMain();
    ports.AddGold(ports.GetAutoGoldValue());
    EventServices::Broadcast(CustomEventType::RefreshGold);
  } else if (nowState == SuperRewardState) {
    // The game is resumed before the level is reported and the menu takes over, so the pause does
    // not outlast the window.
    if (isVictory) ports.GamePause(false, PauseCode);
    ports.LevelComplete(isVictory, isSeeAD ? adGold : 0);
    ports.OnBackMain();
  }
  UiServices& ui = engine::Service<UiServices>();
  if (ui.IsWindowOpen(UiEnum::Panel_Main) && engine::FindService<UiMainController>() != nullptr) {
    engine::FindService<UiMainController>()->RefreshAdTask();
  }
}

// One list serves adding and removing, so AddEvent and DelEvent stay matched when a button is
// added.
void UiGoldRewardController::SubscribeClicks(bool add) {
  SubscribeClick(Btn_AdGetReward, {this, &UiGoldRewardController::OnAdButton}, add);
  SubscribeClick(Btn_Close, {this, &UiGoldRewardController::OnCloseButton}, add);
  SubscribeClick(Btn_OK, {this, &UiGoldRewardController::OnCloseButton}, add);
}

void UiGoldRewardController::AddEvent() { SubscribeClicks(true); }

void UiGoldRewardController::DelEvent() { SubscribeClicks(false); }

}  // namespace siege
