/*
 * Runs the player's step-by-step guides one at a time and remembers which are finished. StartGuide
 * finds the step to resume from the saved code, TryDoGuide performs the current step, and
 * DoStepGuide moves on when a caller names the code of the following step. Performing the last
 * step finishes the guide, saves that and may start a linked one. Actions can call DoStepGuide
 * from inside TryDoGuide, so MyGuideType, guideConfig and nowStepIndex may change while a step is
 * being performed.
 */
#include "src/player/GuideService.h"

#include "engine/core/ServiceSet.h"
#include "src/base/BackMainServices.h"
#include "src/base/EventServices.h"
#include "src/base/TimerService.h"
#include "src/player/PlayerBindings.h"
#include "src/player/PlayerDataServices.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

namespace siege {
namespace {

// Towers of the first battle the hand points between.
constexpr int HandFromTower = 2;
constexpr int FirstTargetTower = 5;
constexpr int SecondTargetTower = 4;
// How far to each side of the path the cutting gesture starts and ends, at most and at least.
constexpr float CutHalfWidth = 5.0f;
constexpr float CutMinHalfWidth = 0.8f;
constexpr float CutWidthStep = 0.1f;
// A swipe that passes this close to a tower's centre (ground units) would drag from it or snap
// to it instead of cutting, so a player copying the gesture must be kept this far from them all.
constexpr float CutTowerClearance = 1.2f;
// Tower ids a battle can hold; TowerTop answers false for the missing ones.
constexpr int MaxTowerId = 64;
constexpr float GetSkinDelaySeconds = 0.3f;
constexpr int EvaluateTitle = 110029;
constexpr int EvaluateDescription = 110030;
constexpr int EvaluateButton = 110028;

// Distance on the ground from a point to the segment a-b.
float GroundDistanceToSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 p(point.x, point.z);
  const glm::vec2 from(a.x, a.z);
  const glm::vec2 d = glm::vec2(b.x, b.z) - from;
  const float length2 = glm::dot(d, d);
  // t is the nearest position along the segment, held to 0..1 so that points beyond an end are
  // measured to that end. A segment of no length is measured to a. For p (0, 3) and a segment from
  // (-1, 0) to (1, 0), t is 2 / 4 = 0.5 and the distance is 3.
  const float t = length2 > 0.0f ? glm::clamp(glm::dot(p - from, d) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (from + d * t));
}

// The widest half-width up to CutHalfWidth whose gesture passes clear of every tower.
float CutHalfWidthClearOfTowers(IPlayerHost& host, const glm::vec3& middle, const glm::vec3& side) {
  std::vector<glm::vec3> tops;
  for (int id = 0; id <= MaxTowerId; ++id) {
    glm::vec3 top{0.0f};
    if (host.TowerTop(id, top)) tops.push_back(top);
  }
  float width = CutHalfWidth;
  while (width > CutMinHalfWidth) {
    const glm::vec3 a = middle + side * width;
    const glm::vec3 b = middle - side * width;
    const bool clear = std::all_of(tops.begin(), tops.end(), [&](const glm::vec3& top) {
      return GroundDistanceToSegment(top, a, b) >= CutTowerClearance;
    });
    if (clear) return width;
    width -= CutWidthStep;
  }
  // The minimum is returned without a clearance test, so that the gesture stays long enough to see
  // even between crowded towers.
  return CutMinHalfWidth;
}

}  // namespace

GuideService::GuideService() {
  HaveGuide = IsHaveGuide();
  // With every guide finished no action is registered, and RunAction then finds nothing to call.
  if (!HaveGuide) return;
  // The keys must equal "Guide_" plus the enum name, which is how RunAction builds them.
  actions["Guide_FirstGame"] = [this](int index) { Guide_FirstGame(index); };
  actions["Guide_TwoGame"] = [this](int index) { Guide_TwoGame(index); };
  actions["Guide_Intensify"] = [this](int index) { Guide_Intensify(index); };
  actions["Guide_UnitMeg"] = [this](int index) { Guide_UnitMeg(index); };
  actions["Guide_GetSkin"] = [this](int index) { Guide_GetSkin(index); };
  actions["Guide_Evaluate"] = [this](int index) { Guide_Evaluate(index); };
}

