// BattlePathData: one path between two towers with its direction of flow,
// and BattlePathMeg, the directed view a sending tower and a walking soldier
// hold. The path service owns the paths; only it changes their direction.
#pragma once

#include "src/base/BattleTypes.h"

#include <glm/glm.hpp>

#include <memory>

namespace siege {

class BuildAI;
class BattlePathData;

struct BattlePathMeg {
  std::shared_ptr<BattlePathData> PathData;
  BuildAI* Start = nullptr;
  BuildAI* End = nullptr;

  // Horizontal unit vector from Start to End.
  glm::vec3 GetPathDir() const;
};

class BattlePathData : public std::enable_shared_from_this<BattlePathData> {
public:
  BattlePathData(BuildAI* from, BuildAI* target);

  int ID = 0;
  BuildAI* A = nullptr;
  BuildAI* B = nullptr;
  bool usePathOK = false;

  PathDirType PathDir() const { return pathDir; }
  void UsePath(BuildAI* tower);
  void SetPathDir(PathDirType dir);
  bool DetectionGroupType() const;
  bool DetectionGroupType(GroupType group) const;
  // The player's cut: drops the sending of the end of `group`.
  void Remove(GroupType group);
  void Remove(BuildAI* tower);
  void OnChangeGroupType(BuildAI* tower);
  void Recycle();

  // The running id source for paths and soldiers.
  static int NextId();

private:
  void Remove(bool useIsA);
  void Record(BuildAI* sender, BuildAI* receiver, bool isAdd);

  PathDirType pathDir = PathDirType::N;
};

}  // namespace siege
