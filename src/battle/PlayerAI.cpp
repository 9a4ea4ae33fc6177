#include "src/battle/PlayerAI.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/base/EventServices.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/GameConfigService.h"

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
  if (NextActTime > 0.0f) {
    NextActTime -= tickTime;
    return;
  }
  NextActTime = AiData.ActWaitTime;
  if (!DoMustAct()) CheckAllBuilds();
}

bool PlayerAI::DoMustAct() {
  if (MustDoActIndex >= static_cast<int>(PlayerAiData.MustDoActs.size())) return false;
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
  int draw = engine::Random::Range(0, AiData.AttackWeight + AiData.SelfAddWeight);
  NeedOutBuilds.clear();
  NoNeedBuilds.clear();
  NeedBackUpBuilds.clear();
  // Equal numbers keep their table order so that a seed replays the same battle.
  std::stable_sort(MyBuilds.begin(), MyBuilds.end(),
                   [](const BuildAI* a, const BuildAI* b) { return a->Numner.x > b->Numner.x; });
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
  std::vector<BuildAI*> list = PassList(pass);
  if (AiData.IsKnowSpecialTower) {
    std::stable_partition(list.begin(), list.end(),
                          [](const BuildAI* t) { return t->BuildData.TowerType == TowerGainType::Attack; });
  }
  for (BuildAI* tower : list) {
    CanAttackPath.clear();
    if (!tower->CanAddPath() || !engine::Service<BuildServices>().GetCanAttackPath(tower, CanAttackPath)) continue;
    const auto& choice = CanAttackPath[engine::Random::Range(0, static_cast<int>(CanAttackPath.size()))];
    Link(choice.first, choice.second);
    return true;
  }
  return false;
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
    for (auto it = MyBuilds.rbegin(); it != MyBuilds.rend(); ++it) {
      BuildAI* o = *it;
      if (o->IsBuildAI(*t) || !t->IsCanLink(o->BuildStartData.BuildId)) continue;
      PathDirType dir = paths.GetBattlePathMeg(t, o);
      if (dir != PathDirType::N && dir != PathDirType::BtoA) continue;
      if (dir == PathDirType::BtoA) {
        bool tFull = t->Numner.x >= t->Numner.y;
        bool oFull = o->Numner.x >= o->Numner.y;
        if (!(o->IsInNeedBackUp() || (tFull && !oFull))) continue;
      }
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
    double ratio = static_cast<double>(target->Numner.x) / static_cast<double>(target->Numner.y);
    bool qualifies = full || (growing && (ratio > WithdrawFullRatio || target->BeSelfAddPath().size() > 1 ||
                                          target->BeAttackPath().empty()));
    if (qualifies) {
      Withdraw(tower, target);
      return true;
    }
  }
  return false;
}

int PlayerAI::GetAllBuildPoints() const {
  int sum = 0;
  for (const BuildAI* tower : MyBuilds) sum += tower->Numner.x;
  return sum;
}

void PlayerAI::OnBuildChangeGroup(GroupType oldSide, GroupType newSide, BuildAI* tower) {
  if (oldSide == PlayerAiData.GroupType) {
    auto it = std::find_if(MyBuilds.begin(), MyBuilds.end(), [&](BuildAI* b) { return b->IsBuildAI(*tower); });
    if (it != MyBuilds.end()) MyBuilds.erase(it);
  } else if (newSide == PlayerAiData.GroupType) {
    MyBuilds.push_back(tower);
  }
}

}  // namespace siege
