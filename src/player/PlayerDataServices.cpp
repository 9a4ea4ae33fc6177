/*
 * Holds the start-up, settings, gold, guide, advertisement-task and login logic over the typed
 * save entries. Simple entries change through SetValue, while maps and records are edited in place
 * through Mutable and then need their own Save call. The advertisement task lives in two places:
 * the saved index and rate, and curAdTask, the table row picked from that index, which has to be
 * refreshed whenever the index changes. InitData must therefore run before the task queries, after
 * the configuration tables are available.
 */
#include "src/player/PlayerDataServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "src/base/EventServices.h"
#include "src/config/ConfigService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/SkinServices.h"
#include "src/settings/BuildSettings.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace siege {
namespace {

std::string K(std::string_view key) { return std::string(key); }

// Splits at the dots and keeps empty pieces, so "1.2." gives 1, 2, 0 and an empty string gives a
// single 0. std::stoi reads leading digits, so "3b" counts as 3.
std::vector<int> VersionParts(const std::string& version) {
  std::vector<int> parts;
  size_t start = 0;
  while (true) {
    size_t dot = version.find('.', start);
    std::string piece = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    int value = 0;
    // A piece that is not a number counts as 0, as an empty one does.
    try {
      value = piece.empty() ? 0 : std::stoi(piece);
    } catch (const std::exception&) {
      value = 0;
    }
    parts.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

// Pairs each entry with its key and the default for a save without it. The frame default comes
// from the tuning, so the tuning must be bound before this service is first requested.
// ADTaskSaveData is qualified with siege because the member of the same name hides the type inside
// the class.
PlayerDataServices::PlayerDataServices()
    : IsOpenSpatialBlend(K(PlayerDataKey::IsOpenSpatialBlend), 0),
      CurrentVolume(K(PlayerDataKey::CurrentVolume), 100),
      IsEffectMute(K(PlayerDataKey::IsSoundMute), false),
      IsBGMMute(K(PlayerDataKey::IsBGMMute), false),
      IsShake(K(PlayerDataKey::IsShake), true),
      CurrentFrame(K(PlayerDataKey::CurrentFrame), PlayerBindings::Tuning().Frame()),
      FirstLoginDay(K(PlayerDataKey::FirstLoginDay), 0),
      LastPlayGameDay(K(PlayerDataKey::LastPlayGameDay), 0),
      LastLoadDataGameVersion(K(PlayerDataKey::LastLoadDataGameVersion), BuildSettings::Current().Version),
      DataVersion(K(PlayerDataKey::DataVersion), -100),
      IsNewDay(K(PlayerDataKey::IsNewDay), 1),
      NowLevelId(K(PlayerDataKey::NowLevelId), FirstLevelId),
      MaxLevelId(K(PlayerDataKey::MaxLevelId), FirstLevelId),
      Gold(K(PlayerDataKey::Gold), StartGold),
      TodayGoldRewardCount(K(PlayerDataKey::TodayGoldRewardCount), DailyGoldRewards),
      SuperReward(K(PlayerDataKey::SuperReward), 0),
      IsLoginAccount(K(PlayerDataKey::IsLoginAccount), 0),
      LocalRoleDatas(K(PlayerDataKey::RoleDate), {}),
      UpgradesCount(K(PlayerDataKey::UpgradesCount), {}),
      CurUpGradesType(K(PlayerDataKey::CurUpgradeType), 0),
      allGuideData(K(PlayerDataKey::GuideData), {}),
      AutoGold(K(PlayerDataKey::AutoGold), LocalAutoGold()),
      RecordSkin(K(PlayerDataKey::GetSkin), {}),
      UseSkin(K(PlayerDataKey::UseSkin), {}),
      ADTaskSaveData(K(PlayerDataKey::ADTaskSaveData), siege::ADTaskSaveData()),
      isNewPlayer(K(PlayerDataKey::IsNewPlayer), 1),
      newPlayerTime(K(PlayerDataKey::NewPlayerTime), 0) {}

// Narrowed to int because the save entries that hold times are int.
int PlayerDataServices::NowSeconds() const { return static_cast<int>(PlayerBindings::Clock().ClientNowSeconds()); }

// Asking changes the answer: the first call clears the mark, so later calls return false. Use
// CheckNewPlayer to ask whether the new-player period is still running.
bool PlayerDataServices::IsNewPlayer() {
  if (isNewPlayer.Value() != 1) return false;
  isNewPlayer.SetValue(0);
  SetNewPlayerTime();
  return true;
}

// Stores the end of the period, not its start. Called at second 1000 it stores 87400, and
// CheckNewPlayer holds up to second 87399.
void PlayerDataServices::SetNewPlayerTime() { newPlayerTime.SetValue(NowSeconds() + NewPlayerSeconds); }

bool PlayerDataServices::CheckNewPlayer() { return NowSeconds() < newPlayerTime.Value(); }

// The first differing part decides, compared as a number: 1.2.9 to 1.10.0 is later because 10
// exceeds 2. Equal versions give false, and so does 1.2 to 1.2.1, where the part counts differ.
bool PlayerDataServices::CheckVersion(const std::string& oldVersion, const std::string& newVersion) {
  std::vector<int> oldParts = VersionParts(oldVersion);
  std::vector<int> newParts = VersionParts(newVersion);
  if (oldParts.size() != newParts.size()) return false;
  for (size_t i = 0; i < oldParts.size(); ++i) {
    if (newParts[i] < oldParts[i]) return false;
    if (newParts[i] > oldParts[i]) return true;
  }
  return false;
}

void PlayerDataServices::VersionSkin() {
  auto& records = RecordSkin.Mutable();
  auto& inUse = UseSkin.Mutable();
  bool added = false;
  for (SkinType slot : EquipSkinTypes) {
    // Only the presence of the slot counts, so existing records and the skin in use are left alone
    // and a repeated call changes nothing.
    if (records.count(slot)) continue;
    int id = engine::Service<SkinServices>().GetDefaultSkinID(slot);
    // Passing false for isNew gives the record OwnedADCount, which is what makes the default skin
    // count as owned.
    records[slot] = {LocalSkin(id, false)};
    inUse.erase(slot);
    inUse[slot] = id;
    added = true;
  }
  if (added) {
    RecordSkin.Save();
    UseSkin.Save();
  }
}

// Until this has run adTaskCount is 0, so CheckHaveADTask and CanGetReward answer false.
void PlayerDataServices::InitData() {
  adTaskCount = static_cast<int>(engine::Service<ConfigService>().GetAll<ADTaskConfig>().size());
  RefreshAdTaskConfig();
}

void PlayerDataServices::ChangeShake() { IsShake.SetValue(!IsShake.Value()); }

// Saves the choice and also applies it to the running engine at once.
void PlayerDataServices::ChangeFrame(int frame) {
  CurrentFrame.SetValue(frame);
  engine::Time::targetFrameRate = frame;
}

// The stored maximum only rises; the result tells whether id set a new one.
bool PlayerDataServices::SetMaxLevelId(int id) {
  if (MaxLevelId.Value() >= id) return false;
  MaxLevelId.SetValue(id);
  return true;
}

// Gold stays within 0 and the largest int whatever is added, so a full purse never turns negative.
int PlayerDataServices::SaturatedGold(long long balance) {
  return static_cast<int>(std::clamp<long long>(balance, 0, std::numeric_limits<int>::max()));
}

void PlayerDataServices::AddGold(int number) {
  // Widened before adding, since the int sum could overflow before the clamp sees it. A balance of
  // 300 with -500 added ends at 0. No RefreshGold event is sent here, unlike in UseGold.
  Gold.SetValue(SaturatedGold(static_cast<long long>(Gold.Value()) + number));
}

// Refuses a price above the balance without changing anything or sending the event; spending the
// exact balance is allowed.
bool PlayerDataServices::UseGold(int number) {
  if (Gold.Value() < number) return false;
  Gold.SetValue(SaturatedGold(static_cast<long long>(Gold.Value()) - number));
  EventServices::Broadcast(CustomEventType::RefreshGold);
  return true;
}

bool PlayerDataServices::CanGetAdGoldReward() { return TodayGoldRewardCount.Value() > 0; }

void PlayerDataServices::ResetTodayGoldRewardCount() { TodayGoldRewardCount.SetValue(DailyGoldRewards); }

void PlayerDataServices::ResetSuperReward() { SuperReward.SetValue(0); }

void PlayerDataServices::AddSuperReward(int value) { SuperReward.SetValue(SuperReward.Value() + value); }

int PlayerDataServices::GetSuperReward() { return SuperReward.Value(); }

void PlayerDataServices::SetGuideData(GuideType guideType, uint32_t stepCode, bool finish) {
  auto& guides = allGuideData.Mutable();
  auto it = guides.find(guideType);
  if (it != guides.end()) {
    it->second.StepCode = stepCode;
    it->second.Finish = finish;
  } else {
    guides.emplace(guideType, LocalGuideData(stepCode, finish));
  }
  allGuideData.Save();
}

// Leaves data untouched when there is no record, so check the result before using it.
bool PlayerDataServices::GetGuideData(GuideType guideType, LocalGuideData& data) {
  const auto& guides = allGuideData.Value();
  auto it = guides.find(guideType);
  if (it == guides.end()) return false;
  data = it->second;
  return true;
}

// True while the guide still has to be played: a guide without a record counts as unfinished.
bool PlayerDataServices::HaveGuide(GuideType guideType) {
  const auto& guides = allGuideData.Value();
  auto it = guides.find(guideType);
  return it == guides.end() || !it->second.Finish;
}

// Picks the row whose Index equals the saved one and falls back to the first row when none
// matches. An empty table throws before curAdTask is changed.
void PlayerDataServices::RefreshAdTaskConfig() {
  auto rows = engine::Service<ConfigService>().GetAll<ADTaskConfig>();
  if (rows.empty()) throw std::out_of_range("the advertisement task table has no rows");
  int index = ADTaskSaveData.Value().CurIndex;
  curAdTask = rows.front();
  for (const auto& row : rows) {
    if (row->Index == index) {
      curAdTask = row;
      break;
    }
  }
}

// Relies on row indexes counting up from 0: with 4 rows, CurIndex 0 to 3 has a task and 4 means
// all are done.
bool PlayerDataServices::CheckHaveADTask() { return ADTaskSaveData.Value().CurIndex < adTaskCount; }

bool PlayerDataServices::CanGetReward() {
  // The first test matters once the tasks are used up, because curAdTask may then be the fallback
  // first row and not a real task.
  return CheckHaveADTask() && curAdTask && ADTaskSaveData.Value().CurRate >= curAdTask->AdCount;
}

// An advertisement that was not completed adds nothing. The progress is saved before the main
// menu, if open, redraws it.
void PlayerDataServices::ADTaskComplete(bool complete) {
  if (!complete) return;
  ADTaskSaveData.Mutable().CurRate += 1;
  ADTaskSaveData.Save();
  IPlayerWindows& windows = PlayerBindings::Windows();
  if (windows.IsMainMenuOpen()) windows.RefreshAdTask();
}

void PlayerDataServices::ChangeAdTask() {
  auto& data = ADTaskSaveData.Mutable();
  data.CurRate = 0;
  data.CurIndex += 1;
  // Must follow the index change, as the row is looked up by CurIndex. The reward getters describe
  // the new task from here on, so read the finished task's reward before calling ChangeAdTask.
  RefreshAdTaskConfig();
  ADTaskSaveData.Save();
}

// Gives 0 while no row has been chosen, which also makes the gold reward 0. With a level reward of
// 50 and a multiple of 3, GetCurTaskGoldRewardNumber gives 150.
int PlayerDataServices::GetCurAdTaskMultiple() { return curAdTask ? curAdTask->GoldMultiple : 0; }

int PlayerDataServices::GetCurTaskGoldRewardNumber() {
  return PlayerBindings::Host().GetCurLevelGoldReward() * GetCurAdTaskMultiple();
}

void PlayerDataServices::ResetAdTaskData() {
  auto& data = ADTaskSaveData.Mutable();
  data.CurIndex = 0;
  data.CurRate = 0;
  ADTaskSaveData.Save();
  // The row chosen before the day changed would otherwise stay the current task.
  RefreshAdTaskConfig();
  IPlayerWindows& windows = PlayerBindings::Windows();
  if (windows.IsMainMenuOpen()) windows.RefreshAdTask();
}

int PlayerDataServices::GetCurAdTaskMaxRate() { return curAdTask ? curAdTask->AdCount : 0; }

bool PlayerDataServices::IsLoggedIn() { return IsLoginAccount.Value() == 1; }

void PlayerDataServices::SetLoginState() {
  engine::Log::Info("改变登陆状态");
  IsLoginAccount.SetValue(1);
}

}  // namespace siege
