/*
 * Shows the player's sound, music, vibration, login and language state, and sends each change
 * through the setting ports. The ports own the state: the handlers change it there, read it back
 * and redraw the switch from the answer, so the window keeps no copy. GetAllComponent looks up the
 * parts, SetText fills in the labels, and OpenPanel redraws the switches on each opening. The
 * window also binds itself as a service from OnInit until its destructor.
 */
#include "src/ui/UiSettingController.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiRoot.h"
#include "src/base/CoroutineHelper.h"
#include "src/base/CoroutineMonoHelper.h"
#include "src/config/LanguageHelper.h"
#include "src/config/StringHelper.h"
#include "src/ui/GamePorts.h"
#include "src/ui/UiServices.h"

#include <fmt/format.h>

namespace siege {
namespace {

// The switch's parts: its track "bg" turns green and its knob "knob" slides right when on.
constexpr const char* TrackName = "bg";
constexpr const char* KnobName = "knob";
// The gap between knob and track edge, used on the left when off and on the right when on.
constexpr float KnobOffX = 8.0f;
const engine::UiColor OnColor = engine::ParseUiColor("#22C55E");
const engine::UiColor OffColor = engine::ParseUiColor("#475569");

}  // namespace

UiSettingController::~UiSettingController() { engine::UnbindService(this); }

void UiSettingController::SetPorts(std::shared_ptr<ISettingPorts> value) {
  engine::Service<GamePorts<ISettingPorts>>().Slot() = std::move(value);
}

// The slot is dereferenced unchecked, so it must hold an object before the window is built;
// GetAllComponent already reads it.
ISettingPorts& UiSettingController::Ports() { return *engine::Service<GamePorts<ISettingPorts>>().Slot(); }

// Gives each language's name in that language, so a player can recognise it whatever the interface
// is set to. Both the general Chinese value and the simplified one give the simplified name, and a
// value without a case reads as English.
std::string UiSettingController::LanguageName(int systemLanguage) {
  switch (static_cast<SystemLanguage>(systemLanguage)) {
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::Chinese: return "简体中文";
    case SystemLanguage::ChineseTraditional: return "繁體中文";
    case SystemLanguage::Korean: return "한국어";
    case SystemLanguage::German: return "Deutsch";
    case SystemLanguage::Japanese: return "日本語";
    case SystemLanguage::Italian: return "Italiano";
    case SystemLanguage::Spanish: return "Español";
    case SystemLanguage::French: return "Français";
    case SystemLanguage::Portuguese: return "Português";
    case SystemLanguage::Dutch: return "Nederlands";
    default: return "English";
  }
}

void UiSettingController::OnInit() {
  // Bound before the base initialisation, so whatever that calls can already find this window as a
  // service.
  engine::BindService(this);
  BaseUi::OnInit();
}

void UiSettingController::GetAllComponent() {
  // The three switches have the same name inside different parents, so the path names the parent
  // first.
  Btn_Bgm = Find<engine::UiButton>("Com_Bgm.Btn_Select");
  Btn_Sound = Find<engine::UiButton>("Com_Sound.Btn_Select");
  Btn_Shake = Find<engine::UiButton>("Com_Shake.Btn_Select");
  Btn_Connect = Find<engine::UiButton>("Btn_Connect");
  Text_ConnectTitle = Find<engine::UiText>("Btn_Connect.Text_ConnectTitle");
  ConnectState = Btn_Connect != nullptr ? Btn_Connect->GetController("State") : nullptr;
  pt = ContentPane()->GetController("pt");
  Btn_Close = Find<engine::UiButton>("Btn_Close");
  Text_Version = Find<engine::UiText>("Text_Version");
  Text_Language = Find<engine::UiText>("Text_Language");
  Btn_Guide = Find<engine::UiButton>("Btn_Guide");
  Btn_Upload = Find<engine::UiButton>("Btn_Upload");
  Btn_RateUs = Find<engine::UiButton>("Btn_RateUs");
  Btn_SyncData = Find<engine::UiButton>("Btn_SyncData");
  Text_LevelSaveData = Find<engine::UiText>("Text_LevelSaveData");
  Btn_ReadMe = Find<engine::UiButton>("Btn_ReadMe");
  Btn_Policy = Find<engine::UiButton>("Btn_Policy");
  ISettingPorts& ports = Ports();
  // Android decides first and selects page 2 whatever the area. Elsewhere a non-zero area selects
  // page 1 and area 0 page 0.
  if (pt != nullptr) pt->SetSelectedIndex(ports.IsAndroid() ? 2 : ports.Area() != 0 ? 1 : 0);
}

void UiSettingController::OpenPanel() {
  BaseUi::OpenPanel();
  // The settings may have changed while the window was closed, so the switches are redrawn from
  // the ports on each opening.
  RefreshSettingState();
  // Cloud sync and save upload have no service behind them on this platform.
  for (engine::UiButton* unused : {Btn_SyncData, Btn_Upload}) {
    if (unused != nullptr) {
      unused->SetTouchable(false);
      unused->SetGrayed(true);
      // The pills are grey already: only a faded button reads as switched off.
      unused->SetAlpha(DisabledAlpha);
    }
  }
}

void UiSettingController::SetText() {
  auto title = [](engine::UiNode* node, int id) {
    if (node != nullptr) node->SetText(LanguageHelper::GetLanguage(id));
  };
  title(Find<engine::UiText>("Text_Title"), TitleText);
  title(Find<engine::UiText>("Com_Bgm.Text_Title"), MusicText);
  title(Find<engine::UiText>("Com_Sound.Text_Title"), SoundText);
  title(Find<engine::UiText>("Com_Shake.Text_Title"), ShakeText);
  title(Btn_Guide, GuideText);
  title(Btn_Upload, UploadText);
  title(Btn_RateUs, RateUsText);
  title(Btn_SyncData, SyncDataText);
  ISettingPorts& ports = Ports();
  // In area 0 the connect button keeps the title it has. In other areas it shows the gold reward
  // for logging in, shortened by SetNumToKMB.
  if (ports.Area() != 0 && Btn_Connect != nullptr) {
    Btn_Connect->SetTitle(StringHelper::SetNumToKMB(std::to_string(ports.GetLoginFBGoldReward())));
  }
  // The agreement and the privacy policy are offered in every sales area.
  title(Btn_ReadMe, ReadMeText);
  title(Btn_Policy, PolicyText);
  if (Text_Version != nullptr) {
    // The pattern comes from the language table at run time, so fmt::runtime is needed to skip the
    // compile-time check. A malformed pattern in the table throws fmt::format_error here.
    Text_Version->SetText(fmt::format(fmt::runtime(LanguageHelper::GetLanguage(VersionText)), ports.Version()));
  }
  if (Text_Language != nullptr) {
    Text_Language->SetText(LanguageHelper::GetLanguage(LanguageText) + ": " +
                           LanguageName(static_cast<int>(LanguageHelper::GetSystemLanguage())));
  }
}

// Draws a switch from the value passed in and does not touch the setting itself. A missing track
// or knob is skipped.
void UiSettingController::ShowToggle(engine::UiButton* toggle, bool on) {
  if (toggle == nullptr) return;
  toggle->SetSelected(on);
  if (auto* track = toggle->GetChild<engine::UiGraph>(TrackName)) track->fillColor = on ? OnColor : OffColor;
  if (engine::UiNode* knob = toggle->GetChild(KnobName)) {
    // With a toggle 100 wide and a knob 30 wide, on puts the knob at 100 - 30 - 8 = 62 and off at
    // 8, which leaves the same gap at either end.
    knob->SetX(on ? toggle->Width() - knob->Width() - KnobOffX : KnobOffX);
  }
}

void UiSettingController::RefreshSettingState() {
  ISettingPorts& ports = Ports();
  // The ports report music and sound as muted but vibration as enabled, so the first two are
  // inverted and the third is not.
  ShowToggle(Btn_Bgm, !ports.IsBGMMute());
  ShowToggle(Btn_Sound, !ports.IsMute());
  ShowToggle(Btn_Shake, ports.IsShake());
  RefreshConnectState();
}

// Also called when a login finishes, so the button's state and title change while the window is
// open.
void UiSettingController::RefreshConnectState() {
  const bool loggedIn = Ports().IsLoggedIn();
  if (ConnectState != nullptr) ConnectState->SetSelectedIndex(loggedIn ? 1 : 0);
  if (Text_ConnectTitle != nullptr)
    Text_ConnectTitle->SetText(LanguageHelper::GetLanguage(loggedIn ? LoggedInText : LoginText));
}

// AddEvent and DelEvent share this list, so what one hooks the other removes. Btn_SyncData and
// Btn_Upload are absent because OpenPanel switches them off.
void UiSettingController::Hook(bool add) {
  SubscribeClick(Btn_Bgm, {this, &UiSettingController::Btn_BgmDown}, add);
  SubscribeClick(Btn_Sound, {this, &UiSettingController::Btn_SoundDown}, add);
  SubscribeClick(Btn_Shake, {this, &UiSettingController::Btn_ShakeDown}, add);
  SubscribeClick(Btn_Connect, {this, &UiSettingController::Btn_ConnectDown}, add);
  SubscribeClick(Btn_Guide, {this, &UiSettingController::Btn_GuideDown}, add);
  SubscribeClick(Btn_RateUs, {this, &UiSettingController::Btn_RateUsDown}, add);
  SubscribeClick(Btn_ReadMe, {this, &UiSettingController::Btn_ReadMeDown}, add);
  SubscribeClick(Btn_Policy, {this, &UiSettingController::Btn_PolicyDown}, add);
  SubscribeClick(Btn_Close, {this, &UiSettingController::Btn_CloseDown}, add);
}

void UiSettingController::AddEvent() { Hook(true); }

void UiSettingController::DelEvent() { Hook(false); }

void UiSettingController::Btn_BgmDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  ISettingPorts& ports = Ports();
  ports.SetBGMMute(!ports.IsBGMMute());
  // Reads the ports again and does not reuse the requested value, so the switch shows what was
  // really stored.
  ShowToggle(Btn_Bgm, !ports.IsBGMMute());
}

