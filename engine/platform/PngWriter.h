// PngWriter: encodes RGBA pixels as PNG and writes the file atomically. The
// window platform uses it for screenshots (F12, --screenshot); tools may use
// it for generated icons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
public:
  // The PNG bytes of width x height RGBA pixels, rows top to bottom; nothing when encoding fails.
  static std::optional<std::string> Encode(int width, int height, const std::vector<uint8_t>& rgba);
  // False (logged) when the pixels do not match the size, encoding fails or the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
  // False when the build lacks the encoder library, so Encode would always fail.
  static bool Available();
};

}  // namespace engine
