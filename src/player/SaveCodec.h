// SaveCodec: how values travel inside the save object. Numbers, booleans and
// texts are plain JSON members; lists, dictionaries and records are written as
// compact JSON text inside a string member. Dictionary keys are decimal text
// for integers and the enumerator's name for enumerations; records list their
// fields in declaration order through a static Fields(self, visit) function.
#pragma once

#include "src/player/PlayerEnums.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace siege {

using SaveJson = nlohmann::ordered_json;

// Far deeper than any save nests; a deeper text is damage, and writing one back out would
// recurse once per level until the stack runs out.
inline constexpr int MaxSaveJsonDepth = 128;

// Parses JSON text as the save does; text nested deeper than MaxSaveJsonDepth throws
// std::invalid_argument, a syntax error SaveJson::parse_error.
inline SaveJson ParseSaveJson(const std::string& text) {
  SaveJson::parser_callback_t limit = [](int depth, SaveJson::parse_event_t /*event*/, SaveJson& /*parsed*/) {
    if (depth > MaxSaveJsonDepth) {
      throw std::invalid_argument("the JSON text nests deeper than " + std::to_string(MaxSaveJsonDepth) + " levels");
    }
    return true;
  };
  return SaveJson::parse(text, limit);
}

// Whether the JSON is a number that converts to T inside T's range; a saved value outside it
// (a hand-edited 1e50 gold) must fall back to the default rather than convert out of range.
template <typename T>
bool FitsNumber(const SaveJson& json) {
  if (!json.is_number()) return false;
  using Limits = std::numeric_limits<T>;
  if constexpr (std::is_floating_point_v<T>) {
    double value = json.get<double>();
    return value >= -static_cast<double>(Limits::max()) && value <= static_cast<double>(Limits::max());
  } else if (json.is_number_unsigned()) {
    return std::cmp_less_equal(json.get<uint64_t>(), Limits::max());
  } else if (json.is_number_integer()) {
    int64_t value = json.get<int64_t>();
    return std::cmp_greater_equal(value, Limits::min()) && std::cmp_less_equal(value, Limits::max());
  } else {
    // Fractions are cut towards zero, so the bounds are one past the limits.
    double value = json.get<double>();
    return value > static_cast<double>(Limits::min()) - 1.0 && value < static_cast<double>(Limits::max()) + 1.0;
  }
}

// A record: a type with a static Fields(self, visit) that calls visit(name, field) per field in order.
template <typename T>
concept SaveRecord = requires(T& value) {
  T::Fields(value, [](const char*, auto&) {});
};

template <typename T>
struct SaveCodec {
  static SaveJson ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (SaveRecord<T>) {
      SaveJson object = SaveJson::object();
      T::Fields(value, [&](const char* name, const auto& field) {
        object[name] = SaveCodec<std::decay_t<decltype(field)>>::ToJson(field);
      });
      return object;
    } else {
      return value;
    }
  }
  // Throws nlohmann::json::exception when the JSON does not fit the type.
  static T FromJson(const SaveJson& json) {
    if constexpr (std::is_enum_v<T>) {
      if (!FitsNumber<std::underlying_type_t<T>>(json)) throw std::invalid_argument("expected an enumerator number");
      return static_cast<T>(json.get<std::underlying_type_t<T>>());
    } else if constexpr (SaveRecord<T>) {
      if (!json.is_object()) throw std::invalid_argument("a record must be a JSON object");
      T value{};
      // Members missing from the text keep the field's initial value, as a newer field would.
      T::Fields(value, [&](const char* name, auto& field) {
        auto it = json.find(name);
        if (it != json.end()) field = SaveCodec<std::decay_t<decltype(field)>>::FromJson(*it);
      });
      return value;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) throw std::invalid_argument("expected true or false");
      return json.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (!FitsNumber<T>(json)) throw std::invalid_argument("expected a number in range");
      return json.get<T>();
    } else {
      return json.get<T>();
    }
  }
};

template <typename T>
struct SaveCodec<std::vector<T>> {
  static SaveJson ToJson(const std::vector<T>& list) {
    SaveJson array = SaveJson::array();
    for (const T& item : list) array.push_back(SaveCodec<T>::ToJson(item));
    return array;
  }
  static std::vector<T> FromJson(const SaveJson& json) {
    if (!json.is_array()) throw std::invalid_argument("a list must be a JSON array");
    std::vector<T> list;
    list.reserve(json.size());
    for (const SaveJson& item : json) list.push_back(SaveCodec<T>::FromJson(item));
    return list;
  }
};

// Dictionary keys as member names.
template <typename K>
struct SaveKeyCodec {
  static std::string ToText(const K& key) {
    if constexpr (NamedEnum<K>) {
      return EnumName(key);
    } else if constexpr (std::is_integral_v<K>) {
      return std::to_string(key);
    } else {
      return key;
    }
  }
  static K FromText(const std::string& text) {
    if constexpr (NamedEnum<K>) {
      auto value = ParseEnumName<K>(text);
      if (!value) throw std::invalid_argument("unknown enumerator name \"" + text + "\"");
      return *value;
    } else if constexpr (std::is_integral_v<K>) {
      size_t used = 0;
      long long number = std::stoll(text, &used);
      if (used != text.size()) throw std::invalid_argument("key \"" + text + "\" is not a whole number");
      return static_cast<K>(number);
    } else {
      return text;
    }
  }
};

template <typename K, typename V>
struct SaveCodec<std::map<K, V>> {
  static SaveJson ToJson(const std::map<K, V>& dictionary) {
    SaveJson object = SaveJson::object();
    for (const auto& [key, value] : dictionary) object[SaveKeyCodec<K>::ToText(key)] = SaveCodec<V>::ToJson(value);
    return object;
  }
  static std::map<K, V> FromJson(const SaveJson& json) {
    if (!json.is_object()) throw std::invalid_argument("a dictionary must be a JSON object");
    std::map<K, V> dictionary;
    for (auto it = json.begin(); it != json.end(); ++it) {
      dictionary[SaveKeyCodec<K>::FromText(it.key())] = SaveCodec<V>::FromJson(it.value());
    }
    return dictionary;
  }
};

// The compact JSON text a collection or record is stored as, and back.
template <typename T>
std::string ToSaveText(const T& value) {
  return SaveCodec<T>::ToJson(value).dump();
}

template <typename T>
T FromSaveText(const std::string& text) {
  return SaveCodec<T>::FromJson(ParseSaveJson(text));
}

}  // namespace siege
