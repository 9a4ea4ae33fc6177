/*
 * Maps a value within a range to the width of a bar and the wording of a label. The three setters
 * store their number unclamped and go through Refresh, which takes the clamped share from
 * Fraction. OnConstructed has to measure the bar child before Refresh first resizes it, because
 * that width stands for a full bar from then on.
 */
#include "engine/ui/UiProgressBar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

void UiProgressBar::SetValue(double v) {
  value = v;
  Refresh();
}

void UiProgressBar::SetMax(double v) {
  max = v;
  Refresh();
}

void UiProgressBar::SetMin(double v) {
  min = v;
  Refresh();
}

double UiProgressBar::Fraction() const {
  // An empty range (a task with no steps yet) shows an empty bar rather than dividing by zero.
  if (max - min <= 0.0) return 0.0;
  return std::clamp((value - min) / (max - min), 0.0, 1.0);
}

std::string UiProgressBar::Text() const {
  if (UiNode* title = GetChild("title")) return title->Text();
  return {};
}

void UiProgressBar::OnConstructed() {
  if (UiNode* bar = GetChild("bar")) barFullWidth = bar->Width();
  Refresh();
}

void UiProgressBar::Refresh() {
  if (UiNode* bar = GetChild("bar"); bar != nullptr && barFullWidth >= 0.0f) {
    // A bar 200 wide with range 0 to 100 and value 25 becomes 50 wide.
    bar->SetWidth(static_cast<float>(std::round(barFullWidth * Fraction())));
    bar->SetVisible(Fraction() > 0.0);
  }
  UiNode* title = GetChild("title");
  if (title == nullptr) return;
  // titleType is a plain field, so changing it shows only at the next Refresh.
  switch (titleType) {
    case TitleType::Percent: title->SetText(fmt::format("{}%", std::lround(Fraction() * 100.0))); break;
    case TitleType::ValueAndMax: title->SetText(fmt::format("{}/{}", std::lround(value), std::lround(max))); break;
    case TitleType::Value: title->SetText(fmt::format("{}", std::lround(value))); break;
    case TitleType::Max: title->SetText(fmt::format("{}", std::lround(max))); break;
  }
}

}  // namespace engine
