// UiText: a text field. Font (by family name), size, colour, alignment, a dark
// outline, optional colour tags, and auto-size (grow to the text, grow in
// height only, or shrink the font to fit). Its custom data may hold a
// language text id that windows fill in on open.
#pragma once

#include "engine/ui/UiNode.h"
#include "engine/ui/UiTextLayout.h"

#include <map>
#include <string>

namespace engine {

class UiText : public UiNode {
public:
  UiText();

  std::string Text() const override { return text; }
  void SetText(const std::string& value) override;
  void SetColor(const UiColor& value) override { color = value; }
  UiColor Color() const { return color; }

  const std::string& Font() const { return font; }
  void SetFont(const std::string& family);
  float FontSize() const { return fontSize; }
  void SetFontSize(float value);
  void SetAlign(UiAlign value) { align = value; }
  void SetVAlign(UiVAlign value) { valign = value; }
  void SetAutoSize(UiAutoSize value);
  bool Rich() const { return rich; }
  void SetRich(bool value);
  bool SingleLine() const { return singleLine; }
  void SetSingleLine(bool value);
  void SetOutline(const UiColor& outlineColor, float width);
  void SetLineSpacing(float value);
  void SetLetterSpacing(float value);

  // Texts the field draws as a sign of its own art, e.g. "m" as "MAX" on a full tower: Text() stays
  // what the game set, the screen shows the sign.
  void SetShownAs(std::map<std::string, std::string> signs);
  // What the field draws for its text.
  const std::string& Shown() const;
  // The drawn text without colour tags, as a player reads it.
  std::string PlainText() const;
  // The laid-out text size at the font size it is drawn with.
  glm::vec2 TextSize() const;
  // The font size drawn: the set size, or smaller when shrinking to fit.
  float DrawnFontSize() const;
  // Whether the text lies inside the field (after shrinking, when that is on).
  bool TextFits() const;

protected:
  void OnSizeChanged() override;
  void DrawSelf(UiDrawList& list, const glm::mat3& matrix, float alpha, bool grayed) const override;

private:
  static constexpr float MinShrinkScale = 0.3f;

  void Relayout();
  UiTextLayout::Options LayoutOptions(float size) const;

  std::string text;
  std::map<std::string, std::string> shownAs;
  std::string font;
  float fontSize = 24.0f;
  UiColor color{1.0f};
  UiAlign align = UiAlign::Left;
  UiVAlign valign = UiVAlign::Top;
  UiAutoSize autoSize = UiAutoSize::Both;
  bool rich = false;
  bool singleLine = false;
  UiColor outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 0.0f;
  float lineSpacing = 3.0f;
  float letterSpacing = 0.0f;

  bool relayouting = false;
  float drawnSize = 24.0f;
  UiTextLayoutResult layout;
};

}  // namespace engine