void GuideService::InitGuideData() { HaveGuide = IsHaveGuide(); }

bool GuideService::IsGuideOver(GuideType type) {
  // The first answer for a type is kept, whether true or false. Later changes must therefore be
  // written to Record as well as to the player data, as the finishing paths here do.
  auto it = Record.find(type);
  if (it != Record.end()) return it->second;
  // A type without a configuration counts as finished, so it neither keeps HaveGuide true nor
  // blocks a guide that needs it.
  bool over = true;
  if (PlayerBindings::Tuning().GetGuideMeg(type, false) != nullptr) {
    LocalGuideData saved;
    over = engine::Service<PlayerDataServices>().GetGuideData(type, saved) && saved.Finish;
  }
  Record[type] = over;
  return over;
}

bool GuideService::IsHaveGuide() {
  for (const auto& [type, name] : EnumNames<GuideType>::All) {
    if (!IsGuideOver(type)) return true;
  }
  return false;
}

bool GuideService::MarkGuideLearnt(GuideType type) {
  // The running guide is refused because TryDoGuide finishes that one itself.
  if (IsGuideOver(type) || (InGuide && MyGuideType == type)) return false;
  const GuideConfig* config = PlayerBindings::Tuning().GetGuideMeg(type, true);
  if (config == nullptr || config->MaxStep() == 0) return false;
  if (config->NeedGuide != GuideType::Null && !IsGuideOver(config->NeedGuide)) return false;
  // Saves the last step's code as finished without performing any step or invoking
  // GuideOverAction.
  engine::Service<PlayerDataServices>().SetGuideData(type, config->Function.back().Code, true);
  Record[type] = true;
  return true;
}

bool GuideService::StartGuide(GuideType type, bool skipInGuide) {
  if (IsGuideOver(type) || (InGuide && !skipInGuide)) return false;
  const GuideConfig* config = PlayerBindings::Tuning().GetGuideMeg(type, true);
  if (config == nullptr) return false;
  LocalGuideData saved;
  if (engine::Service<PlayerDataServices>().GetGuideData(type, saved)) {
    for (int i = 0; i < config->MaxStep(); ++i) {
      // Progress is saved as a step code, not an index, so it still finds its step after steps are
      // inserted or reordered. A saved code 10 on the eighth step resumes at index 7.
      if (config->Function[static_cast<size_t>(i)].Code == saved.StepCode) {
        findStepIndex = i;
        break;
      }
    }
  } else {
    findStepIndex = 0;
  }
  if (findStepIndex >= config->MaxStep()) findStepIndex = 0;
  const GuideStepMeg& first = config->Function[static_cast<size_t>(findStepIndex)];
  // The level and victory conditions are those of the step being resumed, which need not be the
  // guide's first.
  if (first.HaveStartAstrict) {
    IPlayerHost& host = PlayerBindings::Host();
    if (host.CurLevelInfoId() != first.LevelAstrict) return false;
    if (first.UseVictory && host.Victory() != first.IsVictory) return false;
  }
  if (config->NeedGuide != GuideType::Null && !IsGuideOver(config->NeedGuide)) {
    // A refused start must not leave the flag set with nothing running, or the menu's tasks wait forever.
    InGuide = MyGuideType != GuideType::Null;
    return false;
  }
  InGuide = true;
  guideConfig = config;
  nowStepIndex = findStepIndex;
  MyGuideType = type;
  // Tracked before the step runs, because TryDoGuide may already advance or finish the guide. A
  // true result thus means started, not still running.
  PlayerBindings::Host().TrackEvent(EnumName(type), std::to_string(nowStepIndex));
  TryDoGuide();
  return true;
}

bool GuideService::DoStepGuide(GuideType type, const std::vector<uint32_t>& codes) {
  if (IsGuideOver(type) || MyGuideType == GuideType::Null || type != MyGuideType || guideConfig == nullptr) {
    return false;
  }
  int next = nowStepIndex + 1;
  // The last step has no successor; TryDoGuide finishes the guide when it performs that step.
  if (next >= guideConfig->MaxStep()) return false;
  uint32_t nextCode = guideConfig->Function[static_cast<size_t>(next)].Code;
  // Only the directly following step can be entered. If its code is 4, {4, 7} advances and {7}
  // does nothing, so events arriving out of order do not skip steps.
  for (uint32_t code : codes) {
    if (code == nextCode) {
      nowStepIndex = next;
      TryDoGuide();
      return true;
    }
  }
  return false;
}

