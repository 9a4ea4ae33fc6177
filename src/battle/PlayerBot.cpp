#include "src/battle/PlayerBot.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceSet.h"
#include "src/battle/BattlePathServices.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/CameraController.h"
#include "src/battle/GameConfigService.h"
#include "src/battle/LineServices.h"
#include "src/battle/PlayerAIServices.h"
#include "src/battle/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

namespace siege {

std::unique_ptr<PlayerAI> PlayerBot::MakeBrain(int preset, PlayerAI::Actions& actions) {
  PlayerAIData data;
  data.GroupType = GroupType::One;
  const GameAILevelConfig& config = *engine::Service<GameConfigService>().GameAILevelConfig;
  if (preset == StrongSetting) {
    data.AiDataType = AiDataType::Custom;
    data.AiData = config.PlayerBotAiData;
  } else {
    data.AiDataType = AiDataType::Inside;
    data.AILevel = std::clamp(preset, 0, static_cast<int>(config.PlayerAiDatas.size()) - 1);
  }
  auto brain = std::make_unique<PlayerAI>();
  brain->ActsForPlayer = true;
  brain->actions = &actions;
  brain->Init(data);
  return brain;
}

void PlayerBot::Begin() {
  brain = MakeBrain(Preset, *this);
  memory.Forget();
  gathered = 0.0f;
}

void PlayerBot::End() { brain.reset(); }

void PlayerBot::Update(float dt) {
  if (!brain || engine::Service<BattleServices>().IsPause() || !engine::FindService<InputController>()) return;
  if (gathered < PlayerAIServices::UpdateTime) {
    gathered += dt;
    return;
  }
  // The bot is the player: what its decisions draw is the player's input, so a replay can skip it.
  const uint64_t draws = engine::Random::Draws();
  memory.Think(*brain, gathered);
  engine::Service<ReplayRecorder>().PlayerDrew(draws);
  gathered = 0.0f;
}

glm::vec2 PlayerBot::Screen(const glm::vec3& world) const {
  return glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(world));
}

PlayerBot::Gesture PlayerBot::LinkGesture(const BuildAI& from, const BuildAI& target) {
  return {from.Pos(), (from.Pos() + target.Pos()) * 0.5f, target.Pos()};
}

namespace {

glm::vec2 Flat(const glm::vec3& point) { return {point.x, point.z}; }

// How far from the aimed point a finger may land on the ground.
constexpr float LandingSlack = 0.3f;

// The shortest distance between the segments ab and cd on the ground.
float SegmentGap(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
  auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
  const float d1 = cross(b - a, c - a);
  const float d2 = cross(b - a, d - a);
  const float d3 = cross(d - c, a - c);
  const float d4 = cross(d - c, b - c);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0.0f;
  auto toSegment = [](glm::vec2 p, glm::vec2 u, glm::vec2 v) {
    const glm::vec2 span = v - u;
    const float squared = glm::dot(span, span);
    const float t = squared > 0.0f ? std::clamp(glm::dot(p - u, span) / squared, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, u + span * t);
  };
  return std::min({toSegment(a, c, d), toSegment(b, c, d), toSegment(c, a, b), toSegment(d, a, b)});
}

// Whether a finger at this ground point lands there (the ground may end short of it) and, unless
// `onTowerToo`, takes hold of no tower (a tall one covers ground behind it). Without a camera only the
// distance to the towers counts.
bool Lands(const glm::vec3& world, bool onTowerToo) {
  const float adsorb = engine::Service<GameConfigService>().GameContentValueConfig->ClosestBuildAdsorb;
  if (!onTowerToo && adsorb > 0.0f && engine::Service<BuildServices>().GetClosestBuildAi(world) != nullptr)
    return false;
  InputController* input = engine::FindService<InputController>();
  if (!input || !engine::FindService<CameraController>()) return true;
  const glm::vec2 kept = input->ScreenPos;
  input->ScreenPos = glm::vec2(engine::FindService<CameraController>()->WorldToScreenPoint(world));
  const glm::vec3 landed = input->GetTouchPos();
  const bool clear = (onTowerToo || input->CheckTouch() == nullptr) &&
                     glm::distance(glm::vec2(landed.x, landed.z), glm::vec2(world.x, world.z)) <= LandingSlack;
  input->ScreenPos = kept;
  return clear;
}

}  // namespace

