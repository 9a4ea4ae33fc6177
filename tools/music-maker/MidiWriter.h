// MidiWriter: writes a Score as a Standard MIDI File (format 1, one track
// per part) that ends `tailSeconds` after the loop, so a renderer lets the
// last notes ring out past the loop point.
#pragma once

#include "Score.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class MidiWriter {
public:
  static constexpr int TicksPerBeat = 480;

  static std::vector<uint8_t> Write(const Score& score, double tailSeconds);
  // Throws std::runtime_error when the file cannot be written.
  static void WriteFile(const Score& score, double tailSeconds, const std::string& path);
};

}  // namespace tools
