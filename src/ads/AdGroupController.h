// AdGroupController: the advertisement waterfall. Scenes map to a group type,
// a group type to its ordered groups, a group to its units. It keeps groups
// loaded in the background, shows the first ready group when a screen asks
// (or waits up to 15 s for one), reloads after each show, and counts watched
// videos and clicks. The facade SDKHelper and the runner AdGameObject drive it.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "src/ads/AdGroupUse.h"
#include "src/config/AdGroup.h"
#include "src/config/AdScene.h"
#include "src/config/AdUnit.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace siege {

class AdGameObject;

class AdGroupController {
public:
  using CompleteAct = std::function<void(bool)>;

  // The first value is the price threshold: a group priced at it or above is only shown after a wait.
  static constexpr std::array<int, 3> PriceTuple{10, 20, 30};
  static constexpr double WaitTime = 15.0;
  static constexpr const char* VideoTimesKey = "VideoTimes";
  static constexpr const char* VideoClickTimesKey = "VideoClickTimes";
  static constexpr const char* RunnerName = "AdGroupController";

  void Init();
  // completeAct(success) runs once when the advertisement ends; outTimeAct when a wait gives up.
  void StartShow(const std::string& sceneId, std::function<void()> waitAct, CompleteAct completeAct,
                 std::function<void()> outTimeAct);
  bool IsAnyAdReady(const std::string& sceneId);
  bool IsAnyAdReady(int adPrice, const std::string& sceneId);
  void PreLoad();
  void CancelWait();
  // Loads every group of the current scene's type again (after a show starts or ends).
  void OnShowLoad();

  void OnPlacementReady(const std::string& placementId);
  void OnPlacementLoadError(const std::string& placementId, bool isNoFill, const std::string& error);
  void OnUnitClosed(const std::string& unitId, bool showSuccess);
  void OnAdClick(const std::string& unitId, int adsType);

  // The first unit row whose id, in decimal, is `id`.
  bool TryGetAdUnitData(const std::string& id, std::shared_ptr<AdUnit>& unit) const;

  bool IsInit() const { return _isInit; }
  bool IsInWait() const { return _isInWait; }
  int VideoTimes() const { return _videoTimes; }
  int VideoClickTimes() const { return _videoClickTimes; }
  // The groups serving a scene in waterfall order; null when the tables lack the scene or its type.
  const std::vector<AdGroupUse>* GroupsOf(const std::string& sceneId) const;
  AdGameObject* Runner() const;

  // The label of a network code in "AdsShowSuccessCountPlatform".
  static std::string NetworkLabel(int platform);

private:
  friend class engine::ServiceSet;
  AdGroupController();

  void ShowLoad(int groupType);
  void WaitTick();
  void FailShow();
  void AddVideoTimes();
  void AddVideoClickTimes();
  int ReadCounter(const char* key) const;
  void SaveCounter(const char* key, int value) const;
  int GroupTypeOf(const std::string& sceneId, bool& known) const;

  std::vector<std::shared_ptr<AdGroup>> _adGroupInfo;
  std::vector<std::shared_ptr<AdUnit>> _adUnitInfo;
  std::vector<std::shared_ptr<AdScene>> _adSceneInfo;
  std::map<int, std::vector<AdGroupUse>> _adGroups;
  std::map<std::string, std::shared_ptr<AdScene>> _adScenes;

  bool _isInit = false;
  bool _isInWait = false;
  std::string _curSceneId;
  CompleteAct _completeAct;
  std::function<void()> _outTimeOut;
  engine::Delegate<void()> _waitShowLoad;
  int _waitGroupType = 0;
  int _waitTicks = 0;

  int _videoTimes = 0;
  int _videoClickTimes = 0;
  engine::ObjectRef runner;
  // Scene names already reported as missing, so a window polling every second logs once.
  mutable std::set<std::string> reportedScenes;
};

}  // namespace siege
