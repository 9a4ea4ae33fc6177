/*
 * Runs the result window from opening to the choice the player makes. OpenPanel pauses the game
 * and picks the page from IsVictory, which SetValues must have set before; OnShown then plays the
 * page's transition and, on a victory, starts the arrow. While startRaffle holds, a timer moves
 * the arrow, and its position decides the multiplier shown and later paid. Both pages share one
 * advertisement check through ADMask and targetBtn. ClosePanel undoes the pause, the timers and
 * the firework, and reports a victory as complete.
 */
#include "src/ui/UiVictorController.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/ui/UiRoot.h"
#include "src/base/BackMainServices.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/base/TimerService.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace siege {
namespace {
constexpr int TitleText = 100020;
constexpr int BackText = 100022;
// "x{0} Gold": the multiplier under the arrow, so the button never promises double while it runs x2 to x5.
constexpr int MultipliedGoldText = 100310;
// "+{0}% strength": what the revival grants.
constexpr int ReviveBonusText = 100311;
constexpr int FightText = 100046;
constexpr int FailedText = 100047;
constexpr int TipsText = 100024;
constexpr int ResurgenceText = 100025;
constexpr int PowerUpText = 100057;
constexpr int ReStartText = 100026;
constexpr int VictoryPage = 0;
constexpr int DefeatPage = 1;

std::string ShortNumber(int64_t value) { return StringHelper::SetNumToKMB(std::to_string(value)); }

void PlaySound(int id) { engine::Service<UiServices>().Ports().PlaySound(id); }

// The "HaveAD" controller of a button's advertisement badge.
engine::UiController* BadgeOf(engine::UiButton* button) {
  if (button == nullptr) return nullptr;
  auto* mask = dynamic_cast<engine::UiComponent*>(button->GetChild("Btn_AaMask"));
  return mask == nullptr ? nullptr : mask->GetController("HaveAD");
}

struct RoleTip {
  int roleType;
  const char* icon;
  int text;
};
constexpr RoleTip RoleTips[] = {
    {UiViewHelper::InfantryRole, "bubing1", 100058},
    {UiViewHelper::CavalryRole, "qibing1", 100060},
    {UiViewHelper::PikemanRole, "qiangbing1", 100059},
};
}  // namespace

void UiVictorController::SetPorts(std::shared_ptr<IBattleDialogPorts> value) {
  engine::Service<GamePorts<IBattleDialogPorts>>().Slot() = std::move(value);
}

// Dereferences the slot unchecked, so the value handed to SetPorts must not be null.
IBattleDialogPorts& UiVictorController::Ports() { return *engine::Service<GamePorts<IBattleDialogPorts>>().Slot(); }

UiVictorController::UiVictorController() = default;

UiVictorController::~UiVictorController() {
  // The timer service may hold the clock as well, so dropping this window's pointer might not stop
  // it; it is told to end.
  if (arrowTimer) arrowTimer->SetIsTerminate(true);
  if (engine::HasService<TimerService>())
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiVictorController::CheckHaveAD};
}

void UiVictorController::OnInit() {
  BaseUi::OnInit();
  engine::Service<BackMainServices>().AddDo(
      BackMainPriorityType::SkipPowerUp, [this] { return OpenPowerUp(); }, false, BackMainMeg::Unlimited, true, false);
}

void UiVictorController::SetValues(const UiValues& values) {
  if (values.empty()) return;
  // An empty list or a first value that is not a bool leaves IsVictory as it was.
  if (const bool* victory = std::get_if<bool>(&values.front())) IsVictory = *victory;
}

