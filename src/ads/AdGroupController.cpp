/*
 * Turns a scene's request for an ad into a show or a timed wait, and later passes the outcome to
 * the caller. The constructor collects the table rows, Init indexes them, and StartShow either
 * shows a ready group priced under 10 or starts a wait that the runner's ticks drive through
 * WaitTick. The callbacks stay in fields meanwhile: OnUnitClosed takes the completion, and a wait
 * that runs out takes the timeout callback. Init must run before a show can succeed. Video and
 * click totals are saved at each change and reported at set counts.
 */
#include "src/ads/AdGroupController.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"
#include "src/ads/AdBase.h"
#include "src/ads/AdGameObject.h"
#include "src/ads/AdHooks.h"
#include "src/ads/PlatformController.h"
#include "src/config/ConfigService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace siege {
namespace {

constexpr std::array<int, 7> VideoMilestones{3, 6, 8, 12, 18, 25, 30};
constexpr std::array<int, 7> NewPlayerVideoMilestones{1, 3, 5, 10, 20, 30, 40};
constexpr std::array<int, 5> ClickMilestones{1, 3, 5, 10, 20};
// 15 s at 0.1 s a tick gives 150 ticks. Rounding keeps a quotient just under a whole number from
// losing one.
const int WaitTicks = static_cast<int>(std::lround(AdGroupController::WaitTime / AdGameObject::TickSeconds));
constexpr int UnlabelledNetwork = 8;
constexpr int LastLabelledNetwork = 9;

// Matches exact counts, not thresholds: with VideoMilestones a count of 6 matches and 7 does not.
template <size_t N>
bool IsMilestone(const std::array<int, N>& milestones, int count) {
  return std::find(milestones.begin(), milestones.end(), count) != milestones.end();
}

IAdTracking& Tracking() { return engine::Service<AdHooks>().Tracking(); }

}  // namespace

// Collects the rows once, so Init can rebuild its lookups from them without going back to the
// tables. The counters are read here too, which needs AdHooks at construction.
AdGroupController::AdGroupController() {
  const ConfigService& config = engine::Service<ConfigService>();
  for (const auto& group : config.GetAll<AdGroup>()) {
    if (group->AdUsePlatform == AdUsePlatform::ANDROID) _adGroupInfo.push_back(group);
  }
  _adUnitInfo = config.GetAll<AdUnit>();
  _adSceneInfo = config.GetAll<AdScene>();
  _videoTimes = ReadCounter(VideoTimesKey);
  _videoClickTimes = ReadCounter(VideoClickTimesKey);

  engine::Object* object = engine::World::Create(RunnerName);
  engine::World::SetDontDestroyOnLoad(object);
  object->AddComponent<AdGameObject>();
  runner = object;
}

// Looks the object up again on each call and may return null, so callers check the result before
// they add or remove the wait action.
AdGameObject* AdGroupController::Runner() const {
  engine::Object* object = runner.Get();
  return object ? object->GetComponent<AdGameObject>() : nullptr;
}

void AdGroupController::Init() {
  engine::Log::Info("AdGroupControllerInit");
  _adGroups.clear();
  for (const auto& group : _adGroupInfo) {
    std::vector<std::shared_ptr<AdUnit>> units;
    for (int unitId : group->Units) {
      // A unit id without a row is dropped and the rest keep their order: with no row for 9, the
      // list 3, 9, 5 becomes 3, 5.
      auto it =
          std::find_if(_adUnitInfo.begin(), _adUnitInfo.end(), [&](const auto& row) { return row->Id == unitId; });
      if (it != _adUnitInfo.end()) units.push_back(*it);
    }
    // Groups of one type are appended in table order, and that order is the waterfall order used
    // later.
    _adGroups[group->GroupType].emplace_back(group, std::move(units));
  }
  _adScenes.clear();
  // When two rows share a name, emplace keeps the first.
  for (const auto& scene : _adSceneInfo) _adScenes.emplace(scene->Name, scene);
  engine::Service<PlatformController>().Init();
  _isInit = true;
}