bool GuideService::IsInGuide(GuideType type, int stepCode) {
  const GuideStepMeg* step = CurrentStep();
  if (!InGuide || MyGuideType != type || step == nullptr) return false;
  // -1 matches any step. The widening cast keeps the comparison signed; otherwise a stepCode of -2
  // would equal the unsigned code 4294967294.
  return stepCode == -1 || static_cast<int64_t>(step->Code) == stepCode;
}

void GuideService::SkipAllGuides() {
  for (const auto& [type, name] : EnumNames<GuideType>::All) {
    const GuideConfig* config = PlayerBindings::Tuning().GetGuideMeg(type, false);
    if (config == nullptr || IsGuideOver(type)) continue;
    // Recorded before GuideOverAction is invoked, so listeners asking IsGuideOver already get
    // true.
    Record[type] = true;
    engine::Service<PlayerDataServices>().SetGuideData(type, config->Function.back().Code, true);
    GuideOverAction.Invoke(type);
  }
  // The running step may have paused the battle under PauseCode, and with the guide gone no later
  // step would resume it.
  if (MyGuideType != GuideType::Null) PlayerBindings::Host().ResumeBattle(PauseCode);
  MyGuideType = GuideType::Null;
  guideConfig = nullptr;
  InGuide = false;
  HaveGuide = false;
}

const GuideStepMeg* GuideService::CurrentStep() const {
  if (MyGuideType == GuideType::Null || guideConfig == nullptr) return nullptr;
  if (nowStepIndex < 0 || nowStepIndex >= guideConfig->MaxStep()) return nullptr;
  return &guideConfig->Function[static_cast<size_t>(nowStepIndex)];
}

bool GuideService::IsMainMenuOpen() const { return PlayerBindings::Windows().IsMainMenuOpen(); }

void GuideService::TryDoGuide() {
  // Local copies, because the broadcast or the action below can move the members on to another
  // step or guide.
  const GuideConfig* config = guideConfig;
  GuideType type = MyGuideType;
  int index = nowStepIndex;
  const GuideStepMeg step = config->Function[static_cast<size_t>(index)];
  auto save = config->SaveStep.find(index);
  // Saved before the step is performed, so the resume point is stored even if the action advances
  // the guide.
  if (save != config->SaveStep.end()) engine::Service<PlayerDataServices>().SetGuideData(type, save->second, false);

  bool broadcast = step.MyGuideStepType == GuideStepType::UI || step.MyGuideStepType == GuideStepType::UIAndFunction;
  bool act = step.MyGuideStepType == GuideStepType::Function || step.MyGuideStepType == GuideStepType::UIAndFunction;
  if (broadcast) EventServices::Broadcast<GuideType, int>(CustomEventType::DoGuide, type, step.FunctionIndex);
  if (act) RunAction(type, step.FunctionIndex);
  // An action may have advanced or ended the guide already; only the step that is still current goes on.
  if (MyGuideType != type || nowStepIndex != index) return;

  // Steps before the last stop here and wait for DoStepGuide.
  if (index < config->MaxStep() - 1) {
    if (step.HaveTouchEffect && step.UseBackMain) engine::Service<BackMainServices>().OnBackMain();
    return;
  }
  Record[type] = true;
  engine::Service<PlayerDataServices>().SetGuideData(type, step.Code, true);
  GuideOverAction.Invoke(type);
  MyGuideType = GuideType::Null;
  guideConfig = nullptr;
  // The flag is cleared before a chained guide is asked for, so the request can succeed and a
  // refusal cannot leave the flag set with no guide running.
  InGuide = false;
  // config is the local copy, as guideConfig is already null. If the linked guide starts, its own
  // steps take over and the menu's queue is not run here.
  if (config->NextGuide != GuideType::Null && StartGuide(config->NextGuide, false)) return;
  HaveGuide = IsHaveGuide();
  engine::Service<BackMainServices>().OnBackMain();
}

void GuideService::RunAction(GuideType type, int functionIndex) {
  auto it = actions.find("Guide_" + EnumName(type));
  // Guides without a registered action are passed over silently.
  if (it != actions.end()) it->second(functionIndex);
}

