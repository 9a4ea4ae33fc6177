// TarvoloAnalysisTool: the per-installation counters the analytics records
// carry (install day, login days and starts, play time) and the events already
// sent once. Init() runs at the end of start-up: it counts the start, sends the
// login record and then a play-time record every full minute.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/base/Clock.h"

#include <memory>
#include <string>

namespace siege {

class TarvoloAnalysisTool {
public:
  void Init();
  // Whole days from the install day to today (0 on the install day).
  int GetInstallTime();
  // 32 lower-case hex digits of the MD5 of the UTF-8 bytes.
  static std::string GetMD5(const std::string& input);
  // The event was already sent by SendCustomEventOnce.
  bool IsTrack(const std::string& id);
  void AddCusHis(const std::string& id);

  int InstallTime();
  int LoginDayCount();
  int LoginTimeCount();
  int LastLoginDay();
  double TotalPlayedTime();

  static constexpr int SecondsPerRecord = 60;

private:
  friend class engine::ServiceSet;
  TarvoloAnalysisTool() = default;

  bool initialised = false;
  double _totalPlayedTimesTemp = 0.0;
  std::shared_ptr<Clock> playClock;
};

}  // namespace siege
