/*
 * Turns a family name into a font file, the file into one open SDL_ttf face, and a codepoint into
 * a rectangle of the glyph atlas. Metrics and glyph requests go through Open, which resolves the
 * family, opens the face on first use and then switches its size and outline in place, so a
 * returned handle keeps its settings only until the next Open. Glyph adds a cache keyed by file,
 * face, size, outline and codepoint, and drops it when the atlas epoch moves. Files stay mapped
 * until the destructor, because open faces read straight from that memory.
 */
#include "engine/ui/UiFontManager.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace engine {
namespace {
// Without a font the layout still needs widths: Latin glyphs run about half an em, CJK a full em.
constexpr float EstimatedLatinAdvance = 0.55f;
constexpr float EstimatedWideAdvance = 1.0f;
constexpr float EstimatedLineHeight = 1.3f;
// Codepoints from here up count as a full em: at 20 pixels U+4E00 is estimated at 20 and a Latin A
// at 11.
constexpr char32_t FirstWideCodepoint = 0x2E80;

// FilePath returns a reference, so its answer for "no file" needs a string that outlives the call.
const std::string& EmptyPath() {
  static const std::string empty;
  return empty;
}
}  // namespace

UiFontManager::UiFontManager() {
  // TTF_Init is skipped when the library is already up. If it fails the manager still works: Open
  // returns null and metrics fall back to estimates.
  ttfReady = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfReady) Log::Warning("text fonts unavailable: {0}", TTF_GetError());
  RegisterFont(DefaultFontName);
}

UiFontManager::~UiFontManager() {
  for (auto& [key, open] : fonts) {
    if (open.Font != nullptr) TTF_CloseFont(static_cast<TTF_Font*>(open.Font));
  }
  fonts.clear();
  // Only once no face reads them any more.
  for (auto& [path, file] : mapped) munmap(file.Data, file.Size);
  mapped.clear();
}

// Returned pointers stay valid while more files are mapped, since std::map does not move its
// elements. Failures are not remembered, so a later call tries the file again.
const UiFontManager::MappedFile* UiFontManager::Map(const std::string& path) {
  if (auto it = mapped.find(path); it != mapped.end()) return &it->second;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  void* data = MAP_FAILED;
  // SDL's memory streams take an int size.
  if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
    data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  // A mapping outlives its descriptor, so this is right whether or not mmap succeeded.
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  return &(mapped[path] = MappedFile{data, static_cast<size_t>(info.st_size)});
}

void* UiFontManager::OpenFace(const std::string& path, int pixelSize, int faceIndex) {
  if (const MappedFile* file = Map(path)) {
    SDL_RWops* stream = SDL_RWFromConstMem(file->Data, static_cast<int>(file->Size));
    // The 1 hands the stream to SDL_ttf, which closes it with the font. The mapped bytes still
    // belong to this class.
    if (stream != nullptr) return TTF_OpenFontIndexRW(stream, 1, pixelSize, faceIndex);
  }
  return TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
}

const std::vector<std::string>& UiFontManager::KnownFontPaths() {
  static const std::vector<std::string> paths = {
#ifdef __EMSCRIPTEN__
      // The page fetches the one face its language reads, cut to the characters of the data (scripts/web).
      "/fonts/game-face.otf",
#endif
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Bold.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
  };
  return paths;
}