void UiSettingController::Btn_SoundDown(engine::UiEventContext& /*context*/) {
  ISettingPorts& ports = Ports();
  ports.SetMute(!ports.IsMute());
  ShowToggle(Btn_Sound, !ports.IsMute());
  // After the switch: the click is heard only when sounds are on.
  engine::Service<UiServices>().PlayNormalBtnSound();
}

void UiSettingController::Btn_ShakeDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  Ports().ChangeShake();
  ShowToggle(Btn_Shake, Ports().IsShake());
}

void UiSettingController::Btn_ConnectDown(engine::UiEventContext& /*context*/) {
  // The login may finish after this window is gone. The callback holds a weak pointer and
  // refreshes the button only if the window still exists.
  std::weak_ptr<engine::UiNode> self = weak_from_this();
  Ports().LoginToFB([self] {
    if (auto window = std::dynamic_pointer_cast<UiSettingController>(self.lock())) window->RefreshConnectState();
  });
}

void UiSettingController::Btn_GuideDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Setting);
  engine::Service<UiServices>().OpenHandBook(0, false);
}

// Blocks touches on the whole UI for RateLockSeconds, so repeated presses cannot open the rating
// page several times. The lock is released by the delayed call below, whether or not the page
// opened.
void UiSettingController::Btn_RateUsDown(engine::UiEventContext& /*context*/) {
  engine::UiRoot::Instance().SetTouchable(false);
  // The store opens outside the game (or not at all on a desktop without a browser): say which.
  const bool opened = Ports().OpenRatingPage();
  engine::Service<UiServices>().ShowToast(LanguageHelper::GetLanguage(opened ? RateOpenedText : RateFailedText));
  CoroutineHelper::DelayToDo(
      CoroutineMonoHelper::Instance().GetObject(), RateLockSeconds,
      [] {
        // Captures nothing from the window, so the UI is unlocked even if the settings are closed
        // meanwhile. The root is tested because it may be gone by the time the delay ends.
        if (engine::UiRoot::Exists()) engine::UiRoot::Instance().SetTouchable(true);
      },
      true);
}

void UiSettingController::Btn_ReadMeDown(engine::UiEventContext& /*context*/) { Ports().OpenUserAgreement(); }

void UiSettingController::Btn_PolicyDown(engine::UiEventContext& /*context*/) { Ports().OpenPrivacyPolicy(); }

void UiSettingController::Btn_CloseDown(engine::UiEventContext& /*context*/) {
  engine::Service<UiServices>().PlayNormalBtnSound();
  engine::Service<UiServices>().CloseWindow(UiEnum::Panel_Setting);
}

}  // namespace siege
