// Texture: RGBA8 pixels in memory, uploaded by the render device on first use.
// Made procedurally (sprites, line patterns) or read from PNG (baked vertex
// animation). Nearest filtering keeps baked data exact.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
  Texture(int width, int height, std::string name = "");
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Reads a PNG as RGBA8; null when the file is missing or not an image.
  static std::shared_ptr<Texture> LoadPng(const std::string& path);

  std::string name;
  bool nearest = false;
  bool repeat = true;
  int Width() const { return width; }
  int Height() const { return height; }
  std::vector<uint8_t>& Pixels() { return pixels; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  uint64_t Id() const { return id; }
  uint64_t Version() const { return version; }
  void MarkChanged() { ++version; }

private:
  int width;
  int height;
  std::vector<uint8_t> pixels;
  uint64_t id;
  uint64_t version = 1;
};

}  // namespace engine
