// GuideService: runs the tutorial guides. Windows and services report step
// codes when the player does what a step asks; the service moves to the next
// step, saves progress at the save points, broadcasts DoGuide so windows can
// point at a button and runs the guide's own actions. The main menu and the
// camera start guides; the back-to-menu queue asks it whether one runs.
#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/ServiceSet.h"
#include "src/base/IBackMainContext.h"
#include "src/player/GuideTypes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace siege {

class GuideService : public IBackMainContext {
public:
  // The battle's pause code while the guide's hand shows.
  static constexpr const char* PauseCode = "GuideService";
  static constexpr int NoTower = -1;

  GuideType MyGuideType = GuideType::Null;
  bool InGuide = false;
  bool HaveGuide = false;
  // Told the type of every guide that finishes.
  engine::Event<GuideType> GuideOverAction;
  std::map<GuideType, bool> Record;
  // The tower the player's last link pointed at in the first battle (by tower id).
  int EndBuildAI = NoTower;
  SkinType GetNewSkin = SkinType::Shield;

  void InitGuideData();
  bool IsHaveGuide();
  bool IsGuideOver(GuideType type);
  bool StartGuide(GuideType type, bool skipInGuide);
  // The player made the move a guide would teach before it ever ran: the guide counts as done and
  // will not ask for that move again. False while it runs, once over, or before the guide it needs.
  bool MarkGuideLearnt(GuideType type);
  // Advances the running guide by at most one step when a code names the next step.
  bool DoStepGuide(GuideType type, const std::vector<uint32_t>& codes);
  // stepCode -1 means any step.
  bool IsInGuide(GuideType type, int stepCode);
  // Saves every configured guide as finished and ends the running one, as if the player had
  // played them all (bots and tests that play levels without the tutorial).
  void SkipAllGuides();

  void Guide_FirstGame(int index);
  void Guide_TwoGame(int index);
  void Guide_Intensify(int index);
  void Guide_UnitMeg(int index);
  void Guide_GetSkin(int index);
  void Guide_Evaluate(int index);

  int NowStepIndex() const { return nowStepIndex; }
  // The running guide's current step, or null.
  const GuideStepMeg* CurrentStep() const;

  // The back-to-menu queue's view: the main menu from the windows, the guide from here.
  bool IsMainMenuOpen() const override;
  bool IsGuideRunning() const override { return InGuide; }

private:
  friend class engine::ServiceSet;
  GuideService();

  void TryDoGuide();
  void RunAction(GuideType type, int functionIndex);
  void HandBetween(int fromTower, int toTower);
  void CutGesture();

  int nowStepIndex = 0;
  int findStepIndex = 0;
  const GuideConfig* guideConfig = nullptr;
  bool canNext = false;
  std::map<std::string, std::function<void(int)>> actions;
};

}  // namespace siege
