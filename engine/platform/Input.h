// Input: the touches, mouse buttons and keys of the current frame, read by
// game code. The platform (SDL events) and tests or bots (the Inject calls)
// post raw events; BeginFrame(), called by the platform at the start of each
// frame, retires the last frame's edges and applies everything posted since.
//
// Positions are in pixels of the game area (Screen::Width() x Screen::Height()),
// origin at the top-left, y pointing down; a finger over a letterbox bar may
// lie outside that range.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small id given when the finger lands: the lowest not in use, so the first finger is 0.
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f, 0.0f};
  // Movement since the last frame.
  glm::vec2 deltaPosition{0.0f, 0.0f};
};

enum class Key { Escape, F11, F12, Space, Return, Backspace, Left, Right, Up, Down, Count };

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
public:
  static constexpr int MouseButtonCount = 3;

  static int TouchCount();
  // The index-th touch of this frame, in the order the fingers landed; throws std::out_of_range.
  static Touch GetTouch(int index);
  // Off: while one finger is down every other finger is ignored for its whole life.
  static bool MultiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 MousePosition();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  // Start of a frame: touches that ended last frame go, the others become
  // Stationary, button and key edges clear; then the posted events apply.
  static void BeginFrame();
  // Posts the end of every touch as Canceled and the release of every button and key (focus lost).
  static void CancelAll();
  // Forgets every touch, button, key and posted event; the multi-touch switch stays.
  static void Reset();

  // Raw events. `source` names a finger of the poster's choosing and stays the same
  // from its Began to its Ended or Canceled; Stationary is derived and ignored here.
  // A finger that lands and lifts within one frame shows Began, then Ended a frame later.
  static void InjectTouch(int64_t source, TouchPhase phase, glm::vec2 position);
  // Without fingers on the screen the left button acts as a touch.
  static void InjectMouse(MouseButton button, bool pressed, glm::vec2 position);
  static void InjectMouseMove(glm::vec2 position);
  static void InjectKey(Key key, bool pressed);
};

}  // namespace engine
