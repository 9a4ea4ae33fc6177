// SceneServices: switches scenes by SceneEnum name through the engine's
// asynchronous load and calls back once the new scene is current. The game
// itself stays in its start scene; the loader exists for the shell's routine.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <string>

namespace siege {

enum class SceneEnum : int { Null = 0, Init = 1, Idle = 2, Scene_1 = 3, Scene_2 = 4 };

std::string ToString(SceneEnum scene);

class SceneServices {
public:
  SceneEnum CurScene = SceneEnum::Init;

  std::shared_ptr<engine::SceneLoadOperation> LoadScene(SceneEnum sceneEnum, std::function<void()> onComplete);
  void SceneLoadComplete(engine::SceneLoadOperation& operation);

private:
  SceneEnum loadingScene = SceneEnum::Null;
  std::function<void()> loadComplete;
};

}  // namespace siege
