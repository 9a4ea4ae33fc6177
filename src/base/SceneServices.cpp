/*
 * Runs one asynchronous scene load at a time. LoadScene stores the target and the callback, and
 * the operation's completed hook leads to SceneLoadComplete, which makes the target current.
 * CurScene reads Null in between.
 */
#include "src/base/SceneServices.h"

namespace siege {

std::string ToString(SceneEnum scene) {
  switch (scene) {
    case SceneEnum::Null: return "Null";
    case SceneEnum::Init: return "Init";
    case SceneEnum::Idle: return "Idle";
    case SceneEnum::Scene_1: return "Scene_1";
    case SceneEnum::Scene_2: return "Scene_2";
  }
  return "Null";
}

std::shared_ptr<engine::SceneLoadOperation> SceneServices::LoadScene(SceneEnum sceneEnum,
                                                                     std::function<void()> onComplete) {
  CurScene = SceneEnum::Null;
  loadingScene = sceneEnum;
  loadComplete = std::move(onComplete);
  auto operation = engine::World::Current().LoadSceneAsync(ToString(sceneEnum));
  operation->completed = [this](engine::SceneLoadOperation& op) { SceneLoadComplete(op); };
  return operation;
}

void SceneServices::SceneLoadComplete(engine::SceneLoadOperation& /*operation*/) {
  CurScene = loadingScene;
  loadingScene = SceneEnum::Null;
  if (loadComplete) {
    // Moved out and cleared before the call, so a callback that starts another load can store its
    // own.
    auto callback = std::move(loadComplete);
    loadComplete = nullptr;
    callback();
  }
}

}  // namespace siege
