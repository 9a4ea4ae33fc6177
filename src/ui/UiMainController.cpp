/*
 * Runs the main menu on top of Ports(), which supplies the gold, levels, advertisements and
 * guides. OnInit and AddGuide register tasks with BackMainServices, and each OpenPanel sets them
 * going through OnBackMain: the flying gold first shows a reward, the guide task looks for a
 * tutorial to start. Both start buttons end in the StartGame event, whose listeners AddGuide sets
 * up. curGold holds the amount last taken over by the menu, and RefreshGold counts up when the
 * ports report more. Several steps block touches on the whole UI root, so each of them has to be
 * paired with the step that gives them back.
 */
#include "src/ui/UiMainController.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "engine/ui/UiRoot.h"
#include "src/base/BackMainServices.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/base/Define.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiFlyItemController.h"
#include "src/ui/UiServices.h"
#include "src/ui/UiViewHelper.h"

#include <fmt/format.h>

namespace siege {
namespace {
// Prefix of a level row; id 12 reads "关卡ID 12".
constexpr const char* LevelItemTitle = "关卡ID ";

std::string ShortGold(int64_t value) { return StringHelper::SetNumToKMB(std::to_string(value)); }

// Blocks the whole UI for a time. Touches come back before `then` runs, so `then` may block them
// again, as RefreshGold does when it starts a count.
void LockTouches(float seconds, std::function<void()> then = nullptr) {
  engine::UiRoot::Instance().SetTouchable(false);
  CoroutineHelper::DelayToDo(
      CoroutineMonoHelper::Instance().GetObject(), seconds,
      [then] {
        engine::UiRoot::Instance().SetTouchable(true);
        if (then) then();
      },
      true);
}
}  // namespace

UiMainController::UiMainController() = default;

UiMainController::~UiMainController() {
  engine::UnbindService(this);
  // The timer service may already be gone at shutdown. Either listener can still be subscribed
  // here: CheckWebTime if the time never became known, CheckHaveAD if the menu is destroyed while
  // open.
  if (engine::HasService<TimerService>()) {
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiMainController::CheckWebTime};
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiMainController::CheckHaveAD};
  }
}

// The ports sit in a shared service slot, not in the window, so they can be set before a menu
// exists and outlast it.
void UiMainController::SetPorts(std::shared_ptr<IMainMenuPorts> value) {
  engine::Service<GamePorts<IMainMenuPorts>>().Slot() = std::move(value);
}

IMainMenuPorts& UiMainController::Ports() { return *engine::Service<GamePorts<IMainMenuPorts>>().Slot(); }

void UiMainController::OnInit() {
  engine::BindService(this);
  BaseUi::OnInit();
  // Tried at once; only if the web time is still unknown is the check repeated every second.
  // webTimeWatched keeps that to one subscription, and CheckWebTime removes it when the time
  // arrives.
  CheckWebTime();
  if (!webTimeWatched && !Ports().IsWebTimeKnown()) {
    webTimeWatched = true;
    engine::Service<TimerService>().OneSecondIncrease += {this, &UiMainController::CheckWebTime};
  }
  SetGoldNub();
  curGold = Ports().Gold();
  engine::Service<BackMainServices>().AddDo(
      BackMainPriorityType::Flyitem, [this] { return ShowFlyItem(); }, false, BackMainMeg::Unlimited, true, false);
  // Stays subscribed when the menu closes: the way back from a battle shows the logo before reopening it.
  EventServices::AddListener(CustomEventType::IsShowLogo, this, &UiMainController::ShowLogo);
}

