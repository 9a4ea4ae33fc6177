// PlayerEnums: the enumerator names the save file writes for the dictionary
// keys of the player data (soldier kinds, skin slots, guide types), and the
// parsing back. The enumerations themselves are the battle's shared types.
#pragma once

#include "src/base/BattleTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace siege {

// Every value with its enumerator name, in declaration order. Specialised for
// each enumeration the save file uses as a dictionary key.
template <typename E>
struct EnumNames;

template <>
struct EnumNames<RoleType> {
  static constexpr std::array<std::pair<RoleType, std::string_view>, 4> All = {{{RoleType::N, "N"},
                                                                                {RoleType::Infantry, "Infantry"},
                                                                                {RoleType::Cavalry, "Cavalry"},
                                                                                {RoleType::Pikeman, "Pikeman"}}};
};

template <>
struct EnumNames<SkinType> {
  static constexpr std::array<std::pair<SkinType, std::string_view>, 8> All = {
      {{SkinType::N, "N"},
       {SkinType::Shield, "Shield"},
       {SkinType::Clothes, "Clothes"},
       {SkinType::Weapon, "Weapon"},
       {SkinType::Map, "Map"},
       {SkinType::Lance, "Lance"},
       {SkinType::Horse, "Horse"},
       {SkinType::OnHorseWeapon, "OnHorseWeapon"}}};
};

template <>
struct EnumNames<GuideType> {
  static constexpr std::array<std::pair<GuideType, std::string_view>, 7> All = {{{GuideType::Null, "Null"},
                                                                                 {GuideType::FirstGame, "FirstGame"},
                                                                                 {GuideType::TwoGame, "TwoGame"},
                                                                                 {GuideType::Intensify, "Intensify"},
                                                                                 {GuideType::UnitMeg, "UnitMeg"},
                                                                                 {GuideType::GetSkin, "GetSkin"},
                                                                                 {GuideType::Evaluate, "Evaluate"}}};
};

template <typename E>
concept NamedEnum = requires {
  EnumNames<E>::All;
};

// The enumerator's name; a value outside the list is written as its number.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& [item, name] : EnumNames<E>::All) {
    if (item == value) return std::string(name);
  }
  return std::to_string(static_cast<int>(value));
}

// The value named `text`, or written as its decimal number; nothing otherwise.
template <NamedEnum E>
std::optional<E> ParseEnumName(std::string_view text) {
  for (const auto& [item, name] : EnumNames<E>::All) {
    if (name == text) return item;
  }
  if (text.empty()) return std::nullopt;
  int number = 0;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    number = number * 10 + (text[i] - '0');
    if (number > 1000000) return std::nullopt;
  }
  return static_cast<E>(text[0] == '-' ? -number : number);
}

// The soldier kinds and skin slots without N, in value order.
inline constexpr std::array<RoleType, 3> PlayableRoleTypes = {RoleType::Infantry, RoleType::Cavalry, RoleType::Pikeman};
inline constexpr std::array<SkinType, 7> EquipSkinTypes = {SkinType::Shield,       SkinType::Clothes, SkinType::Weapon,
                                                           SkinType::Map,          SkinType::Lance,   SkinType::Horse,
                                                           SkinType::OnHorseWeapon};

}  // namespace siege
