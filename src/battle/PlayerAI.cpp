/*
 * Plays one side: it keeps that side's towers in MyBuilds and decides at intervals which links to
 * make or withdraw. Init loads the settings and subscribes to side changes, which keep MyBuilds
 * current. Update counts down to the next decision, plays scripted acts first and otherwise calls
 * CheckAllBuilds, which sorts the towers into three lists and tries cuts, rescues, attacks and
 * reinforcement. Flags in AiData switch steps on, and PlayerAIForesight supplies the time
 * estimates they compare. Orders go through Link and Withdraw, so a replacement set in actions
 * receives them all.
 */
#include "src/battle/PlayerAI.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/PlayerAIForesight.h"

#include <algorithm>

namespace siege {
namespace {
constexpr int PassCount = 3;
}  // namespace

bool PlayerAI::Actions::Link(BuildAI* from, BuildAI* target) {
  return engine::Service<BattlePathServices>().AddBattlePath(from, target);
}

void PlayerAI::Actions::Withdraw(BuildAI* from, BuildAI* target) {
  engine::Service<BattlePathServices>().RemovePath(from, target);
}

PlayerAI::~PlayerAI() {
  // The event table would otherwise keep a callback to a destroyed object. An object that never
  // ran Init has nothing to remove.
  if (subscribed) {
    EventServices::RemoveListener(CustomEventType::BuildChangeGroup,
                                  EventCallBack<GroupType, GroupType, BuildAI*>(this, &PlayerAI::OnBuildChangeGroup));
  }
}

bool PlayerAI::Link(BuildAI* from, BuildAI* target) {
  static Actions direct;
  return (actions ? actions : &direct)->Link(from, target);
}

void PlayerAI::Withdraw(BuildAI* from, BuildAI* target) {
  static Actions direct;
  (actions ? actions : &direct)->Withdraw(from, target);
}

void PlayerAI::Init(const PlayerAIData& data) {
  PlayerAiData = data;
  MyBuilds = engine::Service<BuildServices>().FindGroupBuildAi(data.GroupType);
  if (data.AiDataType == AiDataType::Custom) {
    AiData = data.AiData;
  } else {
    const auto& presets = engine::Service<GameConfigService>().GameAILevelConfig->PlayerAiDatas;
    // An AILevel outside the preset table makes at() throw instead of reading past its end.
    AiData = presets.at(static_cast<size_t>(data.AILevel));
  }
  MustDoActIndex = 0;
  NextActTime = AiData.StartActTime;
  EventServices::AddListener(CustomEventType::BuildChangeGroup,
                             EventCallBack<GroupType, GroupType, BuildAI*>(this, &PlayerAI::OnBuildChangeGroup));
  subscribed = true;
}

void PlayerAI::Update(float tickTime) {
  if (PlayerAiData.GroupType == GroupType::One && !ActsForPlayer) return;
  // The tick that uses up the wait does not act yet: with 0.5 left and ticks of 0.25, two ticks
  // count down and the third decides.
  if (NextActTime > 0.0f) {
    NextActTime -= tickTime;
    return;
  }
  // Set before deciding, because a scripted act replaces it with its own NextWaitTime.
  NextActTime = AiData.ActWaitTime;
  if (!DoMustAct()) CheckAllBuilds();
}

bool PlayerAI::DoMustAct() {
  if (MustDoActIndex >= static_cast<int>(PlayerAiData.MustDoActs.size())) return false;
  // The index moves on even if the act cannot be played, so each act gets one try. If this side
  // does not own the source tower, the result is false and a normal decision follows in the same
  // tick, still with the act's wait time.
  const MustDoAct& act = PlayerAiData.MustDoActs[MustDoActIndex++];
  NextActTime = act.NextWaitTime;
  for (BuildAI* tower : MyBuilds) {
    if (tower->BuildStartData.BuildId != act.FromBuildId) continue;
    BuildAI* from = nullptr;
    BuildAI* target = nullptr;
    engine::Service<BuildServices>().GetBuildAI(act.FromBuildId, from);
    engine::Service<BuildServices>().GetBuildAI(act.ToBuildId, target);
    if (from && target) Link(from, target);
    return true;
  }
  return false;
}

std::vector<BuildAI*>& PlayerAI::PassList(int pass) {
  return pass == 0 ? NeedOutBuilds : pass == 1 ? NoNeedBuilds : NeedBackUpBuilds;
}

void PlayerAI::CheckAllBuilds() {
  // With weights 70 and 30, draws 0 to 69 try attacks first and 70 to 99 reinforcement first. The
  // other kind is still tried in the same pass if the first finds nothing.
  int draw = engine::Random::Range(0, AiData.AttackWeight + AiData.SelfAddWeight);
  NeedOutBuilds.clear();
  NoNeedBuilds.clear();
  NeedBackUpBuilds.clear();
  // Equal numbers keep their table order so that a seed replays the same battle.
  std::stable_sort(MyBuilds.begin(), MyBuilds.end(),
                   [](const BuildAI* a, const BuildAI* b) { return a->Number.x > b->Number.x; });
  for (BuildAI* tower : MyBuilds) {
    tower->CheckNumberChangeType();
    if (tower->IsInNeedOut()) {
      NeedOutBuilds.push_back(tower);
    } else if (tower->IsInNeedBackUp()) {
      NeedBackUpBuilds.push_back(tower);
    } else {
      NoNeedBuilds.push_back(tower);
    }
  }
  const PlayerAIForesight sight(AiData.IsKnowCounters);
  // A cut or a low-tower rescue does not end the decision; a successful guard does. The cut comes
  // first and can free an exit for the steps after it.
  if (AiData.IsCutUnpaid) DoCutUnpaid(sight);
  if (AiData.IsGuardFalling && DoGuardFalling(sight)) return;
  if (AiData.IsKnowSaveLow) DoSaveLow();
  for (int pass = 0; pass < PassCount; ++pass) {
    if (draw >= AiData.AttackWeight) {
      if (DoSelfAdd(pass) || DoAttack(pass)) return;
    } else {
      if (DoAttack(pass) || DoSelfAdd(pass)) return;
    }
  }
}

void PlayerAI::DoSaveLow() {
  // The lists keep the descending order of MyBuilds, so this walks from the weakest needy tower
  // up, while givers come strongest first. At most one rescue is made.
  for (auto needy = NeedBackUpBuilds.rbegin(); needy != NeedBackUpBuilds.rend(); ++needy) {
    for (BuildAI* giver : MyBuilds) {
      if (giver == *needy || !giver->IsInNeedOut() || !giver->IsCanLink((*needy)->BuildStartData.BuildId)) continue;
      // A giver without a free exit withdraws one of its own reinforcements, so the rescue link can be made.
      if (giver->CanAddPath() || (AiData.IsTryingCutPath && TryCutSelfAddPath(giver))) {
        Link(giver, *needy);
        return;
      }
    }
  }
}

bool PlayerAI::DoAttack(int pass) {
  // A copy, since the partition below would otherwise reorder the shared list that DoSelfAdd reads
  // too.
  std::vector<BuildAI*> list = PassList(pass);
  if (AiData.IsKnowSpecialTower) {
    std::stable_partition(list.begin(), list.end(),
                          [](const BuildAI* t) { return t->BuildData.TowerType == TowerGainType::Attack; });
  }
  const PlayerAIForesight sight(AiData.IsKnowCounters);
  BuildAI* focus = AiData.IsLookAhead && AiData.IsGangUp ? GangTarget(sight) : nullptr;
  for (BuildAI* tower : list) {
    CanAttackPath.clear();
    if (!tower->CanAddPath() || !engine::Service<BuildServices>().GetCanAttackPath(tower, CanAttackPath)) continue;
    if (AiData.IsLookAhead) {
      // A side that cuts its lines keeps one a tower: a second would only split what the tower sends.
      if (!(AiData.IsCutUnpaid && tower->HavePath()) && LookAheadAttack(tower, focus, sight)) return true;
      continue;
    }
    // The result is true whatever Link returns, so a refused link still uses up the decision.
    const auto& choice = CanAttackPath[engine::Random::Range(0, static_cast<int>(CanAttackPath.size()))];
    Link(choice.first, choice.second);
    return true;
  }
  return false;
}

// Of this tower's targets, the one it (with the side's present attacks) takes soonest, if any pays; the
// side's common target with every tower that can join.
bool PlayerAI::LookAheadAttack(BuildAI* tower, BuildAI* focus, const PlayerAIForesight& sight) {
  if (AiData.IsGuardFalling && sight.FallTime(*tower) < FallingSeconds) return false;
  BuildAI* best = nullptr;
  // The starting value is also the bar: a target counts only if its weighted time is below it, and
  // a tower not yet grown has a limit of its own.
  double bestTime = Grown(*tower) ? PayingSeconds : QuickSeconds;
  for (const auto& [from, target] : CanAttackPath) {
    double time = target == focus ? sight.CaptureTime(*target, PlayerAiData.GroupType, Helpers(target)) * GangPreference
                                  : sight.CaptureTime(*target, PlayerAiData.GroupType, {from});
    if (AiData.IsKnowSpecialTower && target->BuildData.TowerType != TowerGainType::Normal) time *= SpecialPreference;
    if (time < bestTime) {
      bestTime = time;
      best = target;
    }
  }
  // A full tower grows no more, so its soldiers cost nothing: they wear down the weakest target meanwhile.
  if (!best && tower->Number.x >= tower->Number.y && !tower->HavePath()) {
    for (const auto& [from, target] : CanAttackPath) {
      if (!best || target->Number.x < best->Number.x) best = target;
    }
  }
  if (!best) return false;
  if (best == focus) {
    // The whole side strikes at once, before the target can draw help.
    for (BuildAI* helper : Helpers(focus)) Link(helper, focus);
    return true;
  }
  Link(tower, best);
  return true;
}

bool PlayerAI::Sends(const BuildAI* from, const BuildAI* target) const {
  PathDirType dir = engine::Service<BattlePathServices>().GetBattlePathMeg(from, target);
  // No path, and BtoA, where only the other end sends, do not count; Subtend does.
  return dir != PathDirType::N && dir != PathDirType::BtoA;
}

std::vector<BuildAI*> PlayerAI::Helpers(BuildAI* target) {
  std::vector<BuildAI*> helpers;
  for (BuildAI* own : MyBuilds) {
    // A side that cuts unpaid links accepts only towers with no path at all; other sides rule out
    // just those already sending to this target.
    if (AiData.IsCutUnpaid ? own->HavePath() : Sends(own, target)) continue;
    if (!Grown(*own)) continue;
    if (own->CanAddPath() && own->IsCanLink(target->BuildStartData.BuildId)) {
      helpers.push_back(own);
    }
  }
  return helpers;
}

BuildAI* PlayerAI::GangTarget(const PlayerAIForesight& sight) {
  BuildAI* best = nullptr;
  double bestTime = PayingSeconds;
  for (const auto& [id, target] : engine::Service<BuildServices>().AllBuild()) {
    if (target->IsGroup(PlayerAiData.GroupType)) continue;
    std::vector<BuildAI*> helpers = Helpers(target);
    // With no tower able to join and no present pressure from this side, there is no attack to
    // estimate.
    if (helpers.empty() && sight.Pressure(*target, PlayerAiData.GroupType) <= 0.0) continue;
    const double time = sight.CaptureTime(*target, PlayerAiData.GroupType, helpers);
    if (time < bestTime) {
      bestTime = time;
      best = target;
    }
  }
  return best;
}

// Help goes to a tower that is not full and needs it, or from a full tower whose soldiers would go to waste.
bool PlayerAI::HelpPays(BuildAI& from, BuildAI& target) const {
  if (target.Number.x >= target.Number.y) return false;
  const PlayerAIForesight sight(AiData.IsKnowCounters);
  if (AiData.IsGuardFalling && sight.FallTime(from) < PlayerAIForesight::Never) return false;
  // A giver still growing helps only a target that is due to fall; a grown one also helps when it
  // is full itself or the target is below SafeNumber.
  if (!Grown(from)) return sight.FallTime(target, &from) < PlayerAIForesight::Never;
  return from.Number.x >= from.Number.y || target.Number.x < SafeNumber ||
         sight.FallTime(target, &from) < PlayerAIForesight::Never;
}

// One link a decision: an attack on an opponent's tower the whole side can no longer win from a tower that
// could grow instead, or help to a tower that no longer needs it.
bool PlayerAI::DoCutUnpaid(const PlayerAIForesight& sight) {
  for (BuildAI* tower : MyBuilds) {
    // A full tower gains nothing by stopping its attacks, so only its reinforcement links can be
    // cut below.
    const bool full = tower->Number.x >= tower->Number.y;
    std::vector<BuildAI*> attacked = tower->AttackPath();
    for (BuildAI* target : attacked) {
      // Soldiers that meet the target's own on the way keep them off this tower.
      if (full || target->IsGroup(GroupType::Zero) ||
          engine::Service<BattlePathServices>().GetBattlePathMeg(tower, target) == PathDirType::Subtend) {
        continue;
      }
      std::vector<BuildAI*> helpers = AiData.IsGangUp ? Helpers(target) : std::vector<BuildAI*>{};
      // Any estimate below Never keeps the attack, however long it takes. With IsGangUp the towers
      // that could still join are counted in.
      if (sight.CaptureTime(*target, PlayerAiData.GroupType, helpers) < PlayerAIForesight::Never) continue;
      Withdraw(tower, target);
      return true;
    }
    std::vector<BuildAI*> helped = tower->SelfAddPath();
    for (BuildAI* target : helped) {
      if (HelpPays(*tower, *target)) continue;
      Withdraw(tower, target);
      return true;
    }
  }
  return false;
}

// The own tower that falls soonest stops sending elsewhere, and the nearest safe neighbour reinforces it.
bool PlayerAI::DoGuardFalling(const PlayerAIForesight& sight) {
  BuildAI* needy = nullptr;
  double soonest = FallingSeconds;
  for (BuildAI* tower : MyBuilds) {
    const double fall = sight.FallTime(*tower);
    if (fall < soonest) {
      soonest = fall;
      needy = tower;
    }
  }
  if (!needy) return false;
  // Both kinds of link are copied into one list first, so withdrawing cannot change what the loop
  // walks over.
  std::vector<BuildAI*> sending = needy->AttackPath();
  for (BuildAI* target : needy->SelfAddPath()) sending.push_back(target);
  for (BuildAI* target : sending) {
    if (engine::Service<BattlePathServices>().GetBattlePathMeg(needy, target) != PathDirType::Subtend)
      Withdraw(needy, target);
  }
  BuildAI* giver = nullptr;
  double nearest = PlayerAIForesight::Never;
  for (BuildAI* own : MyBuilds) {
    if (own == needy || !own->IsCanLink(needy->BuildStartData.BuildId) || Sends(own, needy)) continue;
    if (sight.FallTime(*own) < PlayerAIForesight::Never || own->Number.x <= BuildAI::SteadyNumberLimit) continue;
    // A tower without a free exit qualifies only if the settings allow cutting and it has an
    // attack to give up; the withdrawal before Link relies on that list not being empty.
    if (!own->CanAddPath() && !(AiData.IsTryingCutPath && !own->AttackPath().empty())) continue;
    const double travel = sight.Travel(*own, *needy);
    if (travel < nearest) {
      nearest = travel;
      giver = own;
    }
  }
  // Links withdrawn above stay withdrawn, and the caller goes on with its other steps.
  if (!giver) return false;
  if (!giver->CanAddPath()) Withdraw(giver, giver->AttackPath().front());
  Link(giver, needy);
  return true;
}

bool PlayerAI::DoSelfAdd(int pass) {
  std::vector<BuildAI*> list = PassList(pass);
  if (AiData.IsKnowSpecialTower) {
    std::stable_partition(list.begin(), list.end(),
                          [](const BuildAI* t) { return t->BuildData.TowerType == TowerGainType::Defence; });
  }
  BattlePathServices& paths = engine::Service<BattlePathServices>();
  for (BuildAI* t : list) {
    if (!t->CanAddPath() && !AiData.IsTryingCutPath) continue;
    if (AiData.IsCutUnpaid && t->HavePath()) continue;
    // Backwards through the sorted towers, so the weakest that qualifies is helped first.
    for (auto it = MyBuilds.rbegin(); it != MyBuilds.rend(); ++it) {
      BuildAI* o = *it;
      if (o->IsBuildAI(*t) || !t->IsCanLink(o->BuildStartData.BuildId)) continue;
      PathDirType dir = paths.GetBattlePathMeg(t, o);
      if (dir != PathDirType::N && dir != PathDirType::BtoA) continue;
      if (AiData.IsLookAhead && !HelpPays(*t, *o)) continue;
      if (dir == PathDirType::BtoA) {
        // The other tower already helps this one, so turning the flow needs a reason. With this
        // tower at 30 of 30 and the other at 12 of 30 it is allowed; with this one at 20 of 30,
        // only if the other needs backup.
        bool tFull = t->Number.x >= t->Number.y;
        bool oFull = o->Number.x >= o->Number.y;
        if (!(o->IsInNeedBackUp() || (tFull && !oFull))) continue;
      }
      // The cut runs only without a free exit, and only once a target has passed the tests above,
      // so no link is given up before there is a use for the exit.
      if (t->CanAddPath() || TryCutSelfAddPath(t)) {
        Link(t, o);
        return true;
      }
    }
  }
  return false;
}

bool PlayerAI::TryCutSelfAddPath(BuildAI* tower) {
  std::vector<BuildAI*> targets = tower->SelfAddPath();
  for (BuildAI* target : targets) {
    bool full = target->NumberChangeType == 2;
    bool growing = target->NumberChangeType == 1;
    double ratio = static_cast<double>(target->Number.x) / static_cast<double>(target->Number.y);
    // A growing target keeps this link only while it is under attack, has no second helper and is
    // not above WithdrawFullRatio. The casts keep the fraction: 27 of 30 is 0.9, where
    // whole-number division would give 0.
    bool qualifies = full || (growing && (ratio > WithdrawFullRatio || target->BeSelfAddPath().size() > 1 ||
                                          target->BeAttackPath().empty()));
    if (qualifies) {
      Withdraw(tower, target);
      return true;
    }
  }
  return false;
}

// Without IsGrowFirst every tower counts as grown. Otherwise it must be full, or its
// ActivityTime.y must be at or below the configured value.
bool PlayerAI::Grown(const BuildAI& tower) const {
  return !AiData.IsGrowFirst || tower.Number.x >= tower.Number.y || tower.ActivityTime.y <= tower.ActivityTimeConfig.y;
}

int PlayerAI::GetAllBuildPoints() const {
  int sum = 0;
  for (const BuildAI* tower : MyBuilds) sum += tower->Number.x;
  return sum;
}

// Keeps MyBuilds in step with the battle. A gained tower goes to the end, so the list may be out
// of number order until CheckAllBuilds sorts it again.
void PlayerAI::OnBuildChangeGroup(GroupType oldSide, GroupType newSide, BuildAI* tower) {
  if (oldSide == PlayerAiData.GroupType) {
    auto it = std::find_if(MyBuilds.begin(), MyBuilds.end(), [&](BuildAI* b) { return b->IsBuildAI(*tower); });
    if (it != MyBuilds.end()) MyBuilds.erase(it);
  } else if (newSide == PlayerAiData.GroupType) {
    MyBuilds.push_back(tower);
  }
}

}  // namespace siege
