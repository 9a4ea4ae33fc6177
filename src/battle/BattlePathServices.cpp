/*
 * Holds the battle's table of paths, at most one for a pair of towers, and decides whether a
 * requested link starts, reverses or becomes two-way. Lookups walk the table and accept the pair
 * in either order, so a path's A and B only tell who linked first. A cut path stays in the table
 * with direction N and is used again by the next link, until Recycle empties the table. While the
 * first guide runs, accepted links and cuts by the player are also reported to it.
 */
#include "src/battle/BattlePathServices.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/BattleHooks.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"

namespace siege {
namespace {
// Tutorial step codes of the first game.
constexpr int GuideLinkCode = 4;
constexpr int GuideLinkAgainCode = 11;
constexpr int GuideCutCode = 12;
}  // namespace

// The guide hook must be bound before this is built, or Guide() throws. The listener captures this
// object, which must therefore live as long as the guide may call it.
BattlePathServices::BattlePathServices() {
  IGuideView& guide = engine::Service<BattleHooks>().Guide();
  if (!guide.IsGuideOver(GuideType::FirstGame)) {
    FirstGameGuideOver = false;
    listening = true;
    guide.AddGuideFinished([this](GuideType type) { GuideOver(type); });
  }
}

BattlePathServices::~BattlePathServices() = default;

void BattlePathServices::GuideOver(GuideType type) {
  // The listener stays registered, so the flag turns later calls into no-ops.
  if (type != GuideType::FirstGame || !listening) return;
  FirstGameGuideOver = true;
  listening = false;
}

std::shared_ptr<BattlePathData> BattlePathServices::FindPair(const BuildAI* x, const BuildAI* y) const {
  for (const auto& path : allBattlePath) {
    if ((path->A->IsBuildAI(*x) && path->B->IsBuildAI(*y)) || (path->A->IsBuildAI(*y) && path->B->IsBuildAI(*x))) {
      return path;
    }
  }
  return nullptr;
}

std::shared_ptr<BattlePathData> BattlePathServices::Find(int id) const {
  for (const auto& path : allBattlePath) {
    if (path->ID == id) return path;
  }
  return nullptr;
}

bool BattlePathServices::AddBattlePath(BuildAI* from, BuildAI* target) {
  if (from->IsBuildAI(*target)) {
    engine::Log::Warning("不可接受的\n相同建筑");
    return false;
  }
  // The sender's room for another path is checked before the lookup, so a full tower cannot
  // reverse or reuse an existing path either.
  if (!from->CanAddPath()) return false;
  std::shared_ptr<BattlePathData> path = FindPair(from, target);
  if (!path) {
    path = std::make_shared<BattlePathData>(from, target);
    allBattlePath.push_back(path);
    path->UsePath(from);
    return true;
  }
  PathDirType dir = path->PathDir();
  bool fromA = from->IsBuildAI(*path->A);
  if (dir == PathDirType::Subtend) return false;
  // A flow that already runs is refused. For a path at AtoB, a request from A stops here, while
  // one from B goes on.
  if ((dir == PathDirType::AtoB && fromA) || (dir == PathDirType::BtoA && !fromA)) return false;
  // Reinforcement between own towers is reversed, never made two-way.
  if (path->DetectionGroupType() && dir != PathDirType::N) {
    // Dropping the current sender first brings the path to N, so UsePath sets one direction
    // instead of Subtend. For example, at BtoA with A asking, B is removed and the path ends as
    // AtoB.
    path->Remove(dir == PathDirType::BtoA ? path->B : path->A);
    path->SetPathDir(PathDirType::N);
  }
  path->UsePath(from);
  return true;
}

bool BattlePathServices::AddBattlePath(int fromID, int targetID) {
  BuildAI* from = nullptr;
  BuildAI* target = nullptr;
  BuildServices& builds = engine::Service<BuildServices>();
  if (!builds.GetBuildAI(fromID, from) || !builds.GetBuildAI(targetID, target)) {
    throw std::out_of_range("a scripted move names a tower that is not on the map");
  }
  return AddBattlePath(from, target);
}

void BattlePathServices::BuildConnect(BuildAI* from, BuildAI* target) {
  if (!AddBattlePath(from, target)) {
    engine::Service<BattleHooks>().Window().ShowToast(RefusedToastText);
    return;
  }
  // Both link codes go out on each accepted link during the guide; which step is current is not
  // decided here.
  if (!FirstGameGuideOver) {
    engine::Service<BattleHooks>().Guide().DoGuide(GuideType::FirstGame, GuideLinkCode);
    engine::Service<BattleHooks>().Guide().DoGuide(GuideType::FirstGame, GuideLinkAgainCode);
    engine::Service<BattleHooks>().Guide().SetEndBuildAI(target);
  }
}

PathDirType BattlePathServices::GetBattlePathMeg(const BuildAI* a, const BuildAI* b) const {
  for (const auto& path : allBattlePath) {
    if (path->A->IsBuildAI(*a) && path->B->IsBuildAI(*b)) return path->PathDir();
    // The path is stored the other way round, so its direction is flipped: a stored BtoA means
    // that a sends, and is returned as AtoB.
    if (path->A->IsBuildAI(*b) && path->B->IsBuildAI(*a)) {
      switch (path->PathDir()) {
        case PathDirType::AtoB: return PathDirType::BtoA;
        case PathDirType::BtoA: return PathDirType::AtoB;
        case PathDirType::Subtend: return PathDirType::Subtend;
        case PathDirType::N: break;
      }
    }
  }
  return PathDirType::N;
}

void BattlePathServices::RemovePath(int id) {
  std::shared_ptr<BattlePathData> path = Find(id);
  if (!path) {
    engine::Log::Error("移除路径错误");
    return;
  }
  // The cut drops the flow of group One's end, so in a two-way path against another group the
  // opponent keeps sending.
  path->Remove(GroupType::One);
  if (!FirstGameGuideOver) engine::Service<BattleHooks>().Guide().DoGuide(GuideType::FirstGame, GuideCutCode);
}

void BattlePathServices::RemovePath(BuildAI* from, BuildAI* target) {
  // This static pair must be set before the loop, because the overload called there compares the
  // path's ends with it.
  RemoveID = {from->BuildStartData.BuildId, target->BuildStartData.BuildId};
  std::vector<int> ids;
  for (const auto& path : allBattlePath) {
    if ((path->A->IsBuildAI(*from) && path->B->IsBuildAI(*target)) ||
        (path->A->IsBuildAI(*target) && path->B->IsBuildAI(*from))) {
      ids.push_back(path->ID);
    }
  }
  // The ids are gathered first, so the removals run outside the walk over the table.
  for (int id : ids) RemovePath(id, from);
}

void BattlePathServices::RemovePath(int id, BuildAI* from) {
  std::shared_ptr<BattlePathData> path = Find(id);
  if (!path) return;
  path->Remove(from);
  auto carries = [](const BuildAI* end) {
    int endId = end->BuildStartData.BuildId;
    return endId == RemoveID[0] || endId == RemoveID[1];
  };
  if (!carries(path->A) && !carries(path->B)) engine::Log::Error("移除路径错误");
}

void BattlePathServices::OnChangeGroupType(const std::vector<int>& ids, BuildAI* tower) {
  for (int id : ids) {
    // Ids without a path in the table are skipped silently.
    if (std::shared_ptr<BattlePathData> path = Find(id)) path->OnChangeGroupType(tower);
  }
}

void BattlePathServices::Recycle() {
  // Each path takes its lines down before the table lets go of it; clearing alone would leave them
  // drawn.
  for (const auto& path : allBattlePath) path->Recycle();
  allBattlePath.clear();
}

}  // namespace siege
