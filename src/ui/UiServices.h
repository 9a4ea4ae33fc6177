// UiServices: the window manager. It creates windows on first use (by the
// naming convention and the window factory), opens and closes them on their
// layers, keeps the tables of created and open windows, shows toasts and the
// loading mask, adds the UI packages with their extension classes, and hands
// out pooled repeat components. Windows and services call it; it never
// destroys a window.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiObjectPool.h"
#include "src/base/IBackMainContext.h"
#include "src/ui/BaseUi.h"
#include "src/ui/IUiGamePorts.h"
#include "src/ui/UiAdOverlay.h"
#include "src/ui/UiEnums.h"

#include <map>
#include <memory>
#include <string>

namespace siege {

class UiServices {
public:
  static constexpr int ToastSortingOrder = 60;
  // The text field of a toast component.
  static constexpr const char* ToastText = "Text_Toast";
  static constexpr int NormalButtonSound = 10000;
  static constexpr float TallScreenRatio = 2.0f;
  static constexpr const char* PublicSelectExtension = "ui://rt6m03uqglvjz";
  static constexpr const char* BattleBuildMegExtension = "ui://okihefj8x1ut2";

  bool IsFullScreen = false;
  int UiMoveDis = 0;
  int FullScreenMove = 44;

  // The window, opened (created on first use); a window already showing comes back untouched.
  // Null when it cannot be created.
  BaseUi* OpenWindow(UiEnum className, UiLayer layer, UiPackageEnum packageName, bool isModal = false,
                     WindowAnimationType windowAnimationType = WindowAnimationType::None, const UiValues& values = {});
  void CloseWindow(UiEnum className);
  bool IsWindowOpen(UiEnum className) const;

  template <typename T>
  bool TryGetOpeningWindow(UiEnum className, T*& window) const {
    auto it = openedUi.find(className);
    window = it == openedUi.end() ? nullptr : dynamic_cast<T*>(it->second);
    return window != nullptr;
  }
  template <typename T = BaseUi>
  T* GetWindow(UiEnum className) const {
    auto it = allUi.find(className);
    if (it == allUi.end()) {
      LogNotCreated(className);
      return nullptr;
    }
    return dynamic_cast<T*>(it->second.get());
  }
  template <typename T = BaseUi>
  T* GetOpeningWindow(UiEnum className) const {
    auto it = openedUi.find(className);
    if (it == openedUi.end()) {
      LogNotOpened(className);
      return nullptr;
    }
    return dynamic_cast<T*>(it->second);
  }

  void ShowToast(const std::string& str, bool isWin = false);
  void OpenLoadMask();
  void CloseLoadMask();
  void OpenGoldReward(int state, bool victory, UiLayer uiLayer);
  void OpenHandBook(int index, bool isGuidance);
  engine::UiNodePtr CreateRepeatGCom(UiPackageEnum packageName, const std::string& comName);
  void RecycleRepeatGCom(const engine::UiNodePtr& component);
  // Loads the package unless loaded and registers its extension classes.
  void AddPackage(UiPackageEnum uiPackageEnum);
  void PlayNormalBtnSound();

  // Called by BaseUi when a window has left the screen; false when it was not in the open table.
  bool ForgetOpened(UiEnum className);
  size_t CreatedCount() const { return allUi.size(); }
  engine::UiObjectPool& Pool() { return pool; }
  // The full-screen advertisement of the simulated network, drawn above every window.
  UiAdOverlay& AdOverlay() { return *adOverlay; }

  // Outside services; the defaults do nothing.
  void SetPorts(std::shared_ptr<IUiGamePorts> value);
  IUiGamePorts& Ports() const { return *ports; }
  // What BackMainServices asks: is the main menu open, does a guide run.
  const IBackMainContext& BackMainContext() const { return *backMainContext; }

  // Registers the default font "GAME_CU_0" (also under the family "Nokia Pure S40 HANS") and
  // picks the font face for the stored language; the start-up calls it before any window opens.
  static void SetupFonts();
  static void ApplyLanguageFace();

  // Recomputes the tall-screen state from the screen size; done at creation.
  void ReadScreen();
  // Sets the battle camera's field of view from the camera tuning for this screen's shape; the
  // start-up calls it once the tuning can be read.
  void ApplyCameraFieldView() const;

  ~UiServices();

private:
  friend class engine::ServiceSet;
  UiServices();

  BaseUi* GetOrCreate(UiEnum className, UiPackageEnum packageName);
  static void LogNotCreated(UiEnum className);
  static void LogNotOpened(UiEnum className);

  std::map<UiEnum, std::shared_ptr<BaseUi>> allUi;
  std::map<UiEnum, BaseUi*> openedUi;
  engine::UiObjectPool pool;
  std::shared_ptr<IUiGamePorts> ports;
  std::unique_ptr<IBackMainContext> backMainContext;
  std::unique_ptr<UiAdOverlay> adOverlay;
};

}  // namespace siege
