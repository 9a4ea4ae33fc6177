// UiTypes: the small records and enumerations the UI toolkit shares: colours,
// alignment, shapes, the per-touch event context handed to listeners, and the
// design space every layout is written in.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace engine {

class UiNode;

// Layouts are written for a portrait phone of this size; the root scales it to the window by width.
inline constexpr float UiDesignWidth = 750.0f;
inline constexpr float UiDesignHeight = 1624.0f;

using UiColor = glm::vec4;

// "#RRGGBB" or "#RRGGBBAA"; anything else throws std::invalid_argument.
UiColor ParseUiColor(std::string_view text);

enum class UiAlign { Left, Center, Right };
enum class UiVAlign { Top, Middle, Bottom };
enum class UiAutoSize { None, Both, Height, Shrink };
// Triangle: three corners, filled flat (pictures made by code, such as a model's portrait).
// Star: five points, one up, its corners rounded by the shape's radius.
enum class UiShape { Rect, RoundRect, Ellipse, Triangle, Star };
enum class UiButtonMode { Common, Check, Radio };

// Handed to touch and click listeners. Listeners run on the target first and then on
// each parent, until one stops the propagation.
struct UiEventContext {
  UiNode* sender = nullptr;        // the node whose listener runs
  UiNode* initiator = nullptr;     // the node the finger touched
  glm::vec2 position{0.0f};        // in root (design) coordinates
  glm::vec2 screenPosition{0.0f};  // in game-area pixels, as the finger reported it
  int touchId = 0;
  bool isPropagationStopped = false;
  bool captureRequested = false;

  void StopPropagation() { isPropagationStopped = true; }
  // The sender keeps receiving this touch's moves and end even after the finger leaves it.
  void CaptureTouch() { captureRequested = true; }
};

}  // namespace engine
