// BackMainServices: the queue of tasks that run when the player is back in the
// main menu (reward pop-ups, the automatic gold, tutorial guides), one task per
// slot, tried in slot order. The main menu and the reward windows call
// OnBackMain; the services that own the tasks fill the slots with AddDo.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/base/BackMainMeg.h"
#include "src/base/IBackMainContext.h"

#include <cstdint>
#include <map>
#include <vector>

namespace siege {

class BackMainServices {
public:
  // Puts a task into slot `pt`, replacing the slot's task (with the warning "重复添加:" when isLog is set).
  // useState is the number of runs, BackMainMeg::Unlimited for any number.
  void AddDo(BackMainPriorityType pt, BackMainDel doAction, bool autoNext, int useState, bool isLog, bool inGuidEnd);
  void RemoveDo(BackMainPriorityType pt);

  // Runs the first task that has something to do, while the main menu is open. A task with AutoNext
  // lets the queue be tried again from the first slot; a task runs at most once per call, also when
  // AutoNext or its own action calls OnBackMain again.
  void OnBackMain();

  // The task in slot `pt`, or null.
  const BackMainMeg* Find(BackMainPriorityType pt) const;
  size_t Count() const { return allData.size(); }

  // Not owned; null restores the default (main menu closed, no guide running).
  void SetContext(const IBackMainContext* value) { context = value; }
  const IBackMainContext& Context() const;

private:
  friend class engine::ServiceSet;
  BackMainServices() = default;

  struct Slot {
    BackMainMeg Meg;
    uint64_t Serial = 0;  // tells a task from the one that replaced it in the same slot
  };

  // Runs the slot's task; returns true when the whole run ends here.
  bool TryRun(BackMainPriorityType pt);
  bool RanThisCall(uint64_t serial) const;
  void ForgetRun(uint64_t serial);

  std::map<BackMainPriorityType, Slot> allData;
  const IBackMainContext* context = nullptr;
  uint64_t nextSerial = 1;
  int callDepth = 0;
  std::vector<uint64_t> ranThisCall;
};

}  // namespace siege