void UiVictorController::GetAllComponent() {
  victor = ContentPane()->GetController("victor");
  VictorEffect = Find<engine::UiGraph>("VictorEffect");
  Com_Transition = Find<engine::UiComponent>("Com_Transition");
  t = Com_Transition == nullptr ? nullptr : Com_Transition->GetTransition("t");
  Com_Raffle = Find<engine::UiComponent>("Com_Raffle");
  Image_Arrows = Com_Raffle == nullptr ? nullptr : Com_Raffle->GetChild("Image_Arrows");
  Text_Title = Find<engine::UiText>("Text_Title");
  Text_Number = Find<engine::UiText>("Com_Item.Text_Number");
  Loader_Icon = Find<engine::UiLoader>("Com_Item.Loader_Icon");
  Btn_Back = Find<engine::UiButton>("Btn_Back");
  Btn_GetAdReward = Find<engine::UiButton>("Btn_GetAdReward");
  Btn_GetAdRewardTitle = Find<engine::UiText>("Btn_GetAdReward.Text_Title");
  Btn_Resurgence = Find<engine::UiButton>("Btn_Resurgence");
  Btn_ResurgenceBonus = Find<engine::UiText>("Btn_Resurgence.Text_Title");
  Btn_PowerUp = Find<engine::UiButton>("Btn_PowerUp");
  Btn_ReStart = Find<engine::UiButton>("Btn_ReStart");
  Btn_Replay = Find<engine::UiButton>("Btn_Replay");
  Text_Tips = Find<engine::UiText>("Text_Tips");
  Text_Tip = Find<engine::UiText>("Text_Tip");
  Text_Fight = Find<engine::UiText>("Text_Fight");
  Text_Failed = Find<engine::UiText>("Text_Failed");
  Loader_Role = Find<engine::UiLoader>("Loader_Role");
  Show = ContentPane()->GetTransition("Show");
  ShowNow = ContentPane()->GetTransition("ShowNow");
  Fild = ContentPane()->GetTransition("Fild");
  // The arrow's layout position is kept because ticks overwrite it and PrepareReward has to start
  // from it again.
  if (Image_Arrows != nullptr) defaultPos = glm::vec3(Image_Arrows->X(), Image_Arrows->Y(), 0.0f);
  if (Com_Raffle == nullptr) return;
  // The first and last children are the strip's ends, not segments.
  for (int i = 1; i < Com_Raffle->NumChildren() - 1; ++i) {
    const engine::UiNode* label = Com_Raffle->GetChildAt(i);
    const std::string text = label->Text();
    raffleDataX.push_back(static_cast<int>(label->X()));
    // The first character is skipped: "x3" gives 3, while a text of one character or none gives 0.
    raffleDataValue.push_back(text.size() > 1 ? std::atoi(text.c_str() + 1) : 0);
  }
}

void UiVictorController::OpenPanel() {
  BaseUi::OpenPanel();
  IBattleDialogPorts& ports = Ports();
  // The pause is held under PauseCode and ClosePanel releases it with the same code, so the two
  // calls must stay paired.
  ports.GamePause(true, PauseCode);
  if (Text_Title != nullptr) {
    Text_Title->SetText(fmt::format("{0} {1}", LanguageHelper::GetLanguage(TitleText), ports.LevelIndex()));
  }
  if (IsVictory) {
    PlaySound(VictorySound);
    if (victor != nullptr) victor->SetSelectedIndex(VictoryPage);
    ShowFirework();
    // targetBtn and ADMask have to be chosen before CheckHaveAD runs below, since it acts on
    // whichever button they name.
    targetBtn = Btn_GetAdReward;
    ADMask = BadgeOf(Btn_GetAdReward);
  } else {
    ADMask = BadgeOf(Btn_Resurgence);
    targetBtn = Btn_Resurgence;
    PlaySound(DefeatSound);
    if (victor != nullptr) victor->SetSelectedIndex(DefeatPage);
    SetDefeatTexts();
  }
  if (Btn_Replay != nullptr) Btn_Replay->SetVisible(ports.CanWatchReplay());
  CheckHaveAD();
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiVictorController::CheckHaveAD};
  engine::Service<TimerService>().OneSecondIncrease += {this, &UiVictorController::CheckHaveAD};
}

