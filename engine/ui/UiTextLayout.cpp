/*
 * Turns a UTF-8 string into positioned glyphs with line numbers, line widths and a total size.
 * Rich text is first split into coloured spans, then all spans are flattened into one glyph list,
 * so wrapping can move a word across a colour change. One pass over that list places glyphs and
 * breaks lines, and a second measures the lines without their trailing blanks.
 */
#include "engine/ui/UiTextLayout.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiFontManager.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
constexpr char32_t Replacement = 0xFFFD;
// Code points from here up allow a line break on either side without a blank.
constexpr char32_t FirstWide = 0x2E80;
constexpr std::string_view OpenColor = "[color=";
constexpr std::string_view CloseColor = "[/color]";

bool IsWide(char32_t c) { return c >= FirstWide; }

// Writes one to four bytes: 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

std::u32string UiTextLayout::DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length; 0 marks a byte that cannot start a character.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      out += Replacement;
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits, 0x1F for length 2. For 0xC3 0xA9 that leaves 3,
    // and adding the six bits 0x29 gives 0xE9.
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next >> 6) != 0x2) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    out += valid ? c : Replacement;
    // After a bad sequence only one byte is skipped, so the following text survives: 0xC3 followed
    // by "A" yields a replacement and then "A".
    i += valid ? static_cast<size_t>(length) : 1;
  }
  return out;
}

std::vector<UiTextSpan> UiTextLayout::ParseRich(const std::string& text) {
  std::vector<UiTextSpan> spans;
  // Open colours are stacked, so closing an inner tag returns to the outer colour.
  std::vector<UiColor> stack;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    UiTextSpan span{DecodeUtf8(pending), std::nullopt};
    if (!stack.empty()) span.Color = stack.back();
    spans.push_back(std::move(span));
    pending.clear();
  };
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, OpenColor.size(), OpenColor) == 0) {
      const size_t close = text.find(']', i);
      if (close != std::string::npos) {
        try {
          // The colour is parsed before anything is flushed, so when parsing throws, the pending
          // text is untouched and the bracket joins it.
          UiColor color =
              ParseUiColor(std::string_view(text).substr(i + OpenColor.size(), close - i - OpenColor.size()));
          flush();
          stack.push_back(color);
          i = close + 1;
          continue;
        } catch (const std::invalid_argument&) {
          // Not a colour: the bracket is ordinary text.
        }
      }
    } else if (text.compare(i, CloseColor.size(), CloseColor) == 0 && !stack.empty()) {
      // Flushed before the pop, so the text gathered so far keeps the colour being closed. A
      // closing tag with nothing open does not get here and stays as text.
      flush();
      stack.pop_back();
      i += CloseColor.size();
      continue;
    }
    // Copying byte by byte is enough, since the tags are ASCII and cannot match inside a
    // multi-byte character.
    pending += text[i++];
  }
  flush();
  return spans;
}

std::string UiTextLayout::StripTags(const std::string& text) {
  std::string out;
  // Goes through ParseRich so that exactly the tags the layout honours are removed; a malformed
  // one stays visible here too.
  for (const UiTextSpan& span : ParseRich(text)) {
    for (char32_t c : span.Text) AppendUtf8(out, c);
  }
  return out;
}

UiTextLayoutResult UiTextLayout::Layout(const std::string& text, const Options& options) {
  UiFontManager& fonts = engine::Service<UiFontManager>();
  // Measuring uses whole sizes, so a shrunk 22.8 is measured as 23.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(options.FontSize)));
  UiTextLayoutResult result;
  result.LineHeight = fonts.LineHeight(options.Font, pixelSize);

  std::vector<UiTextSpan> spans = options.Rich ? ParseRich(text) : std::vector<UiTextSpan>{{DecodeUtf8(text), {}}};
  std::vector<UiLaidGlyph> glyphs;
  for (const UiTextSpan& span : spans) {
    for (char32_t c : span.Text) {
      if (c == U'\r') continue;
      if (options.SingleLine && c == U'\n') c = U' ';
      UiLaidGlyph glyph;
      glyph.Codepoint = c;
      glyph.Color = span.Color;
      // A line break stays in the glyph list with no advance, so glyph indexes match the
      // characters kept.
      glyph.Advance = c == U'\n' ? 0.0f : fonts.Advance(options.Font, pixelSize, c) + options.LetterSpacing;
      glyphs.push_back(glyph);
    }
  }

  const bool wrap = options.MaxWidth > 0.0f && !options.SingleLine;
  int line = 0;
  float pen = 0.0f;
  size_t lineStart = 0;
  // Index of the first glyph after the last place the line may break, or 0 for none.
  size_t breakAfter = 0;
  result.LineWidths.push_back(0.0f);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    UiLaidGlyph& glyph = glyphs[i];
    if (glyph.Codepoint == U'\n') {
      glyph.Line = line;
      glyph.X = pen;
      result.LineWidths[static_cast<size_t>(line)] = pen;
      ++line;
      pen = 0.0f;
      lineStart = i + 1;
      breakAfter = 0;
      result.LineWidths.push_back(0.0f);
      continue;
    }
    // Requiring i > lineStart leaves at least one glyph on each line, even in a field narrower
    // than a letter. Blanks never start a wrap; they may hang over the edge.
    if (wrap && i > lineStart && pen + glyph.Advance > options.MaxWidth && glyph.Codepoint != U' ') {
      // Breaks at the last allowed place, or right here when an unbroken word fills the line. With
      // "aa bbbb", advances of 10 and a limit of 50, the third b overflows; restart is 3, the two
      // b's already placed move to the next line at 0 and 10, and the third lands at 20.
      size_t restart = breakAfter > lineStart ? breakAfter : i;
      ++line;
      pen = 0.0f;
      lineStart = restart;
      breakAfter = 0;
      result.LineWidths.push_back(0.0f);
      for (size_t k = restart; k < i; ++k) {
        glyphs[k].Line = line;
        glyphs[k].X = pen;
        pen += glyphs[k].Advance;
      }
    }
    glyph.Line = line;
    glyph.X = pen;
    pen += glyph.Advance;
    if (glyph.Codepoint == U' ' || IsWide(glyph.Codepoint)) breakAfter = i + 1;
    // Allows a break before a wide character even when a narrow word runs straight into it.
    if (i + 1 < glyphs.size() && IsWide(glyphs[i + 1].Codepoint)) breakAfter = i + 1;
  }
  // Line widths leave out trailing blanks, which would push centred text off its middle.
  for (auto& width : result.LineWidths) width = 0.0f;
  for (const UiLaidGlyph& glyph : glyphs) {
    if (glyph.Codepoint == U' ' || glyph.Codepoint == U'\n') continue;
    float& width = result.LineWidths[static_cast<size_t>(glyph.Line)];
    width = std::max(width, glyph.X + glyph.Advance);
  }
  float widest = 0.0f;
  for (float width : result.LineWidths) widest = std::max(widest, width);
  const size_t lines = result.LineWidths.size();
  // Spacing counts only between lines: three lines of height 30 with spacing 3 make 96. An empty
  // text still has one line, so its height is a full line.
  result.Size = glm::vec2(
      widest, static_cast<float>(lines) * result.LineHeight + static_cast<float>(lines - 1) * options.LineSpacing);
  if (glyphs.empty()) result.Size.y = result.LineHeight;
  result.Glyphs = std::move(glyphs);
  return result;
}

}  // namespace engine
