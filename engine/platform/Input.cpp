/*
 * Queues posted touch, mouse and key events and turns them into a per-frame state that the getters
 * read. The Inject calls and CancelAll() only append to the queue; BeginFrame() first ages last
 * frame's state, then applies the queue in order, so what is read stays the same between two
 * BeginFrame() calls unless Reset() clears it. A left mouse press also acts as a finger while no
 * real one is down. Everything lives in one InputState service.
 */
#include "engine/platform/Input.h"

#include "engine/core/ServiceSet.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int KeyCount = static_cast<int>(Key::Count);
// The mouse's stand-in finger; real posters use their own ids, which never reach this value.
constexpr int64_t MouseSource = INT64_MIN;

enum class EventKind { Touch, MouseButton, MouseMove, Key, CancelAll };

// One record serves every kind of event: code holds the mouse button or key number, while source
// and phase count only for Touch. The posting functions fill it by position, so the field order
// matters.
struct PostedEvent {
  EventKind kind;
  int64_t source = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f, 0.0f};
  int code = 0;
  bool pressed = false;
};

struct TouchRecord {
  Touch touch;
  int64_t source = 0;
  // The finger lifted in the frame it landed; the end shows on the next frame.
  bool endPending = false;
  TouchPhase pendingPhase = TouchPhase::Ended;

  // A finishing touch is still listed and counted for its last frames, but takes no more events.
  bool Finishing() const {
    return endPending || touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  }
};

// Held state plus the changes of the current frame. A press and release within one frame leave
// held false but set both down and up, so a quick tap is not lost. A repeated press without a
// release sets no new down edge.
template <size_t N>
struct EdgeSet {
  std::array<bool, N> held{};
  std::array<bool, N> down{};
  std::array<bool, N> up{};

  void ClearEdges() {
    down.fill(false);
    up.fill(false);
  }
  void Set(size_t index, bool pressed) {
    if (pressed && !held[index]) down[index] = true;
    if (!pressed && held[index]) up[index] = true;
    held[index] = pressed;
  }
  void ReleaseAll() {
    // Goes through Set() so that whatever was held also reports an up edge.
    for (size_t i = 0; i < N; ++i) Set(i, false);
  }
};

// Lives in the registry so that each test starts with no fingers down.
struct InputState {
  std::vector<TouchRecord> touches;
  // Fingers that landed while multi-touch was off and another touch was active; their later events
  // are dropped until they lift.
  std::vector<int64_t> ignoredSources;
  std::vector<PostedEvent> posted;
  EdgeSet<Input::MouseButtonCount> mouse;
  EdgeSet<KeyCount> keys;
  glm::vec2 mousePosition{0.0f, 0.0f};
  bool multiTouch = true;

  TouchRecord* Find(int64_t source) {
    for (TouchRecord& record : touches) {
      // Skips finishing records, so a finger that lifts and lands again within one frame gets a
      // new record instead of reviving the old one.
      if (record.source == source && !record.Finishing()) return &record;
    }
    return nullptr;
  }

  bool IsIgnored(int64_t source) const {
    return std::find(ignoredSources.begin(), ignoredSources.end(), source) != ignoredSources.end();
  }

  void Unignore(int64_t source) {
    ignoredSources.erase(std::remove(ignoredSources.begin(), ignoredSources.end(), source), ignoredSources.end());
  }

  bool AnyActive(bool fingersOnly) const {
    for (const TouchRecord& record : touches) {
      if (record.Finishing()) continue;
      if (fingersOnly && record.source == MouseSource) continue;
      return true;
    }
    return false;
  }

  // Finishing touches still occupy their ids. With 0 and 1 down, lifting 0 frees that id once its
  // record is retired, and the next finger gets 0 again.
  int LowestFreeId() const {
    for (int id = 0;; ++id) {
      const bool used =
          std::any_of(touches.begin(), touches.end(), [id](const TouchRecord& r) { return r.touch.fingerId == id; });
      if (!used) return id;
    }
  }

