// UiSystem: the UI's part of the frame. After LateUpdate it follows the game
// area's size, dispatches the frame's touches to the tree (begin on the node
// under the finger and its parents, which keep receiving moves and the end
// wherever the finger goes; a click when the finger lifts over the same node)
// and advances transitions. In the draw phase it records what the tree looks
// like; DrawFrame paints that record with GL inside the platform's frame.
#pragma once

#include "engine/core/World.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNode.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class UiGlRenderer;

class UiSystem : public WorldSystem {
public:
  // The current world's UI system, added on first use.
  static UiSystem& Ensure();
  static UiSystem* Get();

  UiSystem();
  ~UiSystem() override;

  void LateFrame(float dt, float unscaledDt) override;
  void Render() override;

  // Records the tree into the draw list at the given screen pixels per design unit.
  void BuildDrawList(float pixelScale);
  const UiDrawList& DrawList() const { return drawList; }

  // Paints the recorded list into a GL viewport (origin bottom-left, as glViewport takes it).
  // Needs a current GL context; does nothing in headless runs.
  static void DrawFrame(int viewportX, int viewportY, int width, int height);

private:
  struct TouchState {
    std::vector<std::weak_ptr<UiNode>> Chain;  // the touched node, then its parents
  };

  void DispatchTouches();
  void Begin(int fingerId, glm::vec2 screen);
  void Move(int fingerId, glm::vec2 screen);
  void End(int fingerId, glm::vec2 screen, bool canceled);

  std::map<int, TouchState> touches;
  // The windows of the frame being updated, kept so the copy allocates nothing once warm.
  std::vector<UiNodePtr> updating;
  UiDrawList drawList;
  std::unique_ptr<UiGlRenderer> gl;
};

}  // namespace engine
