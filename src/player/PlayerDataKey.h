// PlayerDataKey: every member name of the save object, whichever service owns
// the entry behind it.
#pragma once

#include <string_view>

namespace siege {

// Gives the save entries their member names as short decimal strings, with the readable name kept
// only in code. The PlayerDataServices constructor pairs many of these keys with a typed entry and
// its default, so the key decides which stored value an entry reads back. A changed number cuts
// existing saves off from their value, and a number used twice would make two entries share one
// member. The numbers have gaps, so a new key must be checked against the whole list.
struct PlayerDataKey {
  static constexpr std::string_view IsNewPlayer = "100";
  static constexpr std::string_view SystemLanguage = "101";
  static constexpr std::string_view IntHideKey = "102";
  static constexpr std::string_view IsOpenSpatialBlend = "103";
  static constexpr std::string_view CurrentVolume = "104";
  // Backs the entry called IsEffectMute in PlayerDataServices.
  static constexpr std::string_view IsSoundMute = "105";
  static constexpr std::string_view IsBGMMute = "106";
  static constexpr std::string_view FirstLoginDay = "108";
  static constexpr std::string_view LastPlayGameDay = "109";
  static constexpr std::string_view LastLoadDataGameVersion = "110";
  static constexpr std::string_view CurrentFrame = "111";
  static constexpr std::string_view TarvoloUserId = "150";
  static constexpr std::string_view InstallTime = "151";
  static constexpr std::string_view LoginDayCount = "152";
  static constexpr std::string_view LoginTimeCount = "153";
  static constexpr std::string_view LastLoginDay = "154";
  static constexpr std::string_view TotalPlayedTime = "155";
  static constexpr std::string_view TarvoloCustomEventHis = "157";
  static constexpr std::string_view NowLevelId = "201";
  // Backs LocalRoleDatas, the map of bought soldier levels.
  static constexpr std::string_view RoleDate = "400";
  static constexpr std::string_view GuideData = "401";
  static constexpr std::string_view AutoGold = "403";
  // Backs RecordSkin, the list of skin records per slot; UseSkin below holds just the one id in
  // use per slot.
  static constexpr std::string_view GetSkin = "404";
  static constexpr std::string_view UseSkin = "405";
  static constexpr std::string_view SkinGold = "406";
  static constexpr std::string_view SuperReward = "407";
  static constexpr std::string_view TodayGoldRewardCount = "800";
  static constexpr std::string_view CurLevel = "801";
  static constexpr std::string_view Gold = "802";
  static constexpr std::string_view IsShake = "803";
  static constexpr std::string_view UpgradesCount = "804";
  static constexpr std::string_view CurUpgradeType = "805";
  static constexpr std::string_view NewPlayerTime = "806";
  static constexpr std::string_view DataVersion = "807";
  static constexpr std::string_view ADTaskSaveData = "808";
  static constexpr std::string_view IsLoginAccount = "810";
  static constexpr std::string_view MaxLevelId = "811";
  static constexpr std::string_view IsNewDay = "812";
  static constexpr std::string_view TarvoloUserData = "813";
};

}  // namespace siege