  void Begin(int64_t source, glm::vec2 position) {
    // A second Began from a finger already down counts as a move, so one source never has two live
    // records.
    if (TouchRecord* existing = Find(source)) {
      Move(*existing, position);
      return;
    }
    if (!multiTouch && AnyActive(false)) {
      ignoredSources.push_back(source);
      return;
    }
    TouchRecord record;
    record.source = source;
    record.touch.fingerId = LowestFreeId();
    record.touch.phase = TouchPhase::Began;
    record.touch.position = position;
    touches.push_back(record);
  }

  static void Move(TouchRecord& record, glm::vec2 position) {
    // Added up, not replaced: a resting touch at x 10 that moves to 14 and then 19 in one frame
    // reports a delta of 9.
    record.touch.deltaPosition += position - record.touch.position;
    record.touch.position = position;
    // Began stays Began even if the finger moves in its first frame, so readers do not miss the
    // start.
    if (record.touch.phase == TouchPhase::Stationary) record.touch.phase = TouchPhase::Moved;
  }

  void End(int64_t source, TouchPhase phase, glm::vec2 position, bool hasPosition) {
    TouchRecord* record = Find(source);
    if (!record) return;
    if (hasPosition) Move(*record, position);
    // A touch that began this frame must be seen as Began first, so its end is put off; Retire()
    // shows it on the next frame.
    if (record->touch.phase == TouchPhase::Began) {
      record->endPending = true;
      record->pendingPhase = phase;
    } else {
      record->touch.phase = phase;
    }
  }

  void ApplyTouch(const PostedEvent& event) {
    // Began passes through, since Begin() decides anew whether the finger is accepted. For an
    // ignored finger, the end event also lifts the ban.
    if (event.phase != TouchPhase::Began && IsIgnored(event.source)) {
      if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Canceled) Unignore(event.source);
      return;
    }
    switch (event.phase) {
      case TouchPhase::Began: Begin(event.source, event.position); break;
      case TouchPhase::Moved:
        if (TouchRecord* record = Find(event.source)) Move(*record, event.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // Only Ended brings a usable position; a canceled touch stays where it was last seen.
        End(event.source, event.phase, event.position, event.phase == TouchPhase::Ended);
        break;
      case TouchPhase::Stationary: break;
    }
  }

  void ApplyMouseButton(const PostedEvent& event) {
    mousePosition = event.position;
    mouse.Set(static_cast<size_t>(event.code), event.pressed);
    if (event.code != static_cast<int>(MouseButton::Left)) return;
    if (event.pressed) {
      // The mouse stands in for a finger only when no real finger is active; the button state
      // above is recorded either way.
      if (!AnyActive(true)) Begin(MouseSource, event.position);
    } else {
      End(MouseSource, TouchPhase::Ended, event.position, true);
      Unignore(MouseSource);
    }
  }

  void ApplyMouseMove(const PostedEvent& event) {
    mousePosition = event.position;
    // Without a live mouse touch only the pointer position changes.
    if (TouchRecord* record = Find(MouseSource)) Move(*record, event.position);
  }

  void ApplyCancelAll() {
    for (TouchRecord& record : touches) {
      if (record.Finishing()) continue;
      if (record.touch.phase == TouchPhase::Began) {
        record.endPending = true;
        record.pendingPhase = TouchPhase::Canceled;
      } else {
        record.touch.phase = TouchPhase::Canceled;
      }
    }
    // Later moves or ends from these fingers find no record and so do nothing.
    ignoredSources.clear();
    mouse.ReleaseAll();
    keys.ReleaseAll();
  }

  // Ages the state by one frame. Ended touches are removed before pending ends are shown; the
  // other way round, a quick tap's end would be erased before anyone could read it. The tap thus
  // shows Began in one frame, Ended in the next, and is gone in the third.
  void Retire() {
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const TouchRecord& r) {
                                   return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (TouchRecord& record : touches) {
      record.touch.deltaPosition = {0.0f, 0.0f};
      if (record.endPending) {
        record.endPending = false;
        record.touch.phase = record.pendingPhase;
      } else {
        // A finger with no new event rests; Move() turns this into Moved if one arrives this
        // frame.
        record.touch.phase = TouchPhase::Stationary;
      }
    }
    mouse.ClearEdges();
    keys.ClearEdges();
  }
};

