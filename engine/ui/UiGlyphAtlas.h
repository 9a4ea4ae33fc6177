// UiGlyphAtlas: one single-channel texture image that rendered glyphs are
// packed into, row by row. The font manager fills it; the GL renderer uploads
// it whenever its generation changes. When it is full it starts over empty,
// and the glyphs are rendered again as they are asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class UiGlyphAtlas {
public:
  static constexpr int DefaultSize = 2048;
  static constexpr int Padding = 1;

  explicit UiGlyphAtlas(int size = DefaultSize);

  struct Rect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
  };

  // Space for an image of this size, or none when the atlas is full (or the image larger than it).
  std::optional<Rect> Allocate(int width, int height);
  // Copies one row-major alpha image into a rectangle from Allocate.
  void Write(const Rect& rect, const uint8_t* alpha, int pitch);
  // Empties the atlas; every earlier rectangle becomes invalid.
  void Reset();

  int Size() const { return size; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  // Changes on every write and reset, so that a renderer knows when to upload.
  uint64_t Generation() const { return generation; }
  // Changes only on reset: rectangles handed out before are stale.
  uint64_t Epoch() const { return epoch; }

private:
  int size;
  std::vector<uint8_t> pixels;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
  uint64_t generation = 1;
  uint64_t epoch = 1;
};

}  // namespace engine
