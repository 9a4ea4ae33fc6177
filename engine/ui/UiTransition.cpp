/*
 * Plays keyframed changes by writing interpolated values to a component or its children. Starting
 * a play resets the run state and puts the transition on a shared list. AdvanceAll walks that
 * list, and each entry moves its elapsed time on, applies the keyframes for that moment and leaves
 * the list once its loops are used up. Stopping or destroying a transition takes it off too, so
 * the list keeps no pointer to it.
 */
#include "engine/ui/UiTransition.h"

#include "engine/ui/UiComponent.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {
// Playing transitions; a slot turns null when its transition goes, and the list is compacted between frames.
std::vector<UiTransition*>& Active() {
  static std::vector<UiTransition*> active;
  return active;
}

float ValueAt(const std::vector<float>& values, size_t index, float fallback) {
  return index < values.size() ? values[index] : fallback;
}
}  // namespace

UiTransition::UiTransition(UiComponent& ownerComponent, std::string transitionName)
    : owner(&ownerComponent), name(std::move(transitionName)) {}

UiTransition::~UiTransition() { Unregister(); }

float UiTransition::TotalDuration() const {
  float total = 0.0f;
  for (const auto& item : items) total = std::max(total, item.Time + item.Duration);
  return total;
}

void UiTransition::Play(int times, float delay, std::function<void()> onComplete) {
  Start(false, times, delay, std::move(onComplete));
}

void UiTransition::PlayReverse(int times, float delay, std::function<void()> onComplete) {
  Start(true, times, delay, std::move(onComplete));
}

void UiTransition::Start(bool reverse, int times, float delay, std::function<void()> onComplete) {
  // A new play replaces the running one without its callback, as a restart should.
  Stop(true, false);
  reversed = reverse;
  loopsLeft = times == 0 ? 1 : times;
  delayLeft = std::max(delay, 0.0f);
  elapsed = 0.0f;
  completed = std::move(onComplete);
  playing = true;
  // Without a delay the starting values show at once; with one, the keyframes wait until it has
  // run out.
  if (delayLeft <= 0.0f) ApplyAt(reversed ? TotalDuration() : 0.0f);
  Register();
}

void UiTransition::Stop(bool setToComplete, bool processCallback) {
  if (!playing) return;
  playing = false;
  Unregister();
  if (setToComplete) ApplyAt(reversed ? 0.0f : TotalDuration());
  // Moved to a local before the call, because the callback may start a new play that assigns
  // completed.
  auto callback = std::move(completed);
  completed = nullptr;
  if (processCallback && callback) callback();
}

bool UiTransition::SetValue(const std::string& label, const std::vector<float>& values) {
  bool found = false;
  for (auto& item : items) {
    if (!label.empty() && item.Label == label) {
      item.From = values;
      found = true;
    }
    if (!label.empty() && item.EndLabel == label) {
      item.To = values;
      found = true;
    }
  }
  return found;
}

void UiTransition::Advance(float dt) {
  if (!playing) return;
  if (delayLeft > 0.0f) {
    delayLeft -= dt;
    if (delayLeft > 0.0f) return;
    // The overshoot of the delay becomes the first step: a 0.05 s delay and a 0.08 s frame leave
    // 0.03 s.
    dt = -delayLeft;
    delayLeft = 0.0f;
  }
  const float total = TotalDuration();
  elapsed += dt;
  // A long frame can finish several loops. With total 0.5 and elapsed 0.6, the end values are
  // applied and 0.1 carries into the next loop.
  while (playing && elapsed >= total) {
    ApplyAt(reversed ? 0.0f : total);
    if (loopsLeft != LoopForever && --loopsLeft <= 0) {
      playing = false;
      Unregister();
      auto callback = std::move(completed);
      completed = nullptr;
      if (callback) callback();
      // The callback may have restarted or destroyed this transition, so no member is touched
      // after it.
      return;
    }
    // An empty transition that loops forever would spin here; one pass per frame is enough.
    if (total <= 0.0f) return;
    elapsed -= total;
  }
  if (playing) ApplyAt(reversed ? total - elapsed : elapsed);
}

void UiTransition::ApplyAt(float localTime) {
  std::vector<const UiTransitionItem*> order;
  for (const auto& item : items) order.push_back(&item);
  // Later keyframes are applied last and win when two set the same property of a target; equal
  // times keep their declaration order.
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->Time < b->Time; });
  for (const UiTransitionItem* item : order) {
    if (item->Time > localTime) continue;
    // A keyframe at 0.2 lasting 0.4 has progress 0.25 when localTime is 0.3; a finished one stays
    // at 1.
    const float progress = item->Duration > 0.0f ? std::min((localTime - item->Time) / item->Duration, 1.0f) : 1.0f;
    ApplyItem(*item, ApplyEase(item->EaseType, progress));
  }
}

UiNode* UiTransition::TargetOf(const UiTransitionItem& item) const {
  return item.Target.empty() ? static_cast<UiNode*>(owner) : owner->GetChildByPath(item.Target);
}

void UiTransition::ApplyItem(const UiTransitionItem& item, float progress) {
  UiNode* target = TargetOf(item);
  if (target == nullptr) return;
  const bool instant = item.Duration <= 0.0f || item.To.empty();
  auto value = [&](size_t i, float fallback) {
    // A value missing from From uses the fallback, and one missing from To stays at from: XY with
    // From {10} and To {20} moves x and leaves y alone.
    const float from = ValueAt(item.From, i, fallback);
    return instant ? from : from + (ValueAt(item.To, i, from) - from) * progress;
  };
  switch (item.Property) {
    case UiTransitionProperty::XY: target->SetXY(value(0, target->X()), value(1, target->Y())); break;
    case UiTransitionProperty::Size: target->SetSize(value(0, target->Width()), value(1, target->Height())); break;
    case UiTransitionProperty::Scale: target->SetScale(value(0, target->Scale().x), value(1, target->Scale().y)); break;
    case UiTransitionProperty::Alpha: target->SetAlpha(value(0, target->Alpha())); break;
    case UiTransitionProperty::Rotation: target->SetRotation(value(0, target->Rotation())); break;
    case UiTransitionProperty::Visible: target->SetVisible(ValueAt(item.From, 0, 1.0f) != 0.0f); break;
    case UiTransitionProperty::Color:
      target->SetColor(UiColor(value(0, 1), value(1, 1), value(2, 1), value(3, 1)));
      break;
    case UiTransitionProperty::Pivot:
      target->SetPivot(value(0, target->Pivot().x), value(1, target->Pivot().y), target->PivotAsAnchor());
      break;
  }
}

void UiTransition::Register() {
  if (registered) return;
  UiSystem::Ensure();
  Active().push_back(this);
  registered = true;
}

void UiTransition::Unregister() {
  if (!registered) return;
  auto& active = Active();
  // The slot is nulled, not erased, because AdvanceAll may be indexing the list and erasing would
  // shift later entries.
  std::replace(active.begin(), active.end(), this, static_cast<UiTransition*>(nullptr));
  registered = false;
}

void UiTransition::AdvanceAll(float scaledDt, float unscaledDt) {
  auto& active = Active();
  // Transitions started by a callback begin with the next frame.
  const size_t count = active.size();
  // Indexed because a callback may append to the vector and reallocate it, which would invalidate
  // iterators.
  for (size_t i = 0; i < count; ++i) {
    UiTransition* transition = active[i];
    if (transition != nullptr) transition->Advance(transition->ignoreTimeScale ? unscaledDt : scaledDt);
  }
  active.erase(std::remove(active.begin(), active.end(), nullptr), active.end());
}

}  // namespace engine
