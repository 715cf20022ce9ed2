// Rich-text colour tags, text layout and the draw list of texts and images.
#include "UiFixture.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using namespace engine;
using testing_support::UiFixture;

namespace {
// Checks how marked-up text becomes coloured runs, how runs are laid out as glyphs and how texts
// and images end up in the draw list. The parsing and sprite tests call their functions directly;
// the rest place elements on the fixture's canvas and ask the UI system for a draw list, with no
// window involved. A glyph or an image takes six vertices, so an index into the vertex list tells
// which item is being checked: 0 is the first, 6 the second, 12 the third.
const Color kRed = Color::FromBytes(255, 0, 0);
const Color kHud = Color::FromBytes(0xE6, 0xE6, 0xE6);
}  // namespace

TEST(RichText, ColourTagsSplitAKillFeedLineIntoRuns) {
  const auto runs = RichText::Parse(
      "<color=#FF0000>Guest 12345</color> <color=#E6E6E6>killed</color> <color=#0000FF>Bob</color>", kWhite);
  // The two spaces between the tags count as runs of their own in the default colour, hence five.
  // The assert also protects the indexing below.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (TextRun{"Guest 12345", kRed}));
  EXPECT_EQ(runs[1], (TextRun{" ", kWhite}));
  EXPECT_EQ(runs[2], (TextRun{"killed", kHud}));
  EXPECT_EQ(runs[4], (TextRun{"Bob", Color::FromBytes(0, 0, 255)}));
}

