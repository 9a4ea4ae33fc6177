/*
 * Turns RGBA pixels into PNG bytes in memory and stores them as a file. Write calls Encode, which
 * collects the encoder's output through AppendBytes, and touches the disk only once the whole
 * image is encoded.
 */
#include "engine/platform/PngWriter.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <stb/stb_image_write.h>

namespace engine {
namespace {

// The context is the string owned by Encode; the encoder may deliver its output in several pieces,
// so each is appended.
void AppendBytes(void* context, void* data, int size) {
  if (size > 0) static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

bool PngWriter::Available() { return true; }

std::optional<std::string> PngWriter::Encode(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // The product is formed in size_t, not int. A 450x975 image needs exactly 1755000 bytes; with
  // any other count the encoder could read past the pixels.
  if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return std::nullopt;
  if (!Available()) return std::nullopt;
  std::string bytes;
  if (stbi_write_png_to_func(AppendBytes, &bytes, width, height, 4, rgba.data(), width * 4) == 0) return std::nullopt;
  return bytes;
}

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (!Available()) {
    Log::Error("cannot write {0}: the PNG encoder (libstb) is not available", path);
    return false;
  }
  std::optional<std::string> bytes = Encode(width, height, rgba);
  if (!bytes) {
    Log::Error("cannot encode {0}x{1} pixels as PNG for {2}", width, height, path);
    return false;
  }
  return FileSystem::WriteFileAtomic(path, *bytes);
}

}  // namespace engine