// The page transitions start once the window has scaled in: a transition on the content pane would
// otherwise replace the window's own show tweens and the window would never take touches.
void UiVictorController::OnShown() {
  BaseUi::OnShown();
  // A transition may finish after the window is destroyed, so its callback holds a weak pointer
  // and locks it when called.
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  if (!IsVictory) {
    if (ShowNow != nullptr) {
      ShowNow->Play([self] {
        auto window = std::dynamic_pointer_cast<UiVictorController>(self.lock());
        if (window && window->Fild != nullptr) window->Fild->Play();
      });
    }
    return;
  }
  auto shown = [self] {
    auto window = std::dynamic_pointer_cast<UiVictorController>(self.lock());
    // A window closed during the transition must not go on: ClosePanel has already run, so it
    // would not stop a timer started now.
    if (!window || !window->IsShowing()) return;
    window->StartArrowTimer();
    window->PrepareReward();
    if (window->t != nullptr) window->t->Play();
  };
  if (Show != nullptr) {
    Show->Play(shown);
  } else {
    shown();
  }
}

void UiVictorController::ClosePanel() {
  BaseUi::ClosePanel();
  IBattleDialogPorts& ports = Ports();
  ports.GamePause(false, PauseCode);
  startRaffle = false;
  if (arrowTimer) arrowTimer->SetIsTerminate(true);
  arrowTimer.reset();
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiVictorController::CheckHaveAD};
  if (IsVictory) {
    HideFirework();
    // Completion is reported on closing and not in the button handlers, so the ways of leaving a
    // victory need not report it themselves.
    ports.LevelComplete(true, 0);
  }
}

void UiVictorController::SetText() {
  PlaySound(UiServices::NormalButtonSound);
  if (Btn_Back != nullptr) Btn_Back->SetTitle(LanguageHelper::GetLanguage(BackText));
  ShowMultiple(GetRewardMultiple());
}

void UiVictorController::ShowMultiple(int multiple) {
  if (Btn_GetAdRewardTitle == nullptr) return;
  Btn_GetAdRewardTitle->SetText(fmt::format(fmt::runtime(LanguageHelper::GetLanguage(MultipliedGoldText)), multiple));
}

void UiVictorController::SubscribeClicks(bool add) {
  auto hook = [add](engine::UiButton* button, const engine::UiNode::TouchEvent::Listener& listener) {
    SubscribeClick(button, listener, add);
  };
  hook(Btn_Back, {this, &UiVictorController::OnBack});
  hook(Btn_GetAdReward, {this, &UiVictorController::OnGetAdReward});
  hook(Btn_Resurgence, {this, &UiVictorController::OnResurgence});
  hook(Btn_PowerUp, {this, &UiVictorController::OnPowerUp});
  hook(Btn_ReStart, {this, &UiVictorController::OnReStart});
  hook(Btn_Replay, {this, &UiVictorController::OnReplay});
}

void UiVictorController::AddEvent() { SubscribeClicks(true); }

void UiVictorController::DelEvent() { SubscribeClicks(false); }

void UiVictorController::OnBack(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Victor);
}

void UiVictorController::CheckHaveAD() {
  // The revival button follows the double-reward scene too, as the badge of both pages does.
  const bool ready = Ports().IsHaveAd(DoubleVictoryAd);
  if (ADMask != nullptr) ADMask->SetSelectedIndex(ready ? 1 : 0);
  if (targetBtn != nullptr) targetBtn->SetTouchable(ready);
}

void UiVictorController::PrepareReward() {
  startRaffle = true;
  direction = glm::vec3(moveSpeed, 0.0f, 0.0f);
  const std::string coins = ShortNumber(Ports().Coins());
  if (Text_Number != nullptr) Text_Number->SetText("X " + coins);
  if (Btn_GetAdReward != nullptr) Btn_GetAdReward->SetTitle(coins);
  if (Image_Arrows != nullptr) Image_Arrows->SetXY(defaultPos.x, defaultPos.y);
}

void UiVictorController::StartArrowTimer() {
  // An earlier timer is ended first; two running together would move the arrow twice as fast.
  if (arrowTimer) arrowTimer->SetIsTerminate(true);
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  arrowTimer = engine::Service<TimerService>().Decrease(ArrowTimerSeconds, nullptr, ArrowTickSeconds, [self] {
    auto window = std::dynamic_pointer_cast<UiVictorController>(self.lock());
    // Returning true tells the timer there is nothing left to do: the window is gone or the arrow
    // has been stopped.
    return !window || window->ArrowTick();
  });
}

