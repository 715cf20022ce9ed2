// Text: a string drawn with a font inside the element's rectangle.
//
// With richText on, the colour tags of RichText colour parts of the string (the
// kill feed); the rest takes the text colour. Lines break at "\n" and, with wrap
// on, between words at the rectangle's width; text that does not fit in height
// still draws (it overflows). Glyphs are baked at the font size times the canvas
// scale, so text stays sharp on any screen. A Shadow on the same object draws a
// shadow copy first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextRun.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // none: Font::Default()
  int fontSize = 14;           // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Byte offset into the shown text where a caret bar is drawn; -1 draws none.
  int caretIndex = -1;

  // The string without tags, as shown.
  std::string shownText() const;
  std::vector<TextRun> runs() const;
  // Width and height the text needs without wrapping, canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  void Populate(UiDrawList& list, const UiDrawContext& context) override;

  // A glyph placed by the layout, in the element's local units.
  struct PlacedGlyph {
    uint32_t codePoint = 0;
    Color color;
    size_t byteIndex = 0;  // into shownText()
    Vector2 pen{0.0f};     // on the baseline
    float advance = 0.0f;
  };
  struct Layout {
    std::vector<PlacedGlyph> glyphs;
    float unitsPerPixel = 1.0f;
    float ascent = 0.0f;      // local units
    float lineHeight = 0.0f;  // local units
    const Font::Face* face = nullptr;
    Vector2 endPen{0.0f};  // where a caret after the last glyph stands
    float width = 0.0f;    // of the widest line, local units
    int lineCount = 0;
  };
  // Lays the text out in a rectangle at a canvas scale.
  Layout LayOut(const Rect& area, float scale, bool wrapLines) const;

 private:
  float CanvasScale() const;
};

}  // namespace engine