TEST(RichText, TagsNestAndUnknownOrMalformedTagsShowAsWritten) {
  struct Case {
    const char* markup;
    std::vector<TextRun> runs;
  };
  // Closing a tag returns to the colour around it, so d is red again after c. Two more hex digits
  // give the alpha: 80 is 128. A tag with an invalid colour opens nothing, so its closing tag is
  // also left as text. Bold tags are dropped without effect, and a colour left open lasts to the
  // end.
  const Case cases[] = {
      {"a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
       {{"a", kWhite}, {"b", kRed}, {"c", Color::FromBytes(0, 255, 0)}, {"d", kRed}, {"e", kWhite}}},
      {"<color=#FF000080>half</color>", {{"half", Color::FromBytes(255, 0, 0, 128)}}},
      {"<color=red>x</color>", {{"<color=red>x</color>", kWhite}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x", kWhite}}},
      {"x</color>", {{"x</color>", kWhite}}},
      {"<b>bold</b> <size=3>", {{"bold <size=3>", kWhite}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", kWhite}}},
      {"<color=#FF0000>open to the end", {{"open to the end", kRed}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(RichText::Parse(c.markup, kWhite), c.runs);
  }
  // Gives the visible characters alone, without the colours.
  EXPECT_EQ(RichText::Strip("<color=#FFFFFF>A</color> B"), "A B");
}

using TextLayout = UiFixture;

TEST_F(TextLayout, RightAlignedTextEndsAtTheRightEdgeAndWrapsBetweenWords) {
  RectTransform& rt = Element("Feed", {0, 0}, {0, 0}, {400, 200});
  rt.SetAnchoredPosition({0, 0});
  auto* text = rt.gameObject().AddComponent<Text>();
  text->fontSize = 20;
  text->alignment = TextAnchor::UpperRight;
  text->text = "KILLED BY";
  const Text::Layout one = text->LayOut(rt.rect(), 1.0f, true);
  // The front glyph is read below, so the test must stop here if the layout came out empty.
  ASSERT_EQ(one.lineCount, 1);
  // The pen after the last glyph stands exactly on the right edge of the 400 wide box.
  EXPECT_NEAR(one.endPen.x, 400.0f, 1e-3f);
  EXPECT_GT(one.width, 50.0f);
  // The first baseline sits one ascent below the top edge.
  EXPECT_NEAR(one.glyphs.front().pen.y, 200.0f - one.ascent, 1e-3f);

  text->text = "A LONG LINE THAT CANNOT FIT IN THE BOX";
  // Takes a narrower box than the element's own, since the layout follows the rectangle it is
  // given.
  const Text::Layout wrapped = text->LayOut({0, 0, 150, 200}, 1.0f, true);
  EXPECT_GT(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.width, 150.0f);
  // Checks glyph by glyph, since the overall width alone would not show a line pushed past the
  // edge by its alignment.
  for (const auto& g : wrapped.glyphs) EXPECT_LE(g.pen.x + g.advance, 150.0f + 1e-3f);
}

TEST_F(TextLayout, ATextDrawsItsRunColoursWithItsShadowFirst) {
  RectTransform& rt = Element("Text", {0, 0}, {0, 0}, {400, 40});
  auto* text = rt.gameObject().AddComponent<Text>();
  text->text = "<color=#FF0000>A</color>B";
  text->color = kWhite;
  auto* shadow = rt.gameObject().AddComponent<Shadow>();
  shadow->effectColor = kBlack;
  UiDrawList list;
  UiSystem::Of(engine).BuildDrawList(list);
  // Two visible letters, each drawn twice, make four glyphs of six vertices, 24 in all. The tags
  // themselves produce none.
  ASSERT_EQ(list.vertices.size(), 4u * 6u);  // two shadow glyphs, then two glyphs
  EXPECT_EQ(list.vertices[0].color, kBlack);
  // The shadow of the red letter and that of the white one are both plain black: the run colours
  // do not reach them.
  EXPECT_EQ(list.vertices[6].color, kBlack);
  EXPECT_EQ(list.vertices[12].color, kRed);
  EXPECT_EQ(list.vertices[18].color, kWhite);
  EXPECT_NE(list.batches[0].texture, nullptr);  // the glyph atlas
}

TEST_F(TextLayout, ImagesDrawInHierarchyOrderWithTheirTint) {
  RectTransform& back = Element("Back", {0, 0}, {0, 0}, {100, 100});
  back.SetAnchoredPosition({0, 0});
  auto* plate = back.gameObject().AddComponent<Image>();
  plate->sprite = ProceduralSprites::RoundedPlate();
  plate->color = Color{0, 0, 1, 0.5f};
  RectTransform& front = Element("Front", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, &back.gameObject());
  front.gameObject().AddComponent<Image>();
  UiDrawList list;
  UiSystem::Of(engine).BuildDrawList(list);
  // The two images have different textures, so they cannot share a batch, and the parent's comes
  // first.
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].texture, plate->sprite->texture);
  EXPECT_EQ(list.vertices[0].color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(list.vertices[0].position, Vector2(0, 0));
  EXPECT_EQ(list.batches[1].texture, nullptr);  // a plain colour
  // The child is centred in its parent: 100 / 2 - 10 / 2 = 45 from the corner at 0, 0.
  EXPECT_EQ(list.vertices[6].position, Vector2(45, 45));
}

TEST(ProceduralSprites, ShapesAreOpaqueInsideAndClearOutside) {
  const auto circle = ProceduralSprites::Circle(32);
  EXPECT_EQ(circle->texture->GetPixel(16, 16).a, 1.0f);
  EXPECT_EQ(circle->texture->GetPixel(0, 0).a, 0.0f);
  const auto ring = ProceduralSprites::Ring(64, 6);
  EXPECT_EQ(ring->texture->GetPixel(32, 32).a, 0.0f);
  // One pixel in from the edge lies within the 6 pixel band, while the middle checked above is
  // hollow.
  EXPECT_EQ(ring->texture->GetPixel(32, 1).a, 1.0f);
  const auto plate = ProceduralSprites::RoundedPlate(100, 50, 20);
  EXPECT_EQ(plate->texture->GetPixel(50, 25).a, 1.0f);
  // A corner radius of 20 leaves the corner pixel itself clear.
  EXPECT_EQ(plate->texture->GetPixel(0, 0).a, 0.0f);
  EXPECT_EQ(plate->width(), 100.0f);
  for (IconShape shape : {IconShape::Play, IconShape::Cross, IconShape::Plus, IconShape::Check, IconShape::ArrowUp,
                          IconShape::Crosshair, IconShape::Bars, IconShape::Reload, IconShape::Back}) {
    const auto icon = ProceduralSprites::Icon(shape, 32);
    // Adds up the alpha, so half-covered edge pixels count in part. The bounds, 20 and 80 percent
    // of 1024 pixels, catch an icon that came out blank or nearly solid.
    float coverage = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) coverage += icon->texture->GetPixel(x, y).a;
    EXPECT_GT(coverage, 20.0f) << static_cast<int>(shape);
    EXPECT_LT(coverage, 32.0f * 32.0f * 0.8f) << static_cast<int>(shape);
  }
}

TEST_F(TextLayout, ACanvasInsideAnotherIsDrawnOnceWithItsParent) {
  RectTransform& inner = Element("Inner canvas", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  inner.gameObject().AddComponent<Canvas>();
  inner.gameObject().AddComponent<Image>();
  UiDrawList list;
  UiSystem::Of(engine).BuildDrawList(list);
  // One image is six vertices; a second pass over the inner canvas as a root of its own would give
  // twelve.
  EXPECT_EQ(list.vertices.size(), 6u);
}

TEST_F(TextLayout, AGraphicWithoutARectTransformGetsOneWhenFirstDrawn) {
  GameObject* object = engine.CreateObject("Bare", &canvas->transform());
  object->AddComponent<Image>();
  object->AddComponent<Text>()->text = "x";
  UiDrawList list;
  // Building the list is what adds the missing rect transform, so the check for it has to come
  // after this call.
  UiSystem::Of(engine).BuildDrawList(list);
  EXPECT_NE(object->GetComponent<RectTransform>(), nullptr);
  EXPECT_EQ(list.vertices.size(), 12u);  // the image and one glyph, 100 x 100 at the centre
  // The image comes first, and its default size of 100 puts its corner at 640 - 50 and 360 - 50.
  EXPECT_EQ(list.vertices[0].position, Vector2(590, 310));
}
