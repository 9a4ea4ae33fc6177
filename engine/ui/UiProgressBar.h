// UiProgressBar: a component whose child "bar" grows with value / max and whose
// child "title" shows the value in the chosen form.
#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

class UiProgressBar : public UiComponent {
public:
  enum class TitleType { Percent, ValueAndMax, Value, Max };

  TitleType titleType = TitleType::Percent;

  double Value() const { return value; }
  void SetValue(double v);
  double Max() const { return max; }
  void SetMax(double v);
  double Min() const { return min; }
  void SetMin(double v);
  // The bar's share of its full width, 0..1.
  double Fraction() const;

  std::string Text() const override;
  void OnConstructed() override;

private:
  void Refresh();

  double min = 0.0;
  double max = 100.0;
  double value = 50.0;
  float barFullWidth = -1.0f;
};

}  // namespace engine