void UiMainController::GetAllComponent() {
  Com_Start = Find<engine::UiComponent>("Com_Start");
  Btn_Start = Find<engine::UiButton>("Com_Start.Btn_Start");
  Btn_AdStart = Find<engine::UiButton>("Com_Start.Btn_AdStart");
  Btn_Setting = Find<engine::UiButton>("Btn_Setting");
  Btn_Gold = Find<engine::UiButton>("Btn_Gold");
  Loader_Gold = Find<engine::UiLoader>("Btn_Gold.Loader_Gold");
  Text_LevelSign = Find<engine::UiText>("Text_LevelSign");
  Text_Addition = Find<engine::UiText>("Btn_Gold.Text_Addition");
  Btn_AdTask = Find<engine::UiButton>("Btn_AdTask");
  Pro_TaskRate = Find<engine::UiProgressBar>("Btn_AdTask.Pro_TaskRate");
  Btn_PowerUp = Find<engine::UiButton>("Btn_PowerUp");
  Btn_Clothes = Find<engine::UiButton>("Btn_Clothes");
  List_Level = Find<engine::UiList>("List_Level");
  Graph_Touch = Find<engine::UiGraph>("Graph_Touch");
  if (Btn_AdStart != nullptr) {
    // The mask sits inside the advertisement button; its HaveAD controller is what CheckHaveAD
    // switches.
    if (auto* mask = dynamic_cast<engine::UiComponent*>(Btn_AdStart->GetChild("Btn_AaMask"))) {
      ADMask = mask->GetController("HaveAD");
    }
  }
  hint = Btn_AdTask == nullptr ? nullptr : Btn_AdTask->GetController("hint");
  Shank = ContentPane()->GetTransition("Shank");
  // Hidden until RefreshGold has an increase to show.
  if (Text_Addition != nullptr) Text_Addition->SetVisible(false);
  if (Graph_Touch != nullptr) {
    slideEffect.Init(*Graph_Touch);
    slideEffect.SetModel(Ports().ShowcaseModel());
  }
  CreateLogo();
}

void UiMainController::CreateLogo() {
  // The logo is made once; later calls keep the existing object. It is a world object under
  // Define::Role(), outside the window's own node tree. Area 0 uses the "logo" sprite, any other
  // area "logo(en)".
  if (logo) return;
  engine::Object* object = engine::World::Create("Logo");
  object->GetTransform().SetParent(&Define::Role()->GetTransform(), false);
  object->GetTransform().SetLocalScale(glm::vec3(LogoScale, LogoScale, 1.0f));
  object->GetTransform().SetPosition(LogoPosition);
  // The sprite renderer reads the sprite name from the tag until sprites land in the renderer.
  object->tag = Ports().Area() != 0 ? "logo(en)" : "logo";
  logo = engine::ObjectRef(object);
}

void UiMainController::ShowLogo(bool isShow) {
  // The reference gives null once the object is gone, and the call then does nothing.
  if (engine::Object* object = logo.Get()) object->SetActive(isShow);
}

void UiMainController::AddGuide() {
  // Cleared first so that a second call doesn't leave each listener in twice, which would load the
  // battle twice on one tap.
  StartGame.Clear();
  StartGame += {this, &UiMainController::PlainStart};
  IMainMenuPorts& ports = Ports();
  if (!ports.IsGuideOver(GuideTwoGame)) StartGame += {this, &UiMainController::StepTwoGame};
  if (!ports.IsGuideOver(GuideIntensify)) StartGame += {this, &UiMainController::OverIntensify};
  if (ports.HaveGuide()) {
    // Registered with a limit of GuideTaskUses, unlike the unlimited flying gold task of OnInit.
    engine::Service<BackMainServices>().AddDo(
        BackMainPriorityType::Guide, [this] { return StartGuide(); }, false, GuideTaskUses, true, false);
  }
}

void UiMainController::PlainStart() {
  // Closing the window doesn't hide the logo, which is a world object, so it is switched off by
  // the event that ShowLogo listens to.
  EventServices::Broadcast<bool>(CustomEventType::IsShowLogo, false);
  Ports().LoadBattle();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Main);
}

// A start the player makes before the second guide ever pointed at the button is the tap it teaches.
void UiMainController::StepTwoGame() {
  if (!Ports().DoStepGuide(GuideTwoGame, {2})) Ports().MarkGuideLearnt(GuideTwoGame);
}

void UiMainController::OverIntensify() {
  // Removes itself once the step has been accepted; otherwise it stays and tries again at the next
  // start.
  if (Ports().DoStepGuide(GuideIntensify, {6})) StartGame -= {this, &UiMainController::OverIntensify};
}

void UiMainController::OpenPanel() {
  BaseUi::OpenPanel();
  FillLevelList();
  RefreshLevelSign();
  Ports().ClearPauseCode();
  // Starts the registered tasks, among them ShowFlyItem, which may block touches and begin the
  // gold count.
  engine::Service<BackMainServices>().OnBackMain();
  RefreshAdTask();
  // Checked at once so the button is right from the start and not only after the first second.
  CheckHaveAD();
  // Removing before adding leaves exactly one subscription even if the panel is opened twice
  // without a close.
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiMainController::CheckHaveAD};
  engine::Service<TimerService>().OneSecondIncrease += {this, &UiMainController::CheckHaveAD};
  if (List_Level != nullptr) List_Level->SetVisible(false);
}

