/*
 * Moves one placement through loading, ready, showing and closed by flipping shared flags, while
 * LoadAd, ShowAd and DestroyAd do the network work. LoadSuccess or LoadError ends the loading that
 * StartLoad began, and AdClosed ends the show that StartShow began. Readiness also depends on the
 * clock, so it is checked through IsAdReady.
 */
#include "src/ads/AdBase.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "src/ads/AdGroupController.h"

namespace siege {

double AdBase::Now() { return engine::Time::realtimeSinceStartup; }

std::string AdBase::Tag() const { return LogTag + " " + UnitId + " " + PlacementId + " "; }

void AdBase::Init() {}

void AdBase::StartLoad(const std::string& unitId) {
  if (IsInLoad || IsReady) return;
  if (Now() < _noFillEndTime) {
    engine::Log::Info("{0} IsInNoFill", Tag());
    return;
  }
  UnitId = unitId;
  IsShowSuccess = false;
  // Set before LoadAd, so an adapter that answers from inside that call does not have its result
  // overwritten here.
  IsInLoad = true;
  ++LoadTimes;
  engine::Log::Info("{0}StartLoad ad {1} {2}  loadTimes {3}", Tag(), UnitId, PlacementId, LoadTimes);
  LoadAd();
}

void AdBase::LoadSuccess() {
  IsInLoad = false;
  IsReady = true;
  // An ad loaded at 100 s stays valid up to and including 3700 s.
  _limitEndTime = Now() + ValidSeconds;
  IsInShow = false;
  engine::Log::Info("{0}ad loaded.", Tag());
}

void AdBase::LoadError(const std::string& error, bool /*isNoFill*/) {
  IsInLoad = false;
  IsReady = false;
  IsInShow = false;
  engine::Log::Info("{0} ad failed to load with error: {1}", Tag(), error);
}

bool AdBase::IsAdReady() {
  if (IsReady && Now() > _limitEndTime) {
    engine::Log::Info("{0} IsOutTime", Tag());
    DestroyAd();
    // An expired ad must not block the next load, which skips ready placements.
    IsReady = false;
    return false;
  }
  return IsReady;
}

bool AdBase::StartShow(const std::string& unitId) {
  if (IsInShow) return false;
  UnitId = unitId;
  if (!IsAdReady()) {
    // The refusal is reported as a failed close, so a stored completion still gets its answer.
    engine::Service<AdGroupController>().OnUnitClosed(UnitId, false);
    return false;
  }
  engine::Log::Info("{0}StartShow ad {1} {2}", Tag(), UnitId, PlacementId);
  IsShowSuccess = false;
  // Cleared before the reload below, because StartLoad skips a placement that is still marked
  // ready.
  IsReady = false;
  IsInShow = true;
  ShowAd();
  engine::Service<AdGroupController>().OnShowLoad();
  return true;
}

void AdBase::AdClosed(bool isShowSuccess) {
  IsInShow = false;
  IsShowSuccess = isShowSuccess;
  engine::Log::Info("{0}closed {1}", Tag(), isShowSuccess ? "True" : "False");
}

}  // namespace siege