// A preferred path that is not a regular file falls through to the known ones. The error_code
// overload keeps a failed lookup from throwing.
std::string UiFontManager::FindFontFile(const std::string& preferred) {
  std::error_code error;
  if (!preferred.empty() && std::filesystem::is_regular_file(preferred, error)) return preferred;
  for (const std::string& path : KnownFontPaths()) {
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

void UiFontManager::RegisterFont(const std::string& family, const std::string& path) {
  std::string file = FindFontFile(path);
  if (file.empty()) Log::Warning("no font file found for {0}; text is measured by estimate", family);
  // Stored even when empty: the family then still resolves to itself, and Open answers null for it
  // instead of borrowing the default font.
  files[family] = file;
}

void UiFontManager::RegisterAlias(const std::string& alias, const std::string& family) { aliases[alias] = family; }

// A registered family wins over an alias of the same name. Aliases are followed one step only, so
// an alias of an alias ends at the default, which is returned without checking that it has a file.
std::string UiFontManager::Resolve(const std::string& family) const {
  if (files.count(family) > 0) return family;
  if (auto it = aliases.find(family); it != aliases.end() && files.count(it->second) > 0) return it->second;
  return defaultFont;
}

const std::string& UiFontManager::FilePath(const std::string& family) const {
  auto it = files.find(Resolve(family));
  return it == files.end() ? EmptyPath() : it->second;
}

// Nothing is flushed here: the keys of open faces and cached glyphs carry the face index, so
// entries of the previous face just stop matching.
void UiFontManager::SetFace(int faceIndex) { face = std::max(faceIndex, 0); }

void* UiFontManager::Open(const std::string& family, int pixelSize, int outline) {
  const std::string& path = FilePath(family);
  if (!ttfReady || path.empty() || pixelSize <= 0) return nullptr;
  // Keyed by path rather than family, so families that share a file share one open face.
  FontKey key{path, face};
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    auto* font = static_cast<TTF_Font*>(OpenFace(path, pixelSize, face));
    // A single-face file has no face for the language; its first face serves every language.
    if (font == nullptr && face != 0) font = static_cast<TTF_Font*>(OpenFace(path, pixelSize, 0));
    if (font == nullptr) Log::Warning("cannot open font {0}: {1}", path, TTF_GetError());
    // A failed open is stored as a null entry, so a bad file is tried and logged once per face
    // index, not for each character.
    it = fonts.emplace(key, OpenFont{font, pixelSize, 0}).first;
  }
  OpenFont& open = it->second;
  auto* font = static_cast<TTF_Font*>(open.Font);
  if (font == nullptr) return nullptr;
  if (open.PixelSize != pixelSize) {
    if (TTF_SetFontSize(font, pixelSize) != 0) return nullptr;
    open.PixelSize = pixelSize;
  }
  if (open.Outline != outline) {
    TTF_SetFontOutline(font, std::max(outline, 0));
    open.Outline = outline;
  }
  return font;
}

// The size here only serves to open the face; the next Open at another size switches it back.
bool UiFontManager::CanRender(const std::string& family) { return Open(family, 16, 0) != nullptr; }

bool UiFontManager::HasGlyph(const std::string& family, char32_t codepoint) {
  auto* font = static_cast<TTF_Font*>(Open(family, 16, 0));
  if (font == nullptr) return true;
  return TTF_GlyphIsProvided32(font, static_cast<Uint32>(codepoint)) != 0;
}

// Measured with outline 0, so outlined text advances exactly as its fill does.
float UiFontManager::Advance(const std::string& family, int pixelSize, char32_t codepoint) {
  if (auto* font = static_cast<TTF_Font*>(Open(family, pixelSize, 0))) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(codepoint), &minX, &maxX, &minY, &maxY, &advance) == 0) {
      return static_cast<float>(advance);
    }
  }
  return static_cast<float>(pixelSize) *
         (codepoint >= FirstWideCodepoint ? EstimatedWideAdvance : EstimatedLatinAdvance);
}

float UiFontManager::LineHeight(const std::string& family, int pixelSize) {
  if (auto* font = static_cast<TTF_Font*>(Open(family, pixelSize, 0))) return static_cast<float>(TTF_FontHeight(font));
  return static_cast<float>(pixelSize) * EstimatedLineHeight;
}

// The reference points into the cache and dies when a later call clears it, so copy what must last
// longer. Blank and unrenderable results are cached too.
const UiGlyph& UiFontManager::Glyph(const std::string& family, int pixelSize, int outline, char32_t codepoint) {
  if (glyphEpoch != atlas.Epoch()) {
    glyphs.clear();
    glyphEpoch = atlas.Epoch();
  }
  GlyphKey key{FilePath(family) + "#" + std::to_string(face), pixelSize, outline, codepoint};
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  UiGlyph glyph;
  if (void* font = Open(family, pixelSize, outline)) glyph = Render(font, outline, codepoint);
  return glyphs[key] = glyph;
}

UiGlyph UiFontManager::Render(void* handle, int outline, char32_t codepoint) {
  UiGlyph glyph;
  if (codepoint == U' ' || codepoint == U'\t' || codepoint == U'\n') return glyph;
  auto* font = static_cast<TTF_Font*>(handle);
  SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return glyph;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (rgba == nullptr) return glyph;
  auto rect = atlas.Allocate(rgba->w, rgba->h);
  if (!rect) {
    // A full atlas starts over; glyphs of this frame are rendered again on demand.
    atlas.Reset();
    // Cached rectangles point into the erased image. Taking over the new epoch here keeps the next
    // Glyph call from clearing the entry about to be stored.
    glyphs.clear();
    glyphEpoch = atlas.Epoch();
    rect = atlas.Allocate(rgba->w, rgba->h);
  }
  if (rect) {
    std::vector<uint8_t> alpha(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
      for (int x = 0; x < rgba->w; ++x) {
        // RGBA32 means bytes in R, G, B, A order on every machine, so alpha sits at offset 3.
        // Source rows step by pitch, which may exceed 4 * w; the copy is packed tight, hence w as
        // the pitch given to Write.
        alpha[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) + static_cast<size_t>(x)] =
            pixels[y * rgba->pitch + x * 4 + 3];
      }
    }
    SDL_UnlockSurface(rgba);
    atlas.Write(*rect, alpha.data(), rgba->w);
    const float size = static_cast<float>(atlas.Size());
    glyph.Drawable = true;
    glyph.Width = rgba->w;
    glyph.Height = rgba->h;
    // An outlined cell grows on each side; with outline 2 it starts at -2, which lines it up with
    // the plain glyph.
    glyph.OffsetX = -outline;
    glyph.OffsetY = -outline;
    glyph.Uv =
        glm::vec4(rect->X / size, rect->Y / size, (rect->X + rect->Width) / size, (rect->Y + rect->Height) / size);
  }
  SDL_FreeSurface(rgba);
  return glyph;
}

}  // namespace engine
