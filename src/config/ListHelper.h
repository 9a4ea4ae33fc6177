// ListHelper: small list utilities the services share: joining to text,
// uniform random picks through RandomHelper's generator, shallow copies.
#pragma once

#include "src/config/RandomHelper.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

namespace siege {

class ListHelper {
public:
  // The elements' texts joined by `separator`, none after the last.
  template <typename T>
  static std::string ListToString(const std::vector<T>& list, char separator) {
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += separator;
      text += fmt::format("{}", list[i]);
    }
    return text;
  }

  // A uniformly chosen element, or none for an empty list.
  template <typename T>
  static std::optional<T> ListRandom(const std::vector<T>& list) {
    T element{};
    if (ListRandom(list, element) < 0) return std::nullopt;
    return element;
  }

  // The index of a uniformly chosen element (stored in `element`), or -1.
  template <typename T>
  static int ListRandom(const std::vector<T>& list, T& element) {
    if (list.empty()) return -1;
    int index = RandomHelper::RandomNumber(0, static_cast<int>(list.size()));
    element = list[static_cast<size_t>(index)];
    return index;
  }

  // A new list with the same elements in order (the elements are not copied
  // deeply); a missing list gives an empty one.
  template <typename T>
  static std::vector<T> DeepCopyList(const std::vector<T>* list) {
    return list ? *list : std::vector<T>();
  }
  template <typename T>
  static std::vector<T> DeepCopyList(const std::vector<T>& list) {
    return list;
  }
};

}  // namespace siege
