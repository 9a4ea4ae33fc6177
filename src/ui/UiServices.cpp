/*
 * Creates, opens and closes the game's windows and looks after the shared UI state around them:
 * packages, fonts, screen shape, toasts and pooled components. A window passes through two tables:
 * allUi owns it from its first opening on, and openedUi lists it until ForgetOpened takes it out.
 * OpenWindow gets the object from GetOrCreate, which loads the package when needed, then
 * configures and shows it. Construction also plugs this object's helpers into the back-to-main,
 * battle and advertisement services, and the destructor takes back the two it lent by raw pointer.
 */
#include "src/ui/UiServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/platform/Screen.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/UiFontManager.h"
#include "engine/ui/UiPackage.h"
#include "engine/ui/UiRoot.h"
#include "src/base/BackMainServices.h"
#include "src/base/Define.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/config/LanguageHelper.h"
#include "src/ui/Com_BuildMegView.h"
#include "src/ui/UiBattleWindow.h"
#include "src/ui/UiCodeHelper.h"
#include "src/ui/UiWindowFactory.h"

namespace siege {
namespace {
constexpr const char* ToastComponent = "Com_TextTip";

// Answers for BackMainServices by asking the window manager. HasService is tested first, so both
// answers are false while no manager exists.
class WindowBackMainContext : public IBackMainContext {
public:
  bool IsMainMenuOpen() const override {
    return engine::HasService<UiServices>() && engine::Service<UiServices>().IsWindowOpen(UiEnum::Panel_Main);
  }
  bool IsGuideRunning() const override {
    return engine::HasService<UiServices>() && engine::Service<UiServices>().Ports().IsGuideRunning();
  }
};
}  // namespace

// The window classes are registered first, because GetOrCreate depends on the factory knowing
// them. The context and the overlay are handed out as raw pointers while the unique_ptr members
// keep ownership, so the destructor has to withdraw them.
UiServices::UiServices()
    : ports(std::make_shared<IUiGamePorts>()),
      backMainContext(std::make_unique<WindowBackMainContext>()),
      adOverlay(std::make_unique<UiAdOverlay>()) {
  UiWindowFactory::RegisterGameWindows();
  ReadScreen();
  engine::UiRoot& root = engine::UiRoot::Instance();
  root.modalLayerColor = engine::UiColor(0.0f, 0.0f, 0.0f, 0.6f);
  root.bringWindowToFrontOnClick = false;
  // Idle repeat components belong to the recycle holder of the scene.
  Define::UiRecycle();
  engine::Service<BackMainServices>().SetContext(backMainContext.get());
  engine::Service<BattleHooks>().SetWindow(std::make_shared<UiBattleWindow>());
  engine::Service<engine::AdNetwork>().Overlay().SetView(adOverlay.get());
}

// Each pointer is cleared only if the other service still exists and still holds ours; one that
// somebody else has set since is left in place.
UiServices::~UiServices() {
  if (engine::HasService<engine::AdNetwork>() &&
      engine::Service<engine::AdNetwork>().Overlay().View() == adOverlay.get()) {
    engine::Service<engine::AdNetwork>().Overlay().SetView(nullptr);
  }
  if (engine::HasService<BackMainServices>() &&
      &engine::Service<BackMainServices>().Context() == backMainContext.get()) {
    engine::Service<BackMainServices>().SetContext(nullptr);
  }
}

void UiServices::ReadScreen() {
  FullScreenMove = 44;
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  // Tall means strictly above 2.0: 1080 x 2340 gives about 2.17 and a UiMoveDis of 44, while 1080
  // x 1920 gives about 1.78 and 0. The width test keeps an unknown screen size from dividing by
  // zero and counts it as not tall.
  if (width > 0 && static_cast<float>(height) / static_cast<float>(width) > TallScreenRatio) {
    IsFullScreen = true;
    UiMoveDis = FullScreenMove;
  } else {
    IsFullScreen = false;
    UiMoveDis = 0;
  }
}

// The tuning holds two angles, x for ordinary screens and y for tall ones. Without a loaded tuning
// the current angle stays as it is. IsFullScreen must be up to date, so ReadScreen comes first
// after a size change.
void UiServices::ApplyCameraFieldView() const {
  if (const auto& camera = engine::Service<GameConfigService>().GameCameraConfig) {
    CameraController::CurCameraFieldView = IsFullScreen ? camera->CameraFieldView.y : camera->CameraFieldView.x;
  }
}

void UiServices::SetupFonts() {
  engine::UiFontManager& fonts = engine::Service<engine::UiFontManager>();
  fonts.RegisterFont(engine::UiFontManager::DefaultFontName);
  fonts.RegisterAlias("Nokia Pure S40 HANS", engine::UiFontManager::DefaultFontName);
  fonts.SetDefaultFont(engine::UiFontManager::DefaultFontName);
  ApplyLanguageFace();
}

// Languages without a case of their own, English included, use the Simplified Chinese face.
void UiServices::ApplyLanguageFace() {
  int face = engine::UiFontManager::SimplifiedChineseFace;
  switch (LanguageHelper::GetSystemLanguage()) {
    case SystemLanguage::ChineseTraditional: face = engine::UiFontManager::TraditionalChineseFace; break;
    case SystemLanguage::Japanese: face = engine::UiFontManager::JapaneseFace; break;
    case SystemLanguage::Korean: face = engine::UiFontManager::KoreanFace; break;
    default: break;
  }
  engine::Service<engine::UiFontManager>().SetFace(face);
}

void UiServices::SetPorts(std::shared_ptr<IUiGamePorts> value) {
  // Null brings back the default ports, so Ports() can dereference without a check.
  ports = value ? std::move(value) : std::make_shared<IUiGamePorts>();
}

void UiServices::AddPackage(UiPackageEnum uiPackageEnum) {
  const std::string name = ToString(uiPackageEnum);
  // A loaded package returns before the registrations below, so they run ahead of the load and are
  // in place when the first object is built from the package.
  if (engine::UiPackage::IsLoaded(name)) return;
  if (uiPackageEnum == UiPackageEnum::Public) {
    // The selection tick of the public package has no behaviour of its own yet; it builds as a plain component.
    engine::UiObjectFactory::SetPackageItemExtension(PublicSelectExtension,
                                                     [] { return std::make_shared<engine::UiComponent>(); });
  }
  if (uiPackageEnum == UiPackageEnum::Battle) {
    engine::UiObjectFactory::SetPackageItemExtension(BattleBuildMegExtension,
                                                     [] { return std::make_shared<Com_BuildMegView>(); });
  }
  engine::UiPackage::AddPackage(name);
}

// A window that already exists is returned whatever package is named. For a new one both the
// window object and its content pane must come out. If either is missing, or creation throws, the
// result is null and nothing is stored, so the next call tries again.
BaseUi* UiServices::GetOrCreate(UiEnum className, UiPackageEnum packageName) {
  if (auto it = allUi.find(className); it != allUi.end()) return it->second.get();
  const std::string windowClass = UiCodeHelper::GetClassName(className);
  std::shared_ptr<BaseUi> window;
  std::shared_ptr<engine::UiComponent> pane;
  try {
    AddPackage(packageName);
    window = UiWindowFactory::Create(windowClass);
    pane = std::dynamic_pointer_cast<engine::UiComponent>(
        engine::UiPackage::CreateObject(ToString(packageName), ToString(className)));
  } catch (const std::exception& error) {
    engine::Log::Error("{0}", error.what());
  }
  if (!window || !pane) {
    engine::Log::Warning("OpenWindow create window {0} failed", windowClass);
    return nullptr;
  }
  window->name = ToString(className);
  window->SetContentPane(pane);
  window->UiEnumId = className;
  allUi[className] = window;
  return window.get();
}

BaseUi* UiServices::OpenWindow(UiEnum className, UiLayer layer, UiPackageEnum packageName, bool isModal,
                               WindowAnimationType windowAnimationType, const UiValues& values) {
  BaseUi* window = GetOrCreate(className, packageName);
  if (window == nullptr || window->IsShowing()) return window;
  // An entry can remain from a window that has stopped showing but was not yet forgotten. emplace
  // then keeps it, which is harmless: allUi holds one object per name, so the pointer is the same.
  openedUi.emplace(className, window);
  window->IsPopupWindow = false;
  window->SetModal(isModal);
  window->SetSortingOrder(static_cast<int>(layer));
  // Layer, modality, values and animation are set before OpenPanel so that the window can use them
  // while it opens.
  window->SetValues(values);
  window->AnimationType = windowAnimationType;
  window->OpenPanel();
  return window;
}

// Starts the closing but leaves the table entry; that goes when BaseUi calls ForgetOpened. Until
// then IsWindowOpen still answers true, and a second call does nothing once the window no longer
// shows.
void UiServices::CloseWindow(UiEnum className) {
  auto it = openedUi.find(className);
  if (it == openedUi.end() || !it->second->IsShowing()) return;
  it->second->ClosePanel();
}

bool UiServices::IsWindowOpen(UiEnum className) const { return openedUi.count(className) > 0; }

// The window itself stays in allUi, so the next OpenWindow reuses the same object.
bool UiServices::ForgetOpened(UiEnum className) { return openedUi.erase(className) > 0; }

void UiServices::LogNotCreated(UiEnum className) {
  engine::Log::Warning("GetWindow window {0} not created", ToString(className));
}

void UiServices::LogNotOpened(UiEnum className) {
  engine::Log::Error("GetOpenedWindow window {0} not opened", ToString(className));
}

// A win message is a real window and goes through OpenWindow. Any other toast is a pooled
// component placed straight on the root, so several can be on screen at once and none appears in
// the window tables.
void UiServices::ShowToast(const std::string& str, bool isWin) {
  if (isWin) {
    OpenWindow(UiEnum::Panel_WinMeg, UiLayer::Middle, UiPackageEnum::Public, false, WindowAnimationType::None, {str});
    return;
  }
  AddPackage(UiPackageEnum::Public);
  engine::UiNodePtr toast = CreateRepeatGCom(UiPackageEnum::Public, ToastComponent);
  auto component = std::dynamic_pointer_cast<engine::UiComponent>(toast);
  if (!component) return;
  if (engine::UiNode* text = component->GetChild(ToastText)) text->SetText(str);
  engine::UiRoot& root = engine::UiRoot::Instance();
  component->SetSortingOrder(ToastSortingOrder);
  root.AddChild(component);
  component->Center();
  engine::UiTransition* transition = component->GetTransitionAt(0);
  std::weak_ptr<engine::UiNode> weak = component;
  // Runs when the animation ends, possibly after the toast or the manager is gone, hence the weak
  // pointer and the service test.
  auto finish = [weak] {
    if (auto done = weak.lock(); done && engine::HasService<UiServices>())
      engine::Service<UiServices>().RecycleRepeatGCom(done);
  };
  if (transition == nullptr) {
    // A toast without its animation would stay forever; it goes at once instead.
    finish();
    return;
  }
  transition->Play(finish);
}

void UiServices::OpenLoadMask() {
  engine::Log::Info("打开加载界面");
  OpenWindow(UiEnum::Panel_LoadingMask, UiLayer::High, UiPackageEnum::Public, false, WindowAnimationType::None);
}

void UiServices::CloseLoadMask() { CloseWindow(UiEnum::Panel_LoadingMask); }

void UiServices::OpenGoldReward(int state, bool victory, UiLayer uiLayer) {
  // State 1 is the one that is tracked, with a second event for new players. State and victory are
  // passed on to the window as its values.
  if (state == 1) {
    ports->TrackEvent("OpenSupperReward");
    if (ports->CheckNewPlayer()) ports->TrackEvent("OpenSupperReward_NewPlayer");
  }
  OpenWindow(UiEnum::Panel_GoldReward, uiLayer, UiPackageEnum::Main, false, WindowAnimationType::Scale,
             {state, victory});
}

void UiServices::OpenHandBook(int index, bool isGuidance) {
  OpenWindow(UiEnum::Panel_HandBook, UiLayer::Low, UiPackageEnum::Public, false, WindowAnimationType::None,
             {index, isGuidance});
}

engine::UiNodePtr UiServices::CreateRepeatGCom(UiPackageEnum packageName, const std::string& comName) {
  return pool.GetObject(std::string(engine::UiPackage::UrlPrefix) + ToString(packageName) + "/" + comName);
}

void UiServices::RecycleRepeatGCom(const engine::UiNodePtr& component) {
  if (!component) return;
  // Detached before it goes back, so the pool cannot hand out a component that still hangs on the
  // screen.
  component->RemoveFromParent();
  pool.ReturnObject(component);
}

void UiServices::PlayNormalBtnSound() { ports->PlaySound(NormalButtonSound); }

}  // namespace siege
