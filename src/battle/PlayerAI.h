// PlayerAI: one side of the battle. For a computer side it plays the level's
// scripted opening, then on its own timer rescues declining towers, reinforces
// and attacks, and withdraws reinforcements to free an exit, all through the
// path service. The player's side only follows its towers. Ticked by PlayerAIServices.
#pragma once

#include "src/battle/GameConfigTypes.h"
#include "src/battle/LevelConfig.h"

#include <utility>
#include <vector>

namespace siege {

class BuildAI;
class PlayerAIForesight;

class PlayerAI {
public:
  PlayerAI() = default;
  ~PlayerAI();
  PlayerAI(const PlayerAI&) = delete;
  PlayerAI& operator=(const PlayerAI&) = delete;

  PlayerAIData PlayerAiData;
  siege::AIData AiData;
  int MustDoActIndex = 0;
  std::vector<BuildAI*> MyBuilds;
  std::vector<BuildAI*> NeedOutBuilds;
  std::vector<BuildAI*> NoNeedBuilds;
  std::vector<BuildAI*> NeedBackUpBuilds;
  std::vector<std::pair<BuildAI*, BuildAI*>> CanAttackPath;
  float NextActTime = 0.0f;
  // Acting for the player's side (the bot) instead of doing nothing.
  bool ActsForPlayer = false;

  void Init(const PlayerAIData& data);
  void Update(float tickTime);
  int GetAllBuildPoints() const;
  void OnBuildChangeGroup(GroupType oldSide, GroupType newSide, BuildAI* tower);

  bool DoMustAct();
  void CheckAllBuilds();
  void DoSaveLow();
  bool DoAttack(int pass);
  bool DoSelfAdd(int pass);
  bool TryCutSelfAddPath(BuildAI* tower);
  // The smarter presets' steps, each switched on by its AIData flag.
  bool DoCutUnpaid(const PlayerAIForesight& sight);
  bool DoGuardFalling(const PlayerAIForesight& sight);
  // The enemy or neutral tower the side takes soonest with every tower that can join in; null when none pays.
  BuildAI* GangTarget(const PlayerAIForesight& sight);

  // The bot links and withdraws through the touch handlers instead of the path service.
  struct Actions {
    virtual ~Actions() = default;
    virtual bool Link(BuildAI* from, BuildAI* target);
    virtual void Withdraw(BuildAI* from, BuildAI* target);
  };
  Actions* actions = nullptr;

  // Half of the maximum: a growing target above it may lose its reinforcement.
  static constexpr double WithdrawFullRatio = 0.5;
  // An attack that takes longer than this does not pay.
  static constexpr double PayingSeconds = 45.0;
  // A tower that falls sooner than this is about to fall.
  static constexpr double FallingSeconds = 15.0;
  // Help for a safe tower with this many units no longer pays.
  static constexpr int SafeNumber = 20;
  // Capture times of the side's common target and of special towers count this much less.
  static constexpr double GangPreference = 0.5;
  static constexpr double SpecialPreference = 0.8;
  // A tower that still grows towards its fastest production attacks only what it takes this soon.
  static constexpr double QuickSeconds = 10.0;

private:
  bool Link(BuildAI* from, BuildAI* target);
  void Withdraw(BuildAI* from, BuildAI* target);
  std::vector<BuildAI*>& PassList(int pass);
  bool LookAheadAttack(BuildAI* tower, BuildAI* focus, const PlayerAIForesight& sight);
  // Own towers that could open an attack on `target` (those that send nowhere yet, for a side that cuts).
  std::vector<BuildAI*> Helpers(BuildAI* target);
  bool Sends(const BuildAI* from, const BuildAI* target) const;
  bool HelpPays(BuildAI& from, BuildAI& target) const;
  // Whether the tower may send yet: always, unless the side grows its towers first.
  bool Grown(const BuildAI& tower) const;
  bool subscribed = false;
};

}  // namespace siege
