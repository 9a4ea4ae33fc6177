/*
 * Packs images left to right on shelves, each as tall as its tallest image, and opens a new shelf
 * below when a row is full. Space is never freed singly; only Reset reclaims it, and the epoch
 * tells holders of old rectangles.
 */
#include "engine/ui/UiGlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

UiGlyphAtlas::UiGlyphAtlas(int side) : size(side), pixels(static_cast<size_t>(side) * static_cast<size_t>(side), 0) {}

std::optional<UiGlyphAtlas::Rect> UiGlyphAtlas::Allocate(int width, int height) {
  const int paddedWidth = width + Padding * 2;
  const int paddedHeight = height + Padding * 2;
  if (width <= 0 || height <= 0 || paddedWidth > size || paddedHeight > size) return std::nullopt;
  // With side 2048 and shelfX 2030, a 20-wide image needs 22 and so starts a new shelf.
  if (shelfX + paddedWidth > size) {
    shelfY += shelfHeight;
    shelfX = 0;
    shelfHeight = 0;
  }
  if (shelfY + paddedHeight > size) return std::nullopt;
  // The rectangle leaves out the padding, whose zero texels keep linear filtering from picking up
  // neighbours.
  Rect rect{shelfX + Padding, shelfY + Padding, width, height};
  shelfX += paddedWidth;
  shelfHeight = std::max(shelfHeight, paddedHeight);
  return rect;
}

void UiGlyphAtlas::Write(const Rect& rect, const uint8_t* alpha, int pitch) {
  for (int row = 0; row < rect.Height; ++row) {
    std::memcpy(&pixels[static_cast<size_t>(rect.Y + row) * static_cast<size_t>(size) + static_cast<size_t>(rect.X)],
                alpha + static_cast<ptrdiff_t>(row) * pitch, static_cast<size_t>(rect.Width));
  }
  ++generation;
}

void UiGlyphAtlas::Reset() {
  std::fill(pixels.begin(), pixels.end(), 0);
  shelfX = shelfY = shelfHeight = 0;
  ++generation;
  ++epoch;
}

}  // namespace engine