bool UiVictorController::ArrowTick() {
  if (!startRaffle || Image_Arrows == nullptr) return true;
  // The turn is tested before the step, so the arrow may pass a limit by up to one step. At 8 per
  // tick, 474 is not yet past the right limit and moves on to 482; the next tick turns and brings
  // it back to 474.
  const float x = Image_Arrows->X();
  if (x < ArrowLeftTurn) {
    direction = glm::vec3(moveSpeed, 0.0f, 0.0f);
  } else if (x > ArrowRightTurn) {
    direction = glm::vec3(-moveSpeed, 0.0f, 0.0f);
  }
  Image_Arrows->SetXY(x + direction.x, Image_Arrows->Y() + direction.y);
  const int multiple = GetRewardMultiple();
  if (Btn_GetAdReward != nullptr) Btn_GetAdReward->SetTitle(std::to_string(Ports().Coins() * multiple));
  ShowMultiple(multiple);
  return false;
}

// Picks the first label whose x lies right of the arrow, which relies on the labels being stored
// from left to right. With labels at 60 and 160 worth 2 and 3, an arrow at 100 gives 3; at exactly
// 60 it also gives 3, since equality does not count; at 200 no label is left and DefaultMultiple
// is used. A missing arrow counts as x 0.
int UiVictorController::GetRewardMultiple() const {
  const float x = Image_Arrows == nullptr ? 0.0f : Image_Arrows->X();
  for (size_t i = 0; i < raffleDataX.size(); ++i) {
    if (static_cast<float>(raffleDataX[i]) > x) return raffleDataValue[i];
  }
  return DefaultMultiple;
}

// Stops the arrow before reading it, so the title, the label and the payout of one click use the
// same multiplier.
int UiVictorController::RaffleConfirm() {
  startRaffle = false;
  direction = glm::vec3(0.0f);
  return GetRewardMultiple();
}

void UiVictorController::OnClickBtn_GetAdReward() {
  PlaySound(UiServices::NormalButtonSound);
  IBattleDialogPorts& ports = Ports();
  const int multiple = RaffleConfirm();
  const int coins = ports.Coins();
  if (Btn_GetAdReward != nullptr) Btn_GetAdReward->SetTitle(ShortNumber(static_cast<int64_t>(multiple) * coins));
  ShowMultiple(multiple);
  // The advertisement adds what goes beyond the single amount: 200 coins at x3 show 600 in the
  // title and 400 are added by the callback.
  const int extra = coins * (multiple - 1);
  if (!ports.IsHaveAd(DoubleVictoryAd)) {
    engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(NoAdToast));
    return;
  }
  // Touches stay off through the advertisement and the short delay after it. The delayed step
  // turns them on again after success and failure alike, so an early return between here and
  // ShowAd would leave the game locked.
  engine::UiRoot::Instance().SetTouchable(false);
  if (ports.CheckNewPlayer()) engine::Service<UiServices>().Ports().TrackEvent("DoubleVictory_NewPlayer");
  ports.ShowAd(DoubleVictoryAd, [extra](bool success) {
    if (success) Ports().AddGold(extra);
    CoroutineHelper::DelayToDo(
        CoroutineMonoHelper::Instance().GetObject(), AdCloseDelaySeconds,
        [] {
          engine::UiRoot::Instance().SetTouchable(true);
          engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Victor);
        },
        true);
  });
}

void UiVictorController::Resurgence() {
  PlaySound(UiServices::NormalButtonSound);
  engine::UiRoot::Instance().SetTouchable(false);
  // The timer releases touches after a second whatever follows, so the early return below does not
  // leave them off.
  engine::Service<TimerService>().Decrease(ResurgenceLockSeconds,
                                           [] { engine::UiRoot::Instance().SetTouchable(true); });
  IBattleDialogPorts& ports = Ports();
  if (!ports.IsHaveAd(ResurgenceAd)) return;
  if (ports.CheckNewPlayer()) engine::Service<UiServices>().Ports().TrackEvent("Resurgence_NewPlayer");
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  ports.ShowAd(ResurgenceAd, [self](bool success) {
    auto window = std::dynamic_pointer_cast<UiVictorController>(self.lock());
    if (!window || !success) return;
    // This mark separates a revival by advertisement from a plain restart, which calls ResetGame
    // without it; it is set before the reset.
    Ports().SetInGamePlayAD(true);
    window->ResetGame();
  });
}

