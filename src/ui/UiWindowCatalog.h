// UiWindowCatalog: every window the game can open, found from the window-id
// table, the window factory and the loaded UI packages (a new window class
// and its package item make a new entry, nothing else), with the layer and
// the open values a window is shown with outside its game flow. The
// screenshot tool and the window tests walk it.
#pragma once

#include "src/ui/UiEnums.h"

#include <functional>
#include <string>
#include <vector>

namespace siege {

class BaseUi;

struct UiWindowVariant {
  // Added to file and test names ("victory"); empty for the only variant.
  std::string Name;
  // Made when the window opens, so texts among them follow the language chosen then.
  std::function<UiValues()> Values;
  // What the game hands the window by a call once it is open, for windows whose content does not
  // come with the open values (a prompt's texts, a mask's target, a flight); may be empty.
  std::function<void(BaseUi&)> Fill = nullptr;
  // Frames to let pass before the window is looked at; 0 for the default. A flight is caught in the air.
  int SettleFrames = 0;
  // Shown over the open main menu, as the game shows it: a mask on one of its buttons, gold flying to its counter.
  bool OverMainMenu = false;
};

struct UiWindowEntry {
  UiEnum Id = UiEnum::Panel_Main;
  std::string ClassName;
  UiPackageEnum Package = UiPackageEnum::Null;
  UiLayer Layer = UiLayer::Low;
  // Opened modal by the game (the root's modal layer under it instead of its own dim).
  bool Modal = false;
  std::vector<UiWindowVariant> Variants;
  // Battle windows are shown over a battle, the others over the main menu.
  bool NeedsBattle() const { return Package == UiPackageEnum::Battle; }
};

class UiWindowCatalog {
public:
  // Adds the three packages and lists, in id order, every id whose class is registered
  // and whose component one of the packages holds.
  static std::vector<UiWindowEntry> Openable();
  static UiLayer LayerOf(UiEnum id);
  // The open values of `id`; one variant without values unless the table names some.
  static std::vector<UiWindowVariant> VariantsOf(UiEnum id);
};

}  // namespace siege
