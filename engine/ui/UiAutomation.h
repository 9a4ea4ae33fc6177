// UiAutomation: drives the UI the way a player does, for tests and bots. It
// finds nodes by path ("Panel_Main/Btn_Start": a root child, then names of
// descendants), reads their text, and clicks or drags them by injecting
// touches into Input and running whole frames, so every press goes through
// the same hit test and dispatch a finger does.
#pragma once

#include "engine/ui/UiNode.h"

#include <functional>
#include <string>

namespace engine {

class UiAutomation {
public:
  float frameTime = 1.0f / 60.0f;

  // The node at the path, or null. Each name after the first is looked for among all
  // descendants, nearest first, so the path need not spell every component between.
  static UiNode* Find(const std::string& path);
  // As Find, but among several nodes of the path's last name (list items) the
  // first one shown; null when none is.
  static UiNode* FindShown(const std::string& path);
  // The node's text (a button's title, a field's plain text); empty when there is no node.
  static std::string ReadText(const std::string& path);
  // Whether the node is on the root and shown through all its parents.
  static bool IsShown(const std::string& path);

  // Press and release at the node's centre; false (and no touch) when the node is missing or hidden.
  bool Click(const std::string& path);
  bool Click(const UiNode& node);
  // Press at a root-space point, move by `delta` in `steps` frames, release.
  void Drag(glm::vec2 from, glm::vec2 delta, int steps = 6);
  void Press(glm::vec2 root);
  void MoveTo(glm::vec2 root);
  void Release(glm::vec2 root);

  void RunFrames(int count);
  // Runs frames until the condition holds or `seconds` of frame time pass; the condition's last answer.
  bool WaitUntil(const std::function<bool()>& condition, float seconds = 2.0f);
  bool WaitForWindow(const std::string& name, float seconds = 2.0f);

  static glm::vec2 RootToScreen(glm::vec2 root);
  static glm::vec2 CentreOf(const UiNode& node);

private:
  int64_t finger = 0;
  int64_t nextFinger = 9000;
};

}  // namespace engine