std::optional<PlayerBot::Gesture> PlayerBot::WithdrawGesture(const BuildAI& from, const BuildAI& target) {
  const glm::vec3 a = from.Pos();
  const glm::vec3 b = target.Pos();
  glm::vec3 along = b - a;
  along.y = 0.0f;
  const float length = glm::length(along);
  if (length <= 0.0f) return std::nullopt;
  along /= length;
  const glm::vec3 across(-along.z, 0.0f, along.x);
  // The player's other lines: a swipe that meets one of them first would cut that one.
  std::vector<std::pair<glm::vec2, glm::vec2>> others;
  for (const auto& path : engine::Service<BattlePathServices>().AllBattlePath()) {
    for (BuildAI* sender : {path->A, path->B}) {
      BuildAI* end = sender == path->A ? path->B : path->A;
      if (!sender->IsGroup(GroupType::One) || (sender->IsBuildAI(from) && end->IsBuildAI(target))) continue;
      if (engine::Service<BattlePathServices>().GetBattlePathMeg(sender, end) == PathDirType::N ||
          engine::Service<BattlePathServices>().GetBattlePathMeg(sender, end) == PathDirType::BtoA) {
        continue;
      }
      others.emplace_back(Flat(sender->Pos()), Flat(end->Pos()));
    }
  }
  const float endKeep = std::sqrt(LineServices::CutEndSquared) + SwipeMargin;
  // The player's half of a two-way path ends in the middle, so nearer the sender first then.
  const bool twoWay = engine::Service<BattlePathServices>().GetBattlePathMeg(&from, &target) == PathDirType::Subtend;
  const std::array<float, 7> spots = twoWay ? std::array<float, 7>{0.3f, 0.25f, 0.35f, 0.2f, 0.4f, 0.15f, 0.45f}
                                            : std::array<float, 7>{0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f};
  const float clearance = 0.5f * LineServices::ColliderWidth + 0.5f * SwipeMargin;
  for (float at : spots) {
    const float distance = at * length;
    if (distance < endKeep || length - distance < endKeep) continue;
    const glm::vec3 point = a + along * distance;
    for (float reach : {SwipeHalfWidth, 0.75f * SwipeHalfWidth, 0.55f * SwipeHalfWidth}) {
      for (float sideSign : {1.0f, -1.0f}) {
        const glm::vec3 start = point + across * (reach * sideSign);
        const glm::vec3 stop = point - across * (reach * sideSign);
        bool clear = true;
        for (const auto& [c, d] : others) clear = clear && SegmentGap(Flat(start), Flat(point), c, d) > clearance;
        // A swipe that starts on a tower would drag a link instead; one off the ground goes nowhere.
        clear = clear && Lands(start, false) && Lands(point, true) && Lands(stop, true);
        if (clear) return Gesture{start, point, stop};
      }
    }
  }
  return std::nullopt;
}

void PlayerBot::Play(const Gesture& gesture) {
  Touch.TouchAreaBegin(Screen(gesture[0]));
  Touch.TouchAreaMove(Screen(gesture[1]));
  Touch.TouchAreaMove(Screen(gesture[2]));
  Touch.TouchAreaEnd(Screen(gesture[2]));
}

bool PlayerBot::Link(BuildAI* from, BuildAI* target) {
  ++Drags;
  Play(LinkGesture(*from, *target));
  return true;
}

void PlayerBot::Withdraw(BuildAI* from, BuildAI* target) {
  ++Swipes;
  if (std::optional<Gesture> swipe = WithdrawGesture(*from, *target)) Play(*swipe);
}

}  // namespace siege
