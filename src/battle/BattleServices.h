// BattleServices: the battle session. It knows whether the game is in the
// menu or a battle, collects pause codes, carries the advertisement boosts,
// holds every side's soldier properties and looks, hands out colours, keeps
// the drag's towers and the cover test, pools the tower number widgets, and
// restarts or clears a battle. Driven each frame by the root object.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/ServiceSet.h"
#include "src/base/BattleTypes.h"
#include "src/battle/PropertyData.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace siege {

class BuildAI;
class Com_BuildMeg;

class BattleServices {
public:
  BattleServices();

  BuildAI* ConnectSource = nullptr;
  BuildAI* ConnectTarget = nullptr;
  uint32_t CoverMask = 0;
  int LastLevelId = 0;
  static constexpr glm::vec3 DefaultCover{888.0f, 888.0f, 888.0f};
  GameType CurGameType = GameType::Main;
  bool ShowBtn_Pause = false;
  std::vector<std::string> PauseCode;
  float ActivityTimeRate = 1.0f;
  float FightValueRate = 1.0f;
  std::map<GroupType, std::map<RoleType, std::map<SkinType, std::string>>> GroupRoleMeg;

  void InitBattleData();
  void Update();

  bool IsPause() const { return !PauseCode.empty(); }
  void GamePause(bool isPause, const std::string& code);
  void ClearPauseCode() { PauseCode.clear(); }

  void SetGameType(GameType type) { CurGameType = type; }
  bool IsInScene(GameType type) const { return type == CurGameType; }

  glm::vec4 GetGroupColor(GroupType groupType, int type) const;
  glm::vec4 GetStyleColor(PlaneStyle planeStyle, int type) const;
  void SetShowBtn_Pause(bool b);

  void SetConnectSource(BuildAI* tower) { ConnectSource = tower; }
  void SetConnectTarget(BuildAI* tower);
  void ResetConnectData();
  glm::vec3 CheckBuildPathCover(const glm::vec3& pos) const;

  Com_BuildMeg* GetCom_BuildMeg(engine::Transform* parent);
  void PushCom_BuildMeg(Com_BuildMeg* com_BuildMeg);

  void SetIsADStart(bool b);
  void SetInGamePlayAD(bool b);
  void CloseADEffect();
  bool IsADStart() const { return isADStart; }
  bool InGamePlayAD() const { return inGamePlayAD; }

  void ResetGame();
  void Recycle(bool isResetGame);

  void SetGroupRoleSkinMeg();
  // Null (and a logged message) when the side has no entry.
  const std::map<SkinType, std::string>* GetRoleSkinMeg(GroupType groupType, RoleType roleType) const;

  void SetPlayerProperty(RoleType roleType, int level);
  const PropertyData& GetPlayerProperty(RoleType roleType) const;
  void SetAIProperty(const std::vector<int>& groupKey, const std::vector<int>& level);
  // Gives a computer side the player's soldiers as they stand now, so that a match between them is even.
  void MatchPlayerProperty(GroupType side);
  const std::map<PropertyType, double>& GetAIProperty(GroupType groupType, RoleType roleType) const;
  static std::map<PropertyType, double> GetProperty(const std::vector<int>& keys, const std::vector<float>& values);

  // Pause codes of the battle's own parts.
  static constexpr const char* CameraPauseCode = "CameraController";

private:
  bool isADStart = false;
  bool inGamePlayAD = false;
  std::vector<std::pair<Com_BuildMeg*, engine::ObjectRef>> widgetPool;
  std::map<GroupType, std::map<RoleType, std::map<PropertyType, double>>> allAIProperty;
  std::map<RoleType, PropertyData> playerProperty;
};

}  // namespace siege
