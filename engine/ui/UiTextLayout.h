// UiTextLayout: turns a text (plain, or with colour tags [color=#RRGGBB]...[/color])
// into positioned glyphs: lines broken at '\n' and, when a width is given, at
// spaces or between wide (CJK) characters. Used by text fields to measure
// (auto-size, fit checks) and to draw.
#pragma once

#include "engine/ui/UiTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct UiLaidGlyph {
  char32_t Codepoint = 0;
  float X = 0.0f;  // pen position within its line
  float Advance = 0.0f;
  int Line = 0;
  std::optional<UiColor> Color;  // from a colour tag
};

struct UiTextLayoutResult {
  std::vector<UiLaidGlyph> Glyphs;
  std::vector<float> LineWidths;
  float LineHeight = 0.0f;
  glm::vec2 Size{0.0f};
};

struct UiTextSpan {
  std::u32string Text;
  std::optional<UiColor> Color;
};

class UiTextLayout {
public:
  struct Options {
    std::string Font;
    float FontSize = 24.0f;
    float MaxWidth = 0.0f;  // 0: no wrapping
    bool Rich = false;
    bool SingleLine = false;
    float LineSpacing = 3.0f;
    float LetterSpacing = 0.0f;
  };

  static UiTextLayoutResult Layout(const std::string& text, const Options& options);
  // Invalid bytes become U+FFFD.
  static std::u32string DecodeUtf8(const std::string& text);
  // Colour tags nest; an unknown or malformed tag stays as text, an unclosed one runs to the end.
  static std::vector<UiTextSpan> ParseRich(const std::string& text);
  // The text without its colour tags.
  static std::string StripTags(const std::string& text);
};

}  // namespace engine
