// Text: line breaking, alignment and glyph quads.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Shadow.h"

namespace engine {

namespace {

struct Line {
  size_t begin = 0;  // glyph items [begin, end)
  size_t end = 0;
  float width = 0.0f;
};

float Advance(const Font& font, const Font::Face& face, const std::vector<Text::PlacedGlyph>& items, size_t i,
              size_t lineBegin, float unitsPerPixel) {
  float advance = face.Find(items[i].codePoint).advance;
  if (i > lineBegin) advance += font.Kerning(face, items[i - 1].codePoint, items[i].codePoint);
  return advance * unitsPerPixel;
}

// Greedy breaking at spaces; a word longer than the line breaks between letters.
std::vector<Line> BreakLines(const Font& font, const Font::Face& face, std::vector<Text::PlacedGlyph>& items,
                             float maxWidth, bool wrapLines, float unitsPerPixel) {
  std::vector<Line> lines;
  Line line;
  size_t lastSpace = SIZE_MAX;
  size_t i = 0;
  while (i < items.size()) {
    const uint32_t cp = items[i].codePoint;
    if (cp == '\n') {
      line.end = i;
      lines.push_back(line);
      line = {i + 1, i + 1, 0.0f};
      lastSpace = SIZE_MAX;
      ++i;
      continue;
    }
    const float advance = Advance(font, face, items, i, line.begin, unitsPerPixel);
    if (wrapLines && cp != ' ' && i > line.begin && line.width + advance > maxWidth) {
      const size_t restart = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
      line.end = lastSpace != SIZE_MAX ? lastSpace : i;
      line.width = 0.0f;
      for (size_t k = line.begin; k < line.end; ++k)
        line.width += Advance(font, face, items, k, line.begin, unitsPerPixel);
      lines.push_back(line);
      line = {restart, restart, 0.0f};
      lastSpace = SIZE_MAX;
      i = restart;
      continue;
    }
    if (cp == ' ') lastSpace = i;
    items[i].advance = advance;
    line.width += advance;
    ++i;
  }
  line.end = items.size();
  lines.push_back(line);
  return lines;
}

float AlignX(TextAnchor a, const Rect& area, float width) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return area.center().x - width * 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return area.xMax() - width;
    default: return area.x;
  }
}

float AlignTop(TextAnchor a, const Rect& area, float height) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return area.center().y + height * 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return area.y + height;
    default: return area.yMax();
  }
}

}  // namespace

std::vector<TextRun> Text::runs() const {
  if (richText) return RichText::Parse(text, color);
  return {{text, color}};
}

std::string Text::shownText() const { return richText ? RichText::Strip(text) : text; }

float Text::CanvasScale() const {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  return canvas != nullptr ? canvas->scale() : 1.0f;
}

Text::Layout Text::LayOut(const Rect& area, float scale, bool wrapLines) const {
  Layout out;
  const std::shared_ptr<Font> f = font ? font : Font::Default();
  if (!f || fontSize <= 0) return out;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  const Font::Face& face = f->FaceAt(pixelSize);
  out.face = &face;
  out.unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(face.pixelSize);
  out.ascent = face.ascent * out.unitsPerPixel;
  out.lineHeight = face.lineHeight * out.unitsPerPixel * lineSpacing;

  std::vector<PlacedGlyph> items;
  size_t byteIndex = 0;
  for (const TextRun& run : runs()) {
    for (size_t i = 0; i < run.text.size();) {
      const size_t at = i;
      const uint32_t cp = utf8::Next(run.text, i);
      items.push_back({cp, run.color, byteIndex + at, Vector2(0.0f), 0.0f});
    }
    byteIndex += run.text.size();
  }
  const std::vector<Line> lines = BreakLines(*f, face, items, area.width, wrapLines, out.unitsPerPixel);
  out.lineCount = static_cast<int>(lines.size());
  const float top = AlignTop(alignment, area, out.lineHeight * static_cast<float>(lines.size()));
  float baseline = top - out.ascent;
  for (const Line& line : lines) {
    Vector2 pen{AlignX(alignment, area, line.width), baseline};
    out.width = std::max(out.width, line.width);
    for (size_t i = line.begin; i < line.end; ++i) {
      items[i].pen = pen;
      pen.x += items[i].advance;
      out.glyphs.push_back(items[i]);
    }
    out.endPen = pen;
    baseline -= out.lineHeight;
  }
  return out;
}

float Text::preferredWidth() const { return LayOut({}, CanvasScale(), false).width; }

float Text::preferredHeight() const {
  const Layout layout = LayOut({}, CanvasScale(), false);
  return layout.lineHeight * static_cast<float>(layout.lineCount);
}

void Text::Populate(UiDrawList& list, const UiDrawContext& context) {
  const Rect area = rectTransform().rect();
  const Layout layout = LayOut(area, CanvasScale(), wrap);
  if (layout.face == nullptr) return;
  const float u = layout.unitsPerPixel;
  auto addGlyphs = [&](Vector2 offset, const Color* single) {
    for (const PlacedGlyph& g : layout.glyphs) {
      if (g.codePoint == ' ') continue;
      const Font::Glyph& glyph = layout.face->Find(g.codePoint);
      const Vector2 lo = g.pen + offset + glyph.min * u;
      const Vector2 hi = g.pen + offset + glyph.max * u;
      const Color c = single != nullptr ? *single : Multiply(g.color, stateTint);
      AddLocalQuad(list, context, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, glyph.uvMin, glyph.uvMax, c,
                   layout.face->atlas);
    }
  };
  if (const auto* shadow = gameObject().GetComponent<Shadow>(); shadow != nullptr && shadow->enabled()) {
    Color c = shadow->effectColor;
    c.a *= finalColor().a;
    addGlyphs(shadow->effectDistance, &c);
  }
  addGlyphs(Vector2(0.0f), nullptr);
  if (caretIndex >= 0) {
    Vector2 pen = layout.endPen;
    for (const PlacedGlyph& g : layout.glyphs) {
      if (g.byteIndex >= static_cast<size_t>(caretIndex)) {
        pen = g.pen;
        break;
      }
    }
    if (layout.glyphs.empty())
      pen = {AlignX(alignment, area, 0.0f), AlignTop(alignment, area, layout.lineHeight) - layout.ascent};
    const float descent = layout.face->descent * u;
    AddLocalQuad(
        list, context,
        {pen.x, pen.y + descent, std::max(1.0f, static_cast<float>(fontSize) / 12.0f), layout.ascent - descent},
        Vector2(0.0f), Vector2(1.0f), finalColor(), nullptr);
  }
}

}  // namespace engine
