// UiTest: the fixture of the window tests. A fresh game with the shipped
// tables (for the language texts) and the UI packages, plus helpers that
// drive the tree the way a finger does: through injected touches and frames.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRoot.h"
#include "src/config/ConfigService.h"
#include "src/config/LanguageHelper.h"
#include "src/resources/ResourcesService.h"
#include "src/shell/AssetTypes.h"
#include "src/ui/UiServices.h"
#include "support/GameTest.h"

namespace siege::test {

class UiTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Reset();
    engine::Screen::SetSize(engine::Screen::DesignWidth, engine::Screen::DesignHeight);
    RegisterAssetTypes();
    engine::World::Create("GameController")->AddComponent<ResourcesService>();
    engine::Service<ConfigService>().PreLoad();
    LanguageHelper::SetDeviceLanguageSource([] { return SystemLanguage::English; });
    LanguageHelper::SetSystemLanguage(SystemLanguage::English);
    UiServices::SetupFonts();
  }
  void TearDown() override {
    engine::Input::Reset();
    GameTest::TearDown();
  }

  UiServices& ui() { return engine::Service<UiServices>(); }
  engine::UiAutomation driver;
};

}  // namespace siege::test
