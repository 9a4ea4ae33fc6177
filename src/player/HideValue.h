// HideValue<T>: a number kept scrambled in memory, so that a memory scanner
// does not find the plain value. HideInt scrambles with the per-installation
// key stored under "102"; HideDouble with the build's offset and factor.
#pragma once

#include <string>

namespace siege {

template <typename T>
class HideValue {
public:
  virtual ~HideValue() = default;

  T Value() const { return UnCode(encoded); }
  void SetValue(T value) { encoded = EnCode(value); }
  // The scrambled form, unchanged.
  T SaveValue() const { return encoded; }

  virtual T EnCode(T value) const = 0;
  virtual T UnCode(T value) const = 0;

protected:
  T encoded{};
};

class HideInt : public HideValue<int> {
public:
  explicit HideInt(int value) { SetValue(value); }
  int EnCode(int value) const override { return ~value ^ IntHideKey(); }
  int UnCode(int value) const override { return ~(value ^ IntHideKey()); }

  // The installation's key: taken from the save object, or drawn once from the build's
  // range and written there.
  static int IntHideKey();
};

class HideDouble : public HideValue<double> {
public:
  explicit HideDouble(double value) { SetValue(value); }
  double EnCode(double value) const override;
  double UnCode(double value) const override;
};

}  // namespace siege
