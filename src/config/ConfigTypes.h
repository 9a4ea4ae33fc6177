// The enumerations the table rows store as plain 32-bit integers. The tables
// hold their numbers; any number parses, so a value outside the named ones is
// kept as it is written.
#pragma once

#include <cstdint>

namespace siege {

// How an ad group is loaded: Waste groups reload every unit even when one is ready.
enum class GroupLoadType : int32_t { Normal = 0, Waste = 1 };

enum class AdUsePlatform : int32_t { IOS = 0, ANDROID = 1 };

enum class AdPrice : int32_t { Top = 1, High = 2, Middle = 3, Low = 4, Auto = 5 };

// The advertisement network of a unit by its network code (1 to 10). Only
// code 2, the network the game ships with, is served.
enum class AdPlatform : int32_t {
  Network1 = 1,
  Network2 = 2,
  Network3 = 3,
  Network4 = 4,
  Network5 = 5,
  Network6 = 6,
  Network7 = 7,
  Network8 = 8,
  Network9 = 9,
  Network10 = 10,
};

enum class AdType : int32_t { Video = 1, Screen = 2, Native = 3, Other = 4 };

}  // namespace siege
