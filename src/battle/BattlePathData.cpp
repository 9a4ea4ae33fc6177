/*
 * Keeps one path's direction, its drawn line and the records of its two towers in step as sending
 * starts and stops. UsePath adds the flow of one end, and the public Remove overloads only choose
 * which end to drop before handing over to the private one. Direction and line change together in
 * SetPathDir, apart from Recycle, which resets both itself and leaves the towers' records alone.
 */
#include "src/battle/BattlePathData.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/BuildAI.h"
#include "src/battle/LineServices.h"

namespace siege {
namespace {
int runningId = 0;
}

int BattlePathData::NextId() { return ++runningId; }

// Height is dropped to keep the result horizontal. Two towers on one spot give length 0, so +Z
// stands in for a division by zero.
glm::vec3 BattlePathMeg::GetPathDir() const {
  glm::vec3 d = End->Pos() - Start->Pos();
  d.y = 0.0f;
  float length = glm::length(d);
  return length > 0.0f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

BattlePathData::BattlePathData(BuildAI* from, BuildAI* target) : ID(NextId()), A(from), B(target) {}

// The roles come from the towers' groups at the moment of the call: Aid and BeAid within one
// group, Attack and BeAttack otherwise.
void BattlePathData::Record(BuildAI* sender, BuildAI* receiver, bool isAdd) {
  bool same = sender->IsGroup(*receiver);
  sender->ChangeRecordPath(isAdd, same ? PathFunctionType::Aid : PathFunctionType::Attack, receiver);
  receiver->ChangeRecordPath(isAdd, same ? PathFunctionType::BeAid : PathFunctionType::BeAttack, sender);
}

void BattlePathData::UsePath(BuildAI* tower) {
  usePathOK = false;
  bool fromA = tower->IsBuildAI(*A);
  BuildAI* sender = fromA ? A : B;
  BuildAI* receiver = fromA ? B : A;
  // shared_from_this needs the path to be held by a shared_ptr already, so UsePath cannot run from
  // the constructor.
  if (sender->AddPath(shared_from_this(), receiver)) {
    usePathOK = true;
    Record(sender, receiver, true);
  }
  if (usePathOK) {
    // A path that already flows becomes two-way: AtoB plus B sending gives Subtend. The caller
    // must rule out an end that sends already, since that would turn it into Subtend too.
    SetPathDir(pathDir != PathDirType::N ? PathDirType::Subtend : fromA ? PathDirType::AtoB : PathDirType::BtoA);
  }
}

void BattlePathData::SetPathDir(PathDirType dir) {
  pathDir = dir;
  LineServices& lines = engine::Service<LineServices>();
  // Lines are filed under the path's ID, so the old ones go before a new one is connected.
  lines.SliceAllLine(ID);
  switch (dir) {
    case PathDirType::N: break;
    case PathDirType::AtoB: lines.ConnectLine(A, B, ID); break;
    case PathDirType::BtoA: lines.ConnectLine(B, A, ID); break;
    case PathDirType::Subtend:
      // A two-way path gets a single connect call, started from B when B is of group One and from
      // A otherwise.
      if (B->IsGroup(GroupType::One)) {
        lines.ConnectLine(B, A, ID);
      } else {
        lines.ConnectLine(A, B, ID);
      }
      break;
  }
}

bool BattlePathData::DetectionGroupType() const { return A->IsGroup(*B); }

bool BattlePathData::DetectionGroupType(GroupType group) const { return A->IsGroup(group) && B->IsGroup(group); }

void BattlePathData::Remove(bool useIsA) {
  BuildAI* sender = useIsA ? A : B;
  BuildAI* receiver = useIsA ? B : A;
  sender->RemovePath(ID);
  // The other end's flow survives a two-way path: dropping A from Subtend leaves BtoA. A one-way
  // path falls back to N.
  if (pathDir == PathDirType::Subtend) {
    SetPathDir(useIsA ? PathDirType::BtoA : PathDirType::AtoB);
  } else {
    SetPathDir(PathDirType::N);
  }
  Record(sender, receiver, false);
}

void BattlePathData::Remove(GroupType group) {
  // With both ends in the group, the group cannot tell who sends, so the towers' own use of the
  // path decides, A first.
  if (DetectionGroupType(group)) {
    if (A->HaveUsePath(ID)) {
      Remove(true);
    } else if (B->HaveUsePath(ID)) {
      Remove(false);
    } else {
      engine::Log::Error("不可接受的错误");
    }
    return;
  }
  if (A->IsGroup(group)) {
    Remove(true);
  } else if (B->IsGroup(group)) {
    Remove(false);
  } else {
    engine::Log::Error("不可接受的错误");
  }
}

void BattlePathData::Remove(BuildAI* tower) {
  if (tower->IsBuildAI(*A)) {
    Remove(true);
  } else if (tower->IsBuildAI(*B)) {
    Remove(false);
  } else {
    engine::Log::Error("不可接受的错误");
  }
}

// Unlike Remove, this leaves the records of both towers untouched. Subtend keeps the other end's
// flow, and a one-way path goes to N whichever end was sending.
void BattlePathData::OnChangeGroupType(BuildAI* tower) {
  bool subtend = pathDir == PathDirType::Subtend;
  if (tower->IsBuildAI(*A)) {
    SetPathDir(subtend ? PathDirType::BtoA : PathDirType::N);
  } else if (tower->IsBuildAI(*B)) {
    SetPathDir(subtend ? PathDirType::AtoB : PathDirType::N);
  } else {
    engine::Log::Error("不可接受的错误");
  }
}

void BattlePathData::Recycle() {
  engine::Service<LineServices>().SliceAllLine(ID);
  pathDir = PathDirType::N;
}

}  // namespace siege
