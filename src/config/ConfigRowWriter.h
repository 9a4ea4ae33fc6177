// ConfigRowWriter: builds the tab-separated export line of a row
// (CopyValueToExcel): integers and enumerations in decimal, floats in their
// shortest form, strings unchanged, lists joined by "|".
#pragma once

#include "src/config/ConfigList.h"

#include <string>
#include <type_traits>

namespace siege {

class ConfigRowWriter {
public:
  ConfigRowWriter& Add(int value);
  ConfigRowWriter& Add(float value);
  ConfigRowWriter& Add(const std::string& value);
  ConfigRowWriter& Add(const ConfigList<int>& value);
  ConfigRowWriter& Add(const ConfigList<float>& value);
  template <typename E, typename = std::enable_if_t<std::is_enum_v<E>>>
  ConfigRowWriter& Add(E value) {
    return Add(static_cast<int>(value));
  }

  const std::string& Text() const { return text; }

private:
  void Separate();

  std::string text;
  bool first = true;
};

}  // namespace siege