void GuideService::HandBetween(int fromTower, int toTower) {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  IPlayerHost& host = PlayerBindings::Host();
  if (host.TowerTop(fromTower, start) && host.TowerTop(toTower, end)) PlayerBindings::Windows().ShowHand(start, end);
  // Pauses even when a tower is missing and no hand is shown. A later step must resume with the
  // same PauseCode.
  host.PauseBattle(PauseCode);
}

void GuideService::CutGesture() {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  IPlayerHost& host = PlayerBindings::Host();
  // Equal positions are excluded because normalizing a zero vector would give NaN coordinates.
  if (host.TowerTop(HandFromTower, from) && EndBuildAI != NoTower && host.TowerTop(EndBuildAI, to) && from != to) {
    glm::vec3 direction = glm::normalize(to - from);
    float half = glm::length(to - from) * 0.5f;
    // The direction turned by -90 and +90 degrees about the vertical axis.
    glm::vec3 left{-direction.z, direction.y, direction.x};
    glm::vec3 right{direction.z, direction.y, -direction.x};
    const glm::vec3 middle = from + direction * half;
    // Passing left alone is enough: its negative matches right in x and z, the two axes the
    // clearance test reads. For direction (1, 0, 0), left is (0, 0, 1) and right is (0, 0, -1).
    const float width = CutHalfWidthClearOfTowers(host, middle, left);
    PlayerBindings::Windows().ShowHand(middle + left * width, middle + right * width);
  }
  host.PauseBattle(PauseCode);
}

void GuideService::Guide_FirstGame(int index) {
  IPlayerWindows& windows = PlayerBindings::Windows();
  IPlayerHost& host = PlayerBindings::Host();
  switch (index) {
    case 1: windows.OpenHelpBook(0); break;
    case 3: HandBetween(HandFromTower, FirstTargetTower); break;
    case 4: {
      host.ResumeBattle(PauseCode);
      windows.CloseHand();
      const GuideStepMeg* step = CurrentStep();
      // Several steps can share this function index, so the step code decides whether the
      // obstruction is switched on.
      if (step != nullptr && step->Code == 4) windows.UseObstruct(true);
      break;
    }
    case 5:
      windows.OpenHelpBook(1);
      windows.UseObstruct(false);
      break;
    case 6: HandBetween(HandFromTower, SecondTargetTower); break;
    case 7: CutGesture(); break;
    case 8:
      host.ResumeBattle(PauseCode);
      windows.CloseHand();
      // Performs the following step, if its code is 10, before this call returns. The outer
      // TryDoGuide then sees a changed index and leaves the rest to the inner one.
      DoStepGuide(GuideType::FirstGame, {10});
      break;
    case 9:
      windows.OpenHelpBook(7);
      windows.RemoveFirstGameHook();
      break;
    default: break;
  }
}

void GuideService::Guide_TwoGame(int) {}

void GuideService::Guide_Intensify(int index) {
  if (index == 2) DoStepGuide(GuideType::Intensify, {4});
}

void GuideService::Guide_UnitMeg(int index) {
  switch (index) {
    case 0: PlayerBindings::Windows().OpenHelpBook(2); break;
    case 1: PlayerBindings::Windows().OpenHelpBook(4); break;
    case 2: PlayerBindings::Windows().OpenHelpBook(5); break;
    // Clears the flag alone. MyGuideType stays, so IsInGuide answers false while DoStepGuide can
    // still advance this guide.
    case 3: InGuide = false; break;
    default: break;
  }
}

void GuideService::Guide_GetSkin(int index) {
  if (index == 5) {
    DoStepGuide(GuideType::GetSkin, {9});
  } else if (index == 8) {
    // DoStepGuide checks the state again when the timer fires, so nothing happens if the guide has
    // ended or its next code is no longer 13.
    engine::Service<TimerService>().Decrease(GetSkinDelaySeconds, [this] { DoStepGuide(GuideType::GetSkin, {13}); });
  }
}

void GuideService::Guide_Evaluate(int index) {
  if (index == 0) PlayerBindings::Windows().OpenEvaluate(EvaluateTitle, EvaluateDescription, EvaluateButton);
}

}  // namespace siege
