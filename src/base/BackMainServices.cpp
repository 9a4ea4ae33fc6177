/*
 * Keeps at most one task per slot and, while the main menu is open, walks the slots in
 * BackMainSlotOrder until TryRun reports that the run is over. Walks can nest, because TryRun
 * calls OnBackMain after an AutoNext task and an action may call it too. The nested walks share
 * callDepth and ranThisCall, so a task that has run is skipped in all of them. AddDo gives each
 * task a new serial, and that serial, not the slot, tells the tasks apart.
 */
#include "src/base/BackMainServices.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace siege {
namespace {

class DefaultBackMainContext : public IBackMainContext {
public:
  bool IsMainMenuOpen() const override { return false; }
  bool IsGuideRunning() const override { return false; }
};

const DefaultBackMainContext defaultContext;

}  // namespace

void BackMainServices::AddDo(BackMainPriorityType pt, BackMainDel doAction, bool autoNext, int useState, bool isLog,
                             bool inGuidEnd) {
  Slot slot;
  slot.Meg.DoAction = std::move(doAction);
  slot.Meg.MyPriority = pt;
  slot.Meg.UseState = useState;
  slot.Meg.AutoNext = autoNext;
  slot.Meg.InGuildEnd = inGuidEnd;
  slot.Serial = nextSerial++;
  auto it = allData.find(pt);
  if (it == allData.end()) {
    allData.emplace(pt, std::move(slot));
    return;
  }
  if (isLog) engine::Log::Warning("重复添加:{0}", BackMainPriorityTypeName(pt));
  it->second = std::move(slot);
}

void BackMainServices::RemoveDo(BackMainPriorityType pt) { allData.erase(pt); }

const BackMainMeg* BackMainServices::Find(BackMainPriorityType pt) const {
  auto it = allData.find(pt);
  return it == allData.end() ? nullptr : &it->second.Meg;
}

const IBackMainContext& BackMainServices::Context() const {
  return context ? *context : static_cast<const IBackMainContext&>(defaultContext);
}

void BackMainServices::OnBackMain() {
  if (!Context().IsMainMenuOpen()) return;
  // The list of finished tasks is cleared only when the outermost call leaves, also when an action
  // throws.
  struct DepthGuard {
    BackMainServices& service;
    explicit DepthGuard(BackMainServices& s) : service(s) { ++service.callDepth; }
    ~DepthGuard() {
      if (--service.callDepth == 0) service.ranThisCall.clear();
    }
  } guard(*this);
  for (BackMainPriorityType pt : BackMainSlotOrder) {
    if (TryRun(pt)) return;
  }
}

bool BackMainServices::TryRun(BackMainPriorityType pt) {
  auto it = allData.find(pt);
  if (it == allData.end()) return false;
  const uint64_t serial = it->second.Serial;
  // Without this an unlimited AutoNext task that keeps doing something would recurse without end.
  if (RanThisCall(serial)) return false;
  const BackMainMeg& meg = it->second.Meg;
  if (meg.InGuildEnd && Context().IsGuideRunning()) return false;
  if (!meg.DoAction) return false;
  // Copies: the action may replace or free its own slot while it runs.
  BackMainDel action = meg.DoAction;
  const bool autoNext = meg.AutoNext;
  // Recorded before the call, so that an OnBackMain made from inside the action skips this task.
  ranThisCall.push_back(serial);
  if (!action()) {
    // A task that did nothing does not count as run and may be tried again by a later walk of the
    // same call.
    ForgetRun(serial);
    return false;
  }
  // The action may have removed or replaced its task, so the slot is looked up again and only the
  // same serial is charged.
  it = allData.find(pt);
  if (it != allData.end() && it->second.Serial == serial && it->second.Meg.UseState != BackMainMeg::Unlimited) {
    // With UseState 2 the first run leaves 1; the second sees 1 and erases the slot.
    const int before = it->second.Meg.UseState--;
    if (before <= 1) allData.erase(it);
  }
  if (autoNext) {
    OnBackMain();
    return false;
  }
  engine::Log::Info("执行主页任务:\n{0}", BackMainPriorityTypeName(pt));
  return true;
}

bool BackMainServices::RanThisCall(uint64_t serial) const {
  return std::find(ranThisCall.begin(), ranThisCall.end(), serial) != ranThisCall.end();
}

void BackMainServices::ForgetRun(uint64_t serial) {
  auto it = std::find(ranThisCall.begin(), ranThisCall.end(), serial);
  if (it != ranThisCall.end()) ranThisCall.erase(it);
}

}  // namespace siege
