// LayerMask: layer masks built from the layer names the game gives
// (Physics::SetLayerName), e.g. GetMask("Floor") for the ground ray.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
  // The lowest layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, empty when it has none; out-of-range layers throw std::out_of_range.
  static std::string LayerToName(int layer);
  // Unknown names add nothing and log a warning.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  template <typename... Names>
  static uint32_t GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

}  // namespace engine
