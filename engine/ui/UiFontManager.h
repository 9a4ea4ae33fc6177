// UiFontManager: the fonts text fields name, found on the machine at run time
// (a set file, else the known Debian paths of a CJK-capable font), opened
// through SDL2_ttf at the pixel sizes asked for, with glyphs rendered once
// into the shared atlas. The face of a collection file follows the language
// the game chooses (0 Japanese, 1 Korean, 2 Simplified, 3 Traditional Chinese).
// Without a usable font file it still answers metrics, by estimate.
#pragma once

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiGlyphAtlas.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

struct UiGlyph {
  bool Drawable = false;  // false for blanks and where no font renders
  int Width = 0;          // the rendered cell, in raster pixels
  int Height = 0;
  int OffsetX = 0;  // cell position relative to the pen and the line top (negative for outlines)
  int OffsetY = 0;
  glm::vec4 Uv{0.0f};
};

class UiFontManager {
public:
  static constexpr const char* DefaultFontName = "GAME_CU_0";
  static constexpr int JapaneseFace = 0;
  static constexpr int KoreanFace = 1;
  static constexpr int SimplifiedChineseFace = 2;
  static constexpr int TraditionalChineseFace = 3;

  // Candidate files, best first, tried when a family has no file of its own.
  static const std::vector<std::string>& KnownFontPaths();
  // The first of `preferred` (when not empty) and the known paths that exists; empty when none does.
  static std::string FindFontFile(const std::string& preferred = {});

  // A family read from a file; an empty path means the first known file found.
  void RegisterFont(const std::string& family, const std::string& path = {});
  void RegisterAlias(const std::string& alias, const std::string& family);
  // The family a name stands for: itself, the family of an alias, or the default for unknown names.
  std::string Resolve(const std::string& family) const;
  const std::string& FilePath(const std::string& family) const;
  void SetDefaultFont(const std::string& family) { defaultFont = family; }

  void SetFace(int faceIndex);
  int Face() const { return face; }

  // Metrics in pixels at an integer pixel size; estimates when the font cannot be opened.
  float Advance(const std::string& family, int pixelSize, char32_t codepoint);
  float LineHeight(const std::string& family, int pixelSize);
  // Whether the family has a file that opens.
  bool CanRender(const std::string& family);
  // Faces opened so far: one per file and face index, whatever the sizes and outlines asked for.
  size_t OpenFaceCount() const { return fonts.size(); }
  // Whether the family's face for the current language draws the codepoint (not a box or a blank).
  // True when no font opens, since nothing can be told then.
  bool HasGlyph(const std::string& family, char32_t codepoint);

  // The glyph rendered into the atlas (white on transparent), outline > 0 for its outline ring.
  const UiGlyph& Glyph(const std::string& family, int pixelSize, int outline, char32_t codepoint);
  UiGlyphAtlas& Atlas() { return atlas; }

  ~UiFontManager();

private:
  friend class engine::ServiceSet;
  UiFontManager();

  // One open face per file and face index, resized on use: every open face of a CJK
  // font costs FreeType tens of megabytes, so one per size would dominate the game's memory.
  using FontKey = std::tuple<std::string, int>;  // path, face
  struct OpenFont {
    void* Font = nullptr;
    int PixelSize = 0;
    int Outline = 0;
  };
  // A font file mapped into memory: FreeType then reads glyphs without a seek and a read each.
  struct MappedFile {
    void* Data = nullptr;
    size_t Size = 0;
  };
  using GlyphKey = std::tuple<std::string, int, int, char32_t>;
  void* Open(const std::string& family, int pixelSize, int outline);
  void* OpenFace(const std::string& path, int pixelSize, int faceIndex);
  const MappedFile* Map(const std::string& path);
  UiGlyph Render(void* font, int outline, char32_t codepoint);

  std::map<std::string, std::string> files;
  std::map<std::string, std::string> aliases;
  std::map<std::string, MappedFile> mapped;
  std::map<FontKey, OpenFont> fonts;
  std::map<GlyphKey, UiGlyph> glyphs;
  std::string defaultFont = DefaultFontName;
  int face = SimplifiedChineseFace;
  bool ttfReady = false;
  uint64_t glyphEpoch = 0;
  UiGlyphAtlas atlas;
};

}  // namespace engine