int AdGroupController::ReadCounter(const char* key) const {
  std::string text;
  try {
    text = engine::Service<AdHooks>().PlayerData().GetSecretString(key, "0");
    size_t used = 0;
    int value = std::stoi(text, &used);
    // The whole text must be a number of zero or more: "12" gives 12, while "12x" stops after two
    // of three characters and "-4" is negative, so both fall through to 0. Text that stoi cannot
    // read or that overflows int throws and ends the same way.
    if (used == text.size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  // A damaged counter only costs its milestones; the game must still start.
  engine::Log::Warning("ad counter {0} is unreadable, counting from 0", key);
  return 0;
}

void AdGroupController::SaveCounter(const char* key, int value) const {
  engine::Service<AdHooks>().PlayerData().SetSecretString(key, std::to_string(value));
}

// An empty scene name counts as known and means group type 0. An unknown name also returns 0, so
// callers must check `known` before using the result.
int AdGroupController::GroupTypeOf(const std::string& sceneId, bool& known) const {
  known = true;
  if (sceneId.empty()) return 0;
  auto it = _adScenes.find(sceneId);
  if (it == _adScenes.end()) {
    known = false;
    return 0;
  }
  return it->second->GroupType;
}

// The returned pointer refers into _adGroups, so it must not be kept across Init, which clears
// that map.
const std::vector<AdGroupUse>* AdGroupController::GroupsOf(const std::string& sceneId) const {
  bool known = false;
  int groupType = GroupTypeOf(sceneId, known);
  auto it = known ? _adGroups.find(groupType) : _adGroups.end();
  if (it != _adGroups.end() && !it->second.empty()) return &it->second;
  // Before Init the lookups are empty and any scene would seem missing, so nothing is reported
  // until then.
  if (_isInit && reportedScenes.insert(sceneId).second) {
    engine::Log::Error("ad scene \"{0}\" has no scene row or no group of its type", sceneId);
  }
  return nullptr;
}

bool AdGroupController::IsAnyAdReady(const std::string& sceneId) {
  if (!_isInit) return false;
  const std::vector<AdGroupUse>* groups = GroupsOf(sceneId);
  if (groups == nullptr) return false;
  return std::any_of(groups->begin(), groups->end(), [](const AdGroupUse& group) { return group.IsAnyOneReady(); });
}

bool AdGroupController::IsAnyAdReady(int adPrice, const std::string& sceneId) {
  if (!_isInit) return false;
  const std::vector<AdGroupUse>* groups = GroupsOf(sceneId);
  if (groups == nullptr) return false;
  // The limit is compared with each unit's own price, not with the price of its group.
  return std::any_of(groups->begin(), groups->end(),
                     [&](const AdGroupUse& group) { return group.IsAnyOneReady(adPrice); });
}

void AdGroupController::PreLoad() {
  // ShowLoad has already requested the loads the wait needs.
  if (_isInWait) return;
  for (const auto& [groupType, groups] : _adGroups) {
    for (const AdGroupUse& group : groups) {
      // A group priced exactly 10 is preloaded here, although StartShow leaves it to the wait; one
      // priced 11 is loaded only by a wait or a reload.
      if (group.Price() <= PriceTuple[0]) group.StartLoad();
    }
  }
}

void AdGroupController::StartShow(const std::string& sceneId, std::function<void()> waitAct, CompleteAct completeAct,
                                  std::function<void()> outTimeAct) {
  _curSceneId = sceneId;
  engine::Log::Info("sceneId = {0}", sceneId);
  const std::vector<AdGroupUse>* groups = _isInit ? GroupsOf(sceneId) : nullptr;
  // Both callbacks are stored before anything is shown, because FailShow, OnUnitClosed and
  // WaitTick take them from these fields, and a show that is refused can report its close before
  // StartShow returns.
  _completeAct = std::move(completeAct);
  _outTimeOut = std::move(outTimeAct);
  if (groups == nullptr) {
    // Nothing can ever serve this scene, so the caller hears of the failure now instead of never.
    FailShow();
    return;
  }
  // A second show replaces the first one's wait; two waits would both show an ad.
  if (_isInWait) CancelWait();

  bool known = false;
  int groupType = GroupTypeOf(sceneId, known);
  for (const AdGroupUse& group : *groups) {
    // The walk stops at the first group priced 10 or more. With prices 5, 12, 8 only the first is
    // tried at once; the other two are left to the wait.
    if (group.Price() >= PriceTuple[0]) break;
    if (group.IsAnyOneReady()) {
      group.StartShow();
      return;
    }
  }
  if (waitAct) waitAct();
  ShowLoad(groupType);
}

void AdGroupController::FailShow() {
  // Emptying the field before the call lets the callback start another show without its new
  // completion being erased here.
  CompleteAct act = std::exchange(_completeAct, nullptr);
  _outTimeOut = nullptr;
  if (act) act(false);
}

void AdGroupController::ShowLoad(int groupType) {
  _isInWait = true;
  _waitGroupType = groupType;
  for (const AdGroupUse& group : _adGroups[groupType]) group.StartLoad();
  _waitTicks = 0;
  // Kept in a field because the runner finds an action to remove by equality, so CancelWait has to
  // pass this same delegate.
  _waitShowLoad = engine::Delegate<void()>([this] { WaitTick(); });
  if (AdGameObject* ticker = Runner()) ticker->AddAction(_waitShowLoad);
}

void AdGroupController::WaitTick() {
  // The runner walks a copy of its actions and applies removals at the next tick, so a wait
  // cancelled by another action can still be called once more.
  if (!_isInWait) return;
  ++_waitTicks;
  const std::vector<AdGroupUse>& groups = _adGroups[_waitGroupType];
  for (const AdGroupUse& group : groups) {
    if (group.IsAnyOneReady()) {
      group.StartShow();
      CancelWait();
      return;
    }
    // A group still loading keeps its place: later groups are not shown ahead of it.
    if (group.IsAnyOneInLoad()) break;
  }
  // Ticks 1 to 149 end here. From tick 150 the loop below ignores loading groups, so a ready group
  // is shown even when an earlier one is still loading.
  if (_waitTicks < WaitTicks) return;

  for (const AdGroupUse& group : groups) {
    if (group.IsAnyOneReady()) {
      group.StartShow();
      CancelWait();
      return;
    }
  }
  Tracking().Event("AdWaitOutTime60s");
  CancelWait();
  // The stored completion is dropped as well, so a late close cannot answer a caller that gave up.
  _completeAct = nullptr;
  // Runs last, with the wait over and both fields empty, so the callback may begin a new show
  // whose state nothing here overwrites.
  if (auto act = std::exchange(_outTimeOut, nullptr)) act();
}

// Ends only the wait. The completion stays stored, because after a show OnUnitClosed still has to
// call it.
void AdGroupController::CancelWait() {
  _isInWait = false;
  if (AdGameObject* ticker = Runner(); ticker && _waitShowLoad) ticker->RemoveAction(_waitShowLoad);
  _waitShowLoad = nullptr;
}

// Works on the scene of the latest StartShow. Before the first one the name is empty, which means
// group type 0.
void AdGroupController::OnShowLoad() {
  bool known = false;
  int groupType = GroupTypeOf(_curSceneId, known);
  if (!known) return;
  auto it = _adGroups.find(groupType);
  if (it == _adGroups.end()) return;
  for (const AdGroupUse& group : it->second) group.StartLoad();
}

void AdGroupController::OnPlacementReady(const std::string& placementId) {
  Tracking().Event("AdLoadComplete", placementId);
}

void AdGroupController::OnPlacementLoadError(const std::string& placementId, bool isNoFill,
                                             const std::string& /*error*/) {
  Tracking().Event("ADLoadError", placementId);
  if (!isNoFill) return;
  for (const auto& unit : _adUnitInfo) {
    // A wait of 0 means no pause. The loop goes on after a match, so each row sharing the
    // placement sets its own pause: a wait of 60 at 200 s passes 260 as the end time.
    if (unit->PlacementId != placementId || unit->NoFillWait == 0) continue;
    engine::Service<PlatformController>().SetNoFill(static_cast<int>(unit->Platform), static_cast<int>(unit->Type),
                                                    placementId, AdBase::Now() + unit->NoFillWait);
  }
}

void AdGroupController::OnUnitClosed(const std::string& unitId, bool showSuccess) {
  OnShowLoad();
  // Taken out of the field before the call, so a repeated close finds nothing to run and a show
  // started by the callback keeps its own completion.
  CompleteAct act = std::exchange(_completeAct, nullptr);
  _outTimeOut = nullptr;
  if (act) act(showSuccess);

  std::shared_ptr<AdUnit> unit;
  bool found = TryGetAdUnitData(unitId, unit);
  if (found && unit->Type == AdType::Video) AddVideoTimes();
  if (!showSuccess) return;
  IAdTracking& tracking = Tracking();
  tracking.Event("AD_" + _curSceneId);
  if (found && unit->Type == AdType::Video) tracking.Event("AD_Video_Show");
  if (found && unit->Type == AdType::Screen) tracking.Event("AD_Page_Show");
  tracking.Event("AD_Show");
  // A unit without a row is passed as 0, which NetworkLabel turns into an empty label.
  tracking.Event("AdsShowSuccessCountPlatform", NetworkLabel(found ? static_cast<int>(unit->Platform) : 0));
}

void AdGroupController::OnAdClick(const std::string& /*unitId*/, int adsType) {
  if (adsType != static_cast<int>(AdType::Video)) return;
  Tracking().Event("Video_Click");
  AddVideoClickTimes();
}

// The total is saved before any event is sent. The two lists overlap at 3 and 30, so a new
// player's third video sends both Video_Look_3 and Video_Look_3_NewPlayer, while the first sends
// only the second kind.
void AdGroupController::AddVideoTimes() {
  ++_videoTimes;
  SaveCounter(VideoTimesKey, _videoTimes);
  if (IsMilestone(VideoMilestones, _videoTimes)) Tracking().Event("Video_Look_" + std::to_string(_videoTimes));
  if (IsMilestone(NewPlayerVideoMilestones, _videoTimes) && engine::Service<AdHooks>().PlayerData().CheckNewPlayer()) {
    Tracking().Event("Video_Look_" + std::to_string(_videoTimes) + "_NewPlayer");
  }
}

void AdGroupController::AddVideoClickTimes() {
  ++_videoClickTimes;
  SaveCounter(VideoClickTimesKey, _videoClickTimes);
  if (IsMilestone(ClickMilestones, _videoClickTimes)) {
    Tracking().Event("Video_Click_" + std::to_string(_videoClickTimes));
  }
}

bool AdGroupController::TryGetAdUnitData(const std::string& id, std::shared_ptr<AdUnit>& unit) const {
  for (const auto& row : _adUnitInfo) {
    // Comparing as text means an id that is not a number simply finds nothing. It also has to
    // match exactly: "07" does not find row 7.
    if (std::to_string(row->Id) == id) {
      unit = row;
      return true;
    }
  }
  unit = nullptr;
  return false;
}

std::string AdGroupController::NetworkLabel(int platform) {
  // Codes 1 to 7 and 9 get a label such as "Network3"; 0, 8 and 10 give an empty one.
  if (platform < 1 || platform > LastLabelledNetwork || platform == UnlabelledNetwork) return "";
  return "Network" + std::to_string(platform);
}

}  // namespace siege