void UiMainController::ClosePanel() {
  engine::Service<TimerService>().OneSecondIncrease -= {this, &UiMainController::CheckHaveAD};
  // Hiding kills the count with its completion, which is what gives the touches back.
  if (goldCount.IsActive()) {
    goldCount.Kill();
    EndGoldCount();
  }
  BaseUi::ClosePanel();
}

void UiMainController::RefreshLevelSign() {
  if (Text_LevelSign == nullptr) return;
  Text_LevelSign->SetText(fmt::format("{0} {1}", LanguageHelper::GetLanguage(LevelSignText), Ports().LevelIndex()));
}

void UiMainController::FillLevelList() {
  if (List_Level == nullptr) return;
  // The renderer keeps its own copy of the ids, since the list can call it after this method has
  // returned. It is set before the item count so that new rows can be filled.
  const std::vector<int> ids = Ports().LevelIds();
  List_Level->itemRenderer = [ids](int index, engine::UiNode& item) {
    item.SetText(LevelItemTitle + std::to_string(ids[static_cast<size_t>(index)]));
  };
  List_Level->SetNumItems(static_cast<int>(ids.size()));
}

void UiMainController::SetText() {
  if (Btn_Clothes != nullptr) Btn_Clothes->SetTitle(LanguageHelper::GetLanguage(100062));
  if (Btn_Start != nullptr) Btn_Start->SetTitle(LanguageHelper::GetLanguage(100002));
  if (Btn_AdStart != nullptr) Btn_AdStart->SetTitle(LanguageHelper::GetLanguage(100003));
  if (Btn_PowerUp != nullptr) Btn_PowerUp->SetTitle(LanguageHelper::GetLanguage(100001));
}

// One list of buttons serves both adding and removing, so a button added here is also unhooked by
// DelEvent.
void UiMainController::SubscribeClicks(bool add) {
  auto hook = [add](engine::UiButton* button, const engine::UiNode::TouchEvent::Listener& listener) {
    SubscribeClick(button, listener, add);
  };
  hook(Btn_Start, {this, &UiMainController::Btn_StartDown});
  hook(Btn_AdStart, {this, &UiMainController::Btn_AdStartDown});
  hook(Btn_PowerUp, {this, &UiMainController::Btn_PowerUpDown});
  hook(Btn_Setting, {this, &UiMainController::Btn_SettingDown});
  hook(Btn_Gold, {this, &UiMainController::Btn_GoldDown});
  hook(Btn_Clothes, {this, &UiMainController::Btn_ClothesDown});
  hook(Btn_AdTask, {this, &UiMainController::Btn_AdTaskDown});
}

void UiMainController::AddEvent() {
  EventServices::AddListener(CustomEventType::RefreshGold, this, &UiMainController::RefreshGold);
  SubscribeClicks(true);
}

void UiMainController::DelEvent() {
  EventServices::RemoveListener(CustomEventType::RefreshGold, this, &UiMainController::RefreshGold);
  SubscribeClicks(false);
}

// Shows the amount without counting and takes it over as curGold, so a following RefreshGold sees
// no increase.
void UiMainController::SetGoldNub() {
  const int64_t gold = Ports().Gold();
  if (Btn_Gold != nullptr) Btn_Gold->SetTitle(ShortGold(gold));
  curGold = gold;
}

void UiMainController::RefreshGold() {
  const int64_t gold = Ports().Gold();
  // Going from 100 to 350, the button counts up while the addition counts down: at 225 they show
  // 225 and +125. Equal or lower gold skips the count and is simply written by SetGoldNub.
  if (curGold < gold && Btn_Gold != nullptr && Text_Addition != nullptr) {
    Text_Addition->SetVisible(true);
    engine::UiRoot::Instance().SetTouchable(false);
    // A count still running is dropped together with its completion; the new count's completion
    // then gives the touches back.
    goldCount.Kill();
    const auto from = static_cast<float>(curGold);
    engine::UiButton* gold_button = Btn_Gold;
    engine::UiText* addition = Text_Addition;
    goldCount = engine::Tween::To(from, static_cast<float>(gold), GoldCountSeconds,
                                  [gold_button, addition, gold](float v) {
                                    const auto value = static_cast<int64_t>(v);
                                    gold_button->SetTitle(ShortGold(value));
                                    addition->SetText("+" + ShortGold(gold - value));
                                  })
                    .SetIgnoreTimeScale(true)
                    .SetTarget(this)
                    .OnComplete([this] { EndGoldCount(); });
  }
  // curGold becomes the new total right away, while the count is still running. A repeated event
  // with the same gold therefore doesn't restart it, and if 400 arrives during a count from 100 to
  // 350, the next one starts at 350.
  SetGoldNub();
}

