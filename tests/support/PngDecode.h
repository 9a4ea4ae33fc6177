// DecodePng: turns PNG bytes into RGBA pixels for tests that inspect frames.
#pragma once

#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace siege::test {

// Empty when the bytes are not a PNG.
inline std::vector<uint8_t> DecodePng(const std::string& bytes, int& width, int& height) {
  int channels = 0;
  unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) return {};
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return rgba;
}

}  // namespace siege::test
