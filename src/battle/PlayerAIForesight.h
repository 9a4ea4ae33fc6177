// PlayerAIForesight: the arrival arithmetic the smarter opponent presets look
// at before they act: how many units a tower's soldiers take off a target per
// second, how fast a tower grows, how long a capture or a fall takes. It reads
// the towers as they stand and changes nothing; PlayerAI asks it.
#pragma once

#include "src/base/BattleTypes.h"

#include <limits>
#include <vector>

namespace siege {

class BuildAI;

class PlayerAIForesight {
public:
  static constexpr double Never = std::numeric_limits<double>::infinity();

  // Without `counters` known a soldier is thought to hit every kind of tower alike.
  explicit PlayerAIForesight(bool counters) : knowsCounters(counters) {}

  // Soldiers per second `from` sends along each of its links once it has `extraLinks` more.
  double Flow(const BuildAI& from, int extraLinks = 0) const;
  // Units one soldier of `from` takes off `target` (another side) or adds to it (the same side).
  double Worth(const BuildAI& from, const BuildAI& target) const;
  // Seconds a soldier of `from` walks to `target`.
  double Travel(const BuildAI& from, const BuildAI& target) const;
  // Units per second the tower gains by itself and from its side's reinforcements.
  double Gain(BuildAI& tower) const;
  // Units per second the towers of `side` already take off `target`.
  double Pressure(BuildAI& target, GroupType side) const;
  // Units per second every other side takes off `tower`.
  double Threat(BuildAI& tower) const;

  // Seconds until `side` takes `target` with its present attacks and those of `added` (one new link each);
  // Never when the target gains faster than it loses.
  double CaptureTime(BuildAI& target, GroupType side, const std::vector<BuildAI*>& added) const;
  // Seconds until the attacks on an own tower take it; Never while it holds. Help from `without` is left out.
  double FallTime(BuildAI& tower, const BuildAI* without = nullptr) const;

private:
  bool knowsCounters;
};

}  // namespace siege