// Ends a count, either on completion or from ClosePanel. The amount is read again from the ports
// because the count runs in float, which can't hold every whole number above 16777216.
void UiMainController::EndGoldCount() {
  if (Text_Addition != nullptr) Text_Addition->SetVisible(false);
  SetGoldNub();
  engine::UiRoot::Instance().SetTouchable(true);
}

void UiMainController::RefreshAdTask() {
  if (Btn_AdTask == nullptr) return;
  IMainMenuPorts& ports = Ports();
  // The task is shown only when the web time is known and a task exists; otherwise the button is
  // hidden and nothing else is updated.
  if (!ports.IsWebTimeKnown() || !ports.CheckHaveADTask()) {
    Btn_AdTask->SetVisible(false);
    return;
  }
  Btn_AdTask->SetVisible(true);
  if (ports.CanGetReward()) {
    if (hint != nullptr) hint->SetSelectedIndex(1);
    // Started only when it isn't playing, since this method runs often and would restart the shake
    // each time. It loops forever, so the other branch has to stop it.
    if (Shank != nullptr && !Shank->Playing()) Shank->Play(engine::UiTransition::LoopForever, 0.0f, nullptr);
  } else {
    if (hint != nullptr) hint->SetSelectedIndex(0);
    if (Shank != nullptr) Shank->Stop();
  }
  if (Pro_TaskRate != nullptr) {
    // The maximum goes first so that the value is set against the current task's range and not the
    // previous one's.
    Pro_TaskRate->SetMax(ports.GetCurAdTaskMaxRate());
    Pro_TaskRate->SetValue(ports.CurRate());
  }
  Btn_AdTask->SetTitle("X" + std::to_string(ports.GetCurTaskGoldRewardNumber()));
}

// Runs once from OnInit and then every second while watched. When the time is known it shows the
// task and unsubscribes itself.
void UiMainController::CheckWebTime() {
  if (!Ports().IsWebTimeKnown()) {
    if (Btn_AdTask != nullptr) Btn_AdTask->SetVisible(false);
    return;
  }
  RefreshAdTask();
  if (webTimeWatched) {
    engine::Service<TimerService>().OneSecondIncrease -= {this, &UiMainController::CheckWebTime};
    webTimeWatched = false;
  }
}

// Repeated every second while the menu is open, as an advertisement can become ready or run out at
// any time. The button accepts touches only while one is ready.
void UiMainController::CheckHaveAD() {
  const bool ready = Ports().IsHaveAd(adName);
  if (ADMask != nullptr) ADMask->SetSelectedIndex(ready ? 1 : 0);
  if (Btn_AdStart != nullptr) Btn_AdStart->SetTouchable(ready);
}

void UiMainController::RefreshMainUi() {
  SetGoldNub();
  RefreshAdTask();
}

