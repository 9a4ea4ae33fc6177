// BattleFixture: a fresh game started as the executable starts it (the root
// object's start-up, up to the main menu), and helpers to start a small
// hand-made level.
#pragma once

#include "engine/core/ServiceSet.h"
#include "src/battle/BattleAutoplay.h"
#include "src/battle/BattleServices.h"
#include "src/battle/BuildAI.h"
#include "src/battle/BuildServices.h"
#include "src/battle/LevelConfig.h"
#include "src/battle/LevelServices.h"
#include "src/shell/AutoplayLauncher.h"
#include "support/GameTest.h"

#include <vector>

namespace siege::test {

class BattleFixture : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    root = AutoplayLauncher::StartGame();
  }

  static BuildStartData Tower(int id, GroupType side, glm::vec3 pos, int number, std::vector<int> links = {}) {
    BuildStartData data;
    data.BuildId = id;
    data.GroupType = side;
    data.Pos = pos;
    data.StartNum = number;
    data.CanLinkBuildId = std::move(links);
    return data;
  }

  // Starts `level` as the current level, towers running.
  void Start(std::vector<BuildStartData> towers, std::vector<PlayerAIData> ais = {}) {
    level.LevelId = 10099;
    level.BuildStartDatas = std::move(towers);
    level.PlayerAis = std::move(ais);
    level.MyMapPlaneData.MapSize = {0, 0};
    engine::Service<BattleServices>().SetAIProperty({2, 3}, {1, 1});
    engine::Service<LevelServices>().CurLevelConfigPtr = &level;
    engine::Service<LevelServices>().DoStartLevel(false);
  }

  BuildAI* Get(int id) {
    BuildAI* tower = nullptr;
    engine::Service<BuildServices>().GetBuildAI(id, tower);
    return tower;
  }

  engine::Object* root = nullptr;
  LevelConfig level;
};

}  // namespace siege::test
