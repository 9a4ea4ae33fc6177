// UiEnums: the window ids, layers, packages and window animations of the
// window manager, the values an open call hands a window, and their names
// (the id names appear in log messages and name the package items).
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace siege {

enum class UiEnum : int32_t {
  Panel_Battle = 0,
  Panel_BestGrade = 1,
  Panel_Pause = 2,
  Panel_Victor = 3,
  Panel_GoldReward = 4,
  Panel_Main = 5,
  Panel_PowerUp = 6,
  Panel_Setting = 7,
  Panel_SkinAdd = 9,
  Panel_SkinMachine = 10,
  Panel_SkinShop = 11,
  Panel_Upgrades = 12,
  Panel_Evaluate = 13,
  Panel_FlyItem = 14,
  Panel_Guide = 15,
  Panel_HandBook = 16,
  Panel_LoadingMask = 17,
  Panel_WinMeg = 18,
};

// The value is the window's sorting order; higher is drawn above.
enum class UiLayer : int32_t {
  Lowest = 0,
  Low = 20,
  GuideSpecial = 25,
  InfoPanel = 30,
  Middle = 40,
  MiddleHigh = 50,
  High = 60,
  Highest = 100,
};

enum class UiPackageEnum : int32_t { Null = 0, Battle = 1, Main = 2, Public = 3 };

enum class WindowAnimationType : int32_t { None = 0, Scale = 1, Delay = 2 };

// One value of an open call, read by position in the window's SetValues.
using UiValue = std::variant<bool, int, std::string>;
using UiValues = std::vector<UiValue>;

// Every window id, in value order.
const std::vector<UiEnum>& AllUiEnums();
// "Panel_Main"; a value outside the list is written as its number.
std::string ToString(UiEnum value);
// "Main"; the name the package file and URLs use.
std::string ToString(UiPackageEnum value);

}  // namespace siege
