// PlayerDataServices: the player's persistent state as typed save entries:
// level progress, gold, settings, skin records, soldier levels, guide
// progress, advertisement tasks and daily counters, with the start-up
// migrations and the operations on them. Windows and services call it.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/config/ADTaskConfig.h"
#include "src/player/HideLocalData.h"
#include "src/player/LocalDataKinds.h"
#include "src/player/PlayerDataKey.h"
#include "src/player/PlayerEnums.h"
#include "src/player/PlayerRecords.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace siege {

class PlayerDataServices {
public:
  static constexpr int FirstLevelId = 10001;
  static constexpr int StartGold = 300;
  static constexpr int DailyGoldRewards = 5;
  static constexpr int DailyUpgradeOffers = 5;
  static constexpr int NewPlayerSeconds = 86400;

  // Settings.
  LocalDataInt IsOpenSpatialBlend;
  LocalDataInt CurrentVolume;
  LocalDataBool IsEffectMute;
  LocalDataBool IsBGMMute;
  LocalDataBool IsShake;
  HideLocalDataInt CurrentFrame;
  // Days and versions.
  LocalDataInt FirstLoginDay;
  LocalDataInt LastPlayGameDay;
  LocalDataString LastLoadDataGameVersion;
  LocalDataInt DataVersion;
  LocalDataInt IsNewDay;
  // Levels and gold.
  LocalDataInt NowLevelId;
  LocalDataInt MaxLevelId;
  LocalDataInt Gold;
  LocalDataInt TodayGoldRewardCount;
  LocalDataInt SuperReward;
  LocalDataInt IsLoginAccount;
  // Records.
  LocalDataDic<RoleType, LocalRoleData> LocalRoleDatas;
  LocalDataDic<RoleType, int> UpgradesCount;
  LocalDataInt CurUpGradesType;
  LocalDataDic<GuideType, LocalGuideData> allGuideData;
  LocalDataCus<LocalAutoGold> AutoGold;
  LocalDataDic<SkinType, std::vector<LocalSkin>> RecordSkin;
  LocalDataDic<SkinType, int> UseSkin;
  LocalDataCus<siege::ADTaskSaveData> ADTaskSaveData;

  int CloudDataVersion = -1;
  int TodayGoldRewardMaxCount = DailyGoldRewards;

  // Start-up and versions.
  // True once, on the very first run: clears the mark and starts the new-player period.
  bool IsNewPlayer();
  void SetNewPlayerTime();
  bool CheckNewPlayer();
  // True when newVersion is strictly later than oldVersion and both have as many parts.
  static bool CheckVersion(const std::string& oldVersion, const std::string& newVersion);
  // Gives every skin slot without a record its default skin, owned and in use.
  void VersionSkin();
  void InitData();

  // Settings.
  void ChangeShake();
  void ChangeFrame(int frame);

  // Levels.
  bool SetMaxLevelId(int id);

  // Gold.
  void AddGold(int number);
  static int SaturatedGold(long long balance);
  bool UseGold(int number);
  bool CanGetAdGoldReward();
  void ResetTodayGoldRewardCount();

  // Super-reward counter.
  void ResetSuperReward();
  void AddSuperReward(int value);
  int GetSuperReward();

  // Guides.
  void SetGuideData(GuideType guideType, uint32_t stepCode, bool finish);
  bool GetGuideData(GuideType guideType, LocalGuideData& data);
  bool HaveGuide(GuideType guideType);

  // Advertisement tasks.
  void RefreshAdTaskConfig();
  bool CheckHaveADTask();
  bool CanGetReward();
  void ADTaskComplete(bool complete);
  void ChangeAdTask();
  int GetCurAdTaskMultiple();
  int GetCurTaskGoldRewardNumber();
  void ResetAdTaskData();
  int GetCurAdTaskMaxRate();

  // Login.
  bool IsLoggedIn();
  void SetLoginState();

  // Skin records.
  LocalSkin* FindLocalSkin(SkinType slot, int id);
  int GetUseSkin(SkinType slot);
  void SetUseSkin(SkinType slot, int id);
  // One more advertisement for the skin; true when it became owned.
  bool SetADCount(SkinType slot, int id);
  int GetADCount(SkinType slot, int id);
  bool GetSkinHaveAD(SkinType slot, int id);
  int GetSkinADTime(SkinType slot, int id);
  // Owned skins among the Clothes records.
  int GetRoleSKinNumber();
  std::vector<int> GetNewSkinID(SkinType slot);
  // Whether a record counts as owned for its slot.
  bool IsOwned(SkinType slot, const LocalSkin& skin);

  // Soldier levels and daily upgrade offers.
  void AddRoleLevel(RoleType kind, int level);
  int GetRoleLevel(RoleType kind);
  int GetRoleCombineLevel(RoleType kind);
  void CheckUpgradesCount();
  void RefreshUpgradesCount();
  void UpgradesRole(RoleType kind);
  bool CanUpgradesRole(RoleType kind);
  void RefreshCurUpgradesType();

private:
  friend class engine::ServiceSet;
  PlayerDataServices();

  static int NextRoleId();
  int NowSeconds() const;

  LocalDataInt isNewPlayer;
  LocalDataInt newPlayerTime;
  std::shared_ptr<ADTaskConfig> curAdTask;
  int adTaskCount = 0;
  int upperRoleType = 0;
};

}  // namespace siege
