// BattlePathServices: every path of the running battle. It decides whether a
// link is allowed, turns and drops directions, keeps the towers' records in
// step and has the lines drawn. The player's drags and the opponents both
// come through here; the table is emptied at the end of every battle.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/BattlePathData.h"

#include <array>
#include <memory>
#include <vector>

namespace siege {

class BuildAI;

class BattlePathServices {
public:
  BattlePathServices();
  ~BattlePathServices();

  bool FirstGameGuideOver = true;
  static inline std::array<int, 2> RemoveID{0, 0};

  bool AddBattlePath(BuildAI* from, BuildAI* target);
  bool AddBattlePath(int fromID, int targetID);
  void BuildConnect(BuildAI* from, BuildAI* target);
  // The direction as seen from `a`: AtoB means a sends to b.
  PathDirType GetBattlePathMeg(const BuildAI* a, const BuildAI* b) const;
  // The player's cut.
  void RemovePath(int id);
  // An opponent withdraws `from`'s sending to `target`.
  void RemovePath(BuildAI* from, BuildAI* target);
  void RemovePath(int id, BuildAI* from);
  void OnChangeGroupType(const std::vector<int>& ids, BuildAI* tower);
  void Recycle();

  // In insertion order.
  const std::vector<std::shared_ptr<BattlePathData>>& AllBattlePath() const { return allBattlePath; }
  std::shared_ptr<BattlePathData> Find(int id) const;

  // The toast shown when a player's link is refused.
  static constexpr int RefusedToastText = 100049;

private:
  void GuideOver(GuideType type);
  std::shared_ptr<BattlePathData> FindPair(const BuildAI* x, const BuildAI* y) const;

  std::vector<std::shared_ptr<BattlePathData>> allBattlePath;
  bool listening = false;
};

}  // namespace siege