void UiVictorController::ResetGame() {
  PlaySound(UiServices::NormalButtonSound);
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Victor);
  Ports().ResetGame();
}

void UiVictorController::BackToPowerUp() {
  // The request is left before the windows close and the menu is called, so it is already there
  // when OpenPowerUp is asked.
  needOpenPowerUp = true;
  PlaySound(UiServices::NormalButtonSound);
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Victor);
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Battle);
  Ports().BackToMainMenu();
}

bool UiVictorController::OpenPowerUp() {
  if (!needOpenPowerUp) return false;
  // Cleared before opening, so one press opens the power-up screen once and a later call answers
  // false.
  needOpenPowerUp = false;
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_PowerUp, UiLayer::Low, UiPackageEnum::Main, false,
                                           WindowAnimationType::None);
  return true;
}

void UiVictorController::SetDefeatTexts() {
  auto set = [](engine::UiNode* node, int id) {
    if (node != nullptr) node->SetText(LanguageHelper::GetLanguage(id));
  };
  set(Text_Fight, FightText);
  set(Text_Failed, FailedText);
  set(Text_Tips, TipsText);
  set(Btn_Resurgence, ResurgenceText);
  set(Btn_PowerUp, PowerUpText);
  set(Btn_ReStart, ReStartText);
  if (Btn_ResurgenceBonus != nullptr) {
    // Rounding matters because 1.3f lies slightly below 1.3: truncating would show 29, rounding
    // shows 30. A result of 0 or less leaves the text empty.
    const int percent = static_cast<int>(std::lround((Ports().ReviveStrengthRate() - 1.0f) * 100.0f));
    Btn_ResurgenceBonus->SetText(
        percent > 0 ? fmt::format(fmt::runtime(LanguageHelper::GetLanguage(ReviveBonusText)), percent) : "");
  }
  const std::vector<int> tips = Ports().LostTips();
  if (tips.empty()) return;
  for (const RoleTip& tip : RoleTips) {
    // The first tip alone decides the picture; a type missing from the table leaves the icon and
    // text as they were.
    if (tip.roleType != tips.front()) continue;
    if (Loader_Role != nullptr) Loader_Role->SetIcon(std::string(UiViewHelper::Main) + tip.icon);
    set(Text_Tip, tip.text);
  }
}

void UiVictorController::ShowFirework() {
  // A firework already held is kept, so a second call cannot take another and lose the first.
  if (VictorEffectOBJ != nullptr || VictorEffect == nullptr) return;
  VictorEffectOBJ = Ports().TakeFirework();
  if (VictorEffectOBJ == nullptr) return;
  if (!effectWrapper) {
    effectWrapper = std::make_shared<engine::UiObjectWrapper>();
    // A graph holds no children, so the wrapper sits beside the placeholder.
    effectWrapper->SetXY(VictorEffect->X(), VictorEffect->Y());
    // Index plus one places the wrapper directly after the placeholder. It is created once, and
    // later victories give it a new target.
    ContentPane()->AddChildAt(effectWrapper, ContentPane()->GetChildIndex(VictorEffect) + 1);
  }
  effectWrapper->SetWrapTarget(VictorEffectOBJ);
}

void UiVictorController::HideFirework() {
  if (VictorEffectOBJ == nullptr) return;
  // The object is borrowed from the port; clearing the pointer right after keeps it from being
  // given back twice.
  Ports().ReturnFirework(VictorEffectOBJ);
  VictorEffectOBJ = nullptr;
  if (effectWrapper) effectWrapper->SetWrapTarget(nullptr);
}

}  // namespace siege
