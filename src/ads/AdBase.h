// AdBase: the loader of one network placement. It keeps the placement's
// state (loading, ready for an hour, showing, ended and waiting to be
// reported), applies the no-fill pause, and leaves the network calls
// (LoadAd, ShowAd, DestroyAd) to the network adapter that derives from it.
#pragma once

#include <string>

namespace siege {

class AdBase {
public:
  // How long a loaded ad may be shown, in seconds.
  static constexpr double ValidSeconds = 3600.0;

  virtual ~AdBase() = default;

  bool IsInLoad = false;
  bool IsReady = false;
  bool IsInShow = false;
  bool IsShowSuccess = false;
  int LoadTimes = 0;
  int LoadCount = 0;
  int AdType = 0;
  int AdPlatform = 0;
  std::string LogTag;
  std::string PlacementId;
  std::string UnitId;
  // A show has ended and waits for the waterfall's tick to report it.
  bool currentShowingAd = false;

  virtual void StartLoad(const std::string& unitId);
  virtual void LoadAd() = 0;
  virtual bool StartShow(const std::string& unitId);
  virtual void ShowAd() = 0;
  virtual bool IsAdReady();
  virtual void Init();
  virtual void LoadSuccess();
  virtual void LoadError(const std::string& error, bool isNoFill);
  virtual void AdClosed(bool isShowSuccess);
  virtual void DestroyAd() = 0;

  // Blocks loads until `endTime` (seconds of real time since start).
  void SetNoFillEndTime(double endTime) { _noFillEndTime = endTime; }
  double NoFillEndTime() const { return _noFillEndTime; }
  double LimitEndTime() const { return _limitEndTime; }

  // Seconds of real time since start: the clock of the no-fill pause and the validity.
  static double Now();

protected:
  // LogTag, unit and placement, each followed by a space.
  std::string Tag() const;

  double _noFillEndTime = 0.0;
  double _limitEndTime = 0.0;
};

}  // namespace siege
