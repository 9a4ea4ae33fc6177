// UiSettingController: the settings window (Panel_Setting, package Main),
// opened from the main menu. Music, sound and vibration switches kept in the
// save, the social sign-in with its reward, the help book, the rating page
// and the publisher's agreement and privacy pages, the language in use and
// the version.
#pragma once

#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "src/ui/BaseUi.h"
#include "src/ui/ISettingPorts.h"

#include <memory>

namespace siege {

class UiSettingController : public BaseUi {
public:
  static constexpr int TitleText = 100250;
  static constexpr int LanguageText = 100251;
  static constexpr int MusicText = 100007;
  static constexpr int SoundText = 100008;
  static constexpr int ShakeText = 100009;
  static constexpr int GuideText = 100010;
  static constexpr int VersionText = 100011;
  static constexpr int SyncDataText = 100104;
  static constexpr int UploadText = 100107;
  static constexpr int ReadMeText = 100117;
  static constexpr int PolicyText = 100118;
  static constexpr int LoginText = 100120;
  static constexpr int LoggedInText = 100123;
  static constexpr int RateUsText = 110029;
  static constexpr float RateLockSeconds = 1.0f;
  static constexpr int RateOpenedText = 100312;
  static constexpr int RateFailedText = 100313;
  static constexpr float DisabledAlpha = 0.4f;

  engine::UiButton* Btn_Bgm = nullptr;
  engine::UiButton* Btn_Sound = nullptr;
  engine::UiButton* Btn_Shake = nullptr;
  engine::UiButton* Btn_Connect = nullptr;
  engine::UiText* Text_ConnectTitle = nullptr;
  engine::UiController* ConnectState = nullptr;
  engine::UiController* pt = nullptr;
  engine::UiButton* Btn_Close = nullptr;
  engine::UiText* Text_Version = nullptr;
  engine::UiText* Text_Language = nullptr;
  engine::UiButton* Btn_Guide = nullptr;
  engine::UiButton* Btn_Upload = nullptr;
  engine::UiButton* Btn_RateUs = nullptr;
  engine::UiButton* Btn_SyncData = nullptr;
  engine::UiText* Text_LevelSaveData = nullptr;
  engine::UiButton* Btn_ReadMe = nullptr;
  engine::UiButton* Btn_Policy = nullptr;

  ~UiSettingController() override;

  static void SetPorts(std::shared_ptr<ISettingPorts> value);
  static ISettingPorts& Ports();
  // The language's own name, as it is shown in that language.
  static std::string LanguageName(int systemLanguage);

  void GetAllComponent() override;
  void OpenPanel() override;
  void SetText() override;
  void AddEvent() override;
  void DelEvent() override;

  // The switches and the sign-in state as the services hold them (also after a cloud load).
  void RefreshSettingState();
  void RefreshConnectState();
  // A switch shows on (knob right, green) or off.
  static void ShowToggle(engine::UiButton* toggle, bool on);

  void Btn_BgmDown(engine::UiEventContext& context);
  void Btn_SoundDown(engine::UiEventContext& context);
  void Btn_ShakeDown(engine::UiEventContext& context);
  void Btn_ConnectDown(engine::UiEventContext& context);
  void Btn_GuideDown(engine::UiEventContext& context);
  void Btn_RateUsDown(engine::UiEventContext& context);
  void Btn_ReadMeDown(engine::UiEventContext& context);
  void Btn_PolicyDown(engine::UiEventContext& context);
  void Btn_CloseDown(engine::UiEventContext& context);

protected:
  void OnInit() override;

private:
  void Hook(bool add);
};

}  // namespace siege