// Returns false when there is nothing to fly, after counting any new gold directly. Returns true
// when a flight was started; OnBackMain is then called again on its arrival.
bool UiMainController::ShowFlyItem() {
  IMainMenuPorts& ports = Ports();
  if (!ports.IsFlyGold()) {
    RefreshGold();
    return false;
  }
  engine::UiRoot::Instance().SetTouchable(false);
  // Cleared before the delay, so a further call during the flight takes the branch above and
  // starts no second one.
  ports.SetFlyGold(false);
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  CoroutineHelper::DelayToDo(
      CoroutineMonoHelper::Instance().GetObject(), FlyDelaySeconds,
      [self] {
        auto menu = std::dynamic_pointer_cast<UiMainController>(self.lock());
        if (!menu) return;
        // The icons fly to the middle of the gold icon: for a 40 by 40 loader that is its local
        // point (20, 20), turned into screen coordinates. Without the icon they end at the screen
        // centre, where they began.
        const glm::vec2 to = menu->Loader_Gold != nullptr
                                 ? menu->Loader_Gold->LocalToGlobal(menu->Loader_Gold->Size() * 0.5f)
                                 : UiViewHelper::CenterPos();
        auto arrived = [] { engine::Service<BackMainServices>().OnBackMain(); };
        auto* fly = dynamic_cast<UiFlyItemController*>(engine::Service<UiServices>().OpenWindow(
            UiEnum::Panel_FlyItem, UiLayer::High, UiPackageEnum::Public, false, WindowAnimationType::None));
        if (fly != nullptr) {
          fly->Fly(UiViewHelper::CenterPos(), to, UiViewHelper::GetItemIcon(), UiViewHelper::RandomValue(),
                   FlyGoldCount, arrived);
        } else {
          // Without the window the gold still arrives, only unseen.
          arrived();
        }
        // Takes over the touch block from above for another half second, then lets RefreshGold
        // count up the gold that has landed.
        LockTouches(FlyDelaySeconds, [self] {
          if (auto again = std::dynamic_pointer_cast<UiMainController>(self.lock())) again->RefreshGold();
        });
      },
      true);
  return true;
}

bool UiMainController::StartGuide() {
  IMainMenuPorts& ports = Ports();
  // The order is a priority and doesn't follow the guide numbers: 1, 2, 5, 3. The first unfinished
  // guide that agrees to start ends the search; GuideEvaluate is tried only when none did.
  for (int guide : {GuideFirstGame, GuideTwoGame, GuideGetSkin, GuideIntensify}) {
    if (!ports.IsGuideOver(guide) && ports.StartGuide(guide, false)) return true;
  }
  return ports.StartGuide(GuideEvaluate, true);
}

// Maps a guide step to the button it points at and masks the rest of the screen. GuideIntensify
// uses two: the power-up button at step 0 and the start button at step 4. Other steps, or a
// missing button, show no mask.
void UiMainController::DoGuide(int guideType, int step) {
  engine::UiNode* target = nullptr;
  if ((guideType == GuideFirstGame || guideType == GuideTwoGame) && step == 0) target = Btn_Start;
  if (guideType == GuideIntensify && step == 0) target = Btn_PowerUp;
  if (guideType == GuideIntensify && step == 4) target = Btn_Start;
  if (guideType == GuideGetSkin && step == 0) target = Btn_Clothes;
  if (target != nullptr) Ports().ShowMask(target, MaskBox);
}

void UiMainController::Btn_StartDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  StartGame.Invoke();
}

void UiMainController::Btn_AdStartDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  // Keeps a second tap from requesting another advertisement straight away.
  LockTouches(AdStartLockSeconds);
  IMainMenuPorts& ports = Ports();
  // Asked again because the button's state can be up to a second old.
  if (!ports.IsHaveAd(adName)) {
    engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(NoAdToast));
    return;
  }
  if (ports.CheckNewPlayer()) engine::Service<UiServices>().Ports().TrackEvent("StartGame_NewPlayer");
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  ports.ShowAd(adName, [self](bool success) {
    // The result can arrive long after the tap, when the menu may be gone; a failed advertisement
    // starts nothing.
    auto menu = std::dynamic_pointer_cast<UiMainController>(self.lock());
    if (!menu || !success) return;
    // Set before StartGame is invoked, so the flag is already there when PlainStart loads the
    // battle.
    Ports().SetIsADStart(true);
    menu->StartGame.Invoke();
  });
}

void UiMainController::Btn_PowerUpDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_PowerUp, UiLayer::Low, UiPackageEnum::Main, false,
                                           WindowAnimationType::None);
}

void UiMainController::Btn_SettingDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_Setting, UiLayer::Low, UiPackageEnum::Main, false,
                                           WindowAnimationType::Scale);
}

void UiMainController::Btn_GoldDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().OpenGoldReward(0, false, UiLayer::Low);
}

void UiMainController::Btn_ClothesDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  // If the camera can't change to the shop, the menu stays open and the shop isn't opened.
  if (!Ports().SetCamera(CameraSkinShop)) return;
  engine::Service<UiServices>().OpenWindow(UiEnum::Panel_SkinShop, UiLayer::Low, UiPackageEnum::Main, false,
                                           WindowAnimationType::None);
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Main);
}

void UiMainController::Btn_AdTaskDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().OpenGoldReward(3, false, UiLayer::Low);
}

}  // namespace siege
