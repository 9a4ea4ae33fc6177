/*
 * Lays text out when something that affects its measure changes, and keeps the result for drawing
 * and for size queries. Most setters lead to Relayout, which may lay out several times to shrink
 * the font or may resize the node to the text. Colour, outline and alignment are applied only in
 * DrawSelf, so changing them needs no new layout.
 */
#include "engine/ui/UiText.h"

#include "engine/core/ServiceSet.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFontManager.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {
// Half a design pixel of slack: sizes are rounded to whole pixels.
constexpr float FitSlack = 0.5f;
// From 24 the sizes tried are 24, 22.8, 21.66 and so on.
constexpr float ShrinkStep = 0.95f;
}  // namespace

UiText::UiText() { SetTouchable(false); }

void UiText::SetText(const std::string& value) {
  // Setting the same text again, as a per-frame update might, costs no layout.
  if (value == text) return;
  text = value;
  Relayout();
}

void UiText::SetFont(const std::string& family) {
  font = family;
  Relayout();
}

void UiText::SetFontSize(float value) {
  fontSize = std::max(value, 1.0f);
  Relayout();
}

void UiText::SetAutoSize(UiAutoSize value) {
  autoSize = value;
  Relayout();
}

void UiText::SetRich(bool value) {
  rich = value;
  Relayout();
}

void UiText::SetSingleLine(bool value) {
  singleLine = value;
  Relayout();
}

void UiText::SetOutline(const UiColor& value, float width) {
  outlineColor = value;
  outlineWidth = std::max(width, 0.0f);
}

void UiText::SetLineSpacing(float value) {
  lineSpacing = value;
  Relayout();
}

void UiText::SetLetterSpacing(float value) {
  letterSpacing = value;
  Relayout();
}

void UiText::SetShownAs(std::map<std::string, std::string> signs) {
  shownAs = std::move(signs);
  Relayout();
}

const std::string& UiText::Shown() const {
  // The whole text must equal a key; a sign is not substituted inside a longer text.
  auto sign = shownAs.find(text);
  return sign == shownAs.end() ? text : sign->second;
}

std::string UiText::PlainText() const { return rich ? UiTextLayout::StripTags(Shown()) : Shown(); }
glm::vec2 UiText::TextSize() const { return layout.Size; }
float UiText::DrawnFontSize() const { return drawnSize; }

bool UiText::TextFits() const { return layout.Size.x <= Width() + FitSlack && layout.Size.y <= Height() + FitSlack; }

void UiText::OnSizeChanged() {
  // Relayout itself resizes the node, and without this flag that would start another Relayout from
  // within the first.
  if (!relayouting) Relayout();
}

UiTextLayout::Options UiText::LayoutOptions(float pointSize) const {
  UiTextLayout::Options options;
  options.Font = font;
  options.FontSize = pointSize;
  options.Rich = rich;
  options.SingleLine = singleLine;
  options.LineSpacing = lineSpacing;
  options.LetterSpacing = letterSpacing;
  // A shrinking field that may hold several lines wraps first and shrinks only what still overflows.
  const bool wraps =
      autoSize == UiAutoSize::Height || autoSize == UiAutoSize::None || (autoSize == UiAutoSize::Shrink && !singleLine);
  // Zero tells the layout not to wrap.
  options.MaxWidth = wraps ? Width() : 0.0f;
  return options;
}

void UiText::Relayout() {
  drawnSize = fontSize;
  layout = UiTextLayout::Layout(Shown(), LayoutOptions(fontSize));
  if (autoSize == UiAutoSize::Shrink) {
    // Shrinking stops before the size would fall under 0.3 of the set one, 7.2 for 24, so very
    // long text can still overflow; TextFits reports that. Wrapping is redone at each size, so a
    // smaller font may also need fewer lines.
    while ((layout.Size.x > Width() + FitSlack || layout.Size.y > Height() + FitSlack) &&
           drawnSize * ShrinkStep >= fontSize * MinShrinkScale) {
      drawnSize *= ShrinkStep;
      layout = UiTextLayout::Layout(Shown(), LayoutOptions(drawnSize));
    }
  }
  relayouting = true;
  if (autoSize == UiAutoSize::Both) SetSize(std::ceil(layout.Size.x), std::ceil(layout.Size.y));
  if (autoSize == UiAutoSize::Height) SetHeight(std::ceil(layout.Size.y));
  relayouting = false;
}

void UiText::DrawSelf(UiDrawList& list, const glm::mat3& matrix, float parentAlpha, bool parentGrayed) const {
  if (layout.Glyphs.empty()) return;
  UiFontManager& fonts = engine::Service<UiFontManager>();
  // Glyphs are requested at their size on screen and scaled back to design units: size 24 at scale
  // 2 uses 48-pixel glyphs and a toDesign of 0.5, and an outline 2 wide becomes 4 pixels. Both are
  // at least one pixel, so tiny text and thin outlines do not vanish.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(drawnSize * list.pixelScale)));
  const float toDesign = drawnSize / static_cast<float>(pixelSize);
  const int outlinePixels =
      outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth / toDesign))) : 0;

  float top = 0.0f;
  if (valign == UiVAlign::Middle) top = (Height() - layout.Size.y) * 0.5f;
  if (valign == UiVAlign::Bottom) top = Height() - layout.Size.y;
  auto lineX = [&](int line) {
    const float width = layout.LineWidths[static_cast<size_t>(line)];
    if (align == UiAlign::Center) return (Width() - width) * 0.5f;
    if (align == UiAlign::Right) return Width() - width;
    return 0.0f;
  };
  auto pass = [&](int outline, bool isOutline) {
    for (const UiLaidGlyph& laid : layout.Glyphs) {
      const UiGlyph& glyph = fonts.Glyph(font, pixelSize, outline, laid.Codepoint);
      if (!glyph.Drawable) continue;
      // A colour tag overrides the field's colour for the letters only; the outline keeps one
      // colour throughout.
      UiColor tint = isOutline ? outlineColor : laid.Color.value_or(color);
      if (parentGrayed) tint = UiDrawList::Gray(tint);
      tint.a *= parentAlpha;
      const glm::vec2 pen(lineX(laid.Line) + laid.X,
                          top + static_cast<float>(laid.Line) * (layout.LineHeight + lineSpacing));
      const glm::vec2 origin = pen + glm::vec2(glyph.OffsetX, glyph.OffsetY) * toDesign;
      list.AddGlyph(matrix, origin, glm::vec2(glyph.Width, glyph.Height) * toDesign, glyph.Uv, tint);
    }
  };
  // The outline of the entire text goes down before any letter, so that no outline covers a
  // neighbouring letter.
  if (outlinePixels > 0 && outlineColor.a > 0.0f) pass(outlinePixels, true);
  pass(0, false);
}

}  // namespace engine
