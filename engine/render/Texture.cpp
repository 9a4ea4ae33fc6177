/*
 * Keeps RGBA8 pixels in CPU memory and gives each texture an id and a version number. The id comes
 * from a process-wide counter and is passed to the render device when the texture dies, while
 * SetPixel raises the version, so contents can change under an unchanged id.
 */
#include "engine/render/Texture.h"

#include "engine/render/RenderDevice.h"

#include <stb/stb_image.h>

#include <atomic>

namespace engine {
namespace {

constexpr int Rgba = 4;

uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

Texture::Texture(int w, int h, std::string textureName)
    : name(std::move(textureName)),
      width(w),
      height(h),
      pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * Rgba, 0),
      id(NextTextureId()) {}

Texture::~Texture() { RenderDevice::ForgetTexture(id); }

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
  int w = 0;
  int h = 0;
  int channels = 0;
  // The header's size is checked before the pixels are decoded into memory.
  constexpr int MaxSide = 8192;
  if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0 || w > MaxSide || h > MaxSide) return nullptr;
  // Asking for four channels makes stb return w * h * 4 bytes whatever the file holds, which is
  // exactly the size the constructor gives the pixel vector.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, Rgba);
  if (!data) return nullptr;
  auto texture = std::make_shared<Texture>(w, h, path);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * Rgba, texture->pixels.begin());
  stbi_image_free(data);
  return texture;
}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Rows are packed without padding: in a 64-wide texture, pixel (2, 1) starts at byte (64 + 2) *
  // 4 = 264.
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * Rgba;
  pixels[at] = r;
  pixels[at + 1] = g;
  pixels[at + 2] = b;
  pixels[at + 3] = a;
  ++version;
}

}  // namespace engine