InputState& State() { return engine::Service<InputState>(); }

bool ValidButton(int button) { return button >= 0 && button < Input::MouseButtonCount; }
size_t KeyIndex(Key key) { return static_cast<size_t>(key); }
bool ValidKey(Key key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < KeyCount; }

}  // namespace

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

// Throws for an index outside 0 to TouchCount() - 1, unlike the button and key getters, which
// answer false for unknown values.
Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
    throw std::out_of_range("touch index " + std::to_string(index) + " of " + std::to_string(touches.size()));
  }
  return touches[static_cast<size_t>(index)].touch;
}

bool Input::MultiTouchEnabled() { return State().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }

bool Input::GetMouseButton(int button) {
  return ValidButton(button) && State().mouse.held[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && State().mouse.down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && State().mouse.up[static_cast<size_t>(button)];
}
glm::vec2 Input::MousePosition() { return State().mousePosition; }

bool Input::GetKey(Key key) { return ValidKey(key) && State().keys.held[KeyIndex(key)]; }
bool Input::GetKeyDown(Key key) { return ValidKey(key) && State().keys.down[KeyIndex(key)]; }
bool Input::GetKeyUp(Key key) { return ValidKey(key) && State().keys.up[KeyIndex(key)]; }

void Input::BeginFrame() {
  InputState& state = State();
  // Must come before the events: afterwards it would wipe the edges and deltas they had just set.
  state.Retire();
  std::vector<PostedEvent> posted;
  // The swap empties the shared queue, so no event is applied twice.
  posted.swap(state.posted);
  for (const PostedEvent& event : posted) {
    switch (event.kind) {
      case EventKind::Touch: state.ApplyTouch(event); break;
      case EventKind::MouseButton: state.ApplyMouseButton(event); break;
      case EventKind::MouseMove: state.ApplyMouseMove(event); break;
      case EventKind::Key: state.keys.Set(static_cast<size_t>(event.code), event.pressed); break;
      case EventKind::CancelAll: state.ApplyCancelAll(); break;
    }
  }
}

// Queued like other events, so it cancels what was posted before it, while a touch posted after it
// in the same frame still begins.
void Input::CancelAll() {
  State().posted.push_back({EventKind::CancelAll, 0, TouchPhase::Canceled, {0.0f, 0.0f}, 0, false});
}

// Drops everything at once, without Canceled phases or up edges, and also discards events still
// queued. The multi-touch setting is kept.
void Input::Reset() {
  InputState& state = State();
  state.touches.clear();
  state.ignoredSources.clear();
  state.posted.clear();
  state.mouse = {};
  state.keys = {};
  state.mousePosition = {0.0f, 0.0f};
}

void Input::InjectTouch(int64_t source, TouchPhase phase, glm::vec2 position) {
  // Stationary is worked out by Retire() and never posted; the mouse's own source is reserved for
  // ApplyMouseButton().
  if (phase == TouchPhase::Stationary || source == MouseSource) return;
  State().posted.push_back({EventKind::Touch, source, phase, position, 0, false});
}

void Input::InjectMouse(MouseButton button, bool pressed, glm::vec2 position) {
  int code = static_cast<int>(button);
  // Checked here because the code later indexes the button arrays without another check.
  if (!ValidButton(code)) return;
  State().posted.push_back({EventKind::MouseButton, 0, TouchPhase::Began, position, code, pressed});
}

void Input::InjectMouseMove(glm::vec2 position) {
  State().posted.push_back({EventKind::MouseMove, 0, TouchPhase::Began, position, 0, false});
}

void Input::InjectKey(Key key, bool pressed) {
  if (!ValidKey(key)) return;
  State().posted.push_back({EventKind::Key, 0, TouchPhase::Began, {0.0f, 0.0f}, static_cast<int>(key), pressed});
}

}  // namespace engine
