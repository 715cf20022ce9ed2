// Rect layout in screen pixels: anchors, pivots, sizes, rotation, canvas scale.
#include "UiFixture.h"
#include "engine/math/Rotation.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;
using testing_support::UiFixture;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

}  // namespace

using RectLayout = UiFixture;

TEST_F(RectLayout, AnchoredPositionsPlaceElementsFromTheirAnchorsAndPivots) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;
  };
  const Case cases[] = {
      {"bottom-left", {0, 0}, {0, 0}, {0, 0}, {120, 120}, {100, 100}, {100, 100, 120, 120}},
      {"top-right", {1, 1}, {1, 1}, {1, 1}, {200, 50}, {-10, -10}, {1070, 660, 200, 50}},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {64, 64}, {0, 0}, {608, 328, 64, 64}},
      {"centre, bottom-middle pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}, {128, 31}, {0, 156}, {576, 516, 128, 31}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {10, 10, 1260, 700}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {0, 680, 1280, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = engine.CreateObject(c.name, &canvas->transform());
    auto& rt = RectTransform::Of(*object);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(rt.screenRect(), c.expected);
    EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
  }
}

TEST_F(RectLayout, AWorldPositionIsTheScreenPixelOfThePivot) {
  // A plate anchored and pivoted at its bottom-right corner, placed by screen position.
  RectTransform& plate = Element("Fire button background", {1, 0}, {1, 0}, {100, 100});
  plate.transform().SetPosition({1280 - 110, 110, 0});
  ExpectRect(plate.screenRect(), {1070, 110, 100, 100});
  EXPECT_EQ(plate.anchoredPosition(), Vector2(-110, 110));
  EXPECT_TRUE(plate.ContainsScreenPoint({1100, 150}));
  EXPECT_FALSE(plate.ContainsScreenPoint({1180, 150}));
}

TEST_F(RectLayout, RotatedElementsTurnAboutTheirPivotCounterClockwise) {
  // Bars of 1 x 7 pivoted at their bottom middle on the screen centre.
  struct Case {
    float degrees;
    Rect expected;
  };
  const Case cases[] = {
      {0, {639.5f, 360, 1, 7}},    // up
      {180, {639.5f, 353, 1, 7}},  // down
      {90, {633, 359.5f, 7, 1}},   // left
      {-90, {640, 359.5f, 7, 1}},  // right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    RectTransform& bar = Element("Crosshair", {0.5f, 0.5f}, {0.5f, 0}, {1, 7});
    bar.SetAnchoredPosition({0, 0});
    bar.transform().SetLocalEulerAngles({0, 0, c.degrees});
    ExpectRect(bar.screenRect(), c.expected);
  }
}

TEST_F(RectLayout, ChildrenLayOutInsideTheirParentsRectangle) {
  RectTransform& panel = Element("Panel", {0, 0}, {0, 0}, {400, 300});
  panel.SetAnchoredPosition({100, 50});
  RectTransform& row = Element("Row", {0, 1}, {0, 1}, {0, 30}, &panel.gameObject());
  row.SetAnchors({0, 1}, {1, 1});
  row.SetPivot({0.5f, 1});
  row.SetSizeDelta({-20, 30});
  row.SetAnchoredPosition({0, -10});
  ExpectRect(row.screenRect(), {110, 310, 380, 30});
}

TEST_F(RectLayout, AnAnchoredElementKeepsItsPlaceWhenTheScreenChangesSize) {
  RectTransform& plate = Element("Plate", {1, 0}, {1, 0}, {100, 100});
  plate.SetAnchoredPosition({-10, 10});
  Screen::Of(engine).SetResolution(1920, 1080, false);
  engine.Frame(kFrame);
  ExpectRect(plate.screenRect(), {1810, 10, 100, 100});
}

TEST_F(RectLayout, ChangingTheAnchorsKeepsTheAnchoredPosition) {
  RectTransform& element = Element("Element", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  element.SetAnchoredPosition({5, 5});
  element.SetAnchor({0, 0});
  EXPECT_EQ(element.anchoredPosition(), Vector2(5, 5));
  ExpectRect(element.screenRect(), {0, 0, 10, 10});
}

TEST_F(RectLayout, MovingTheLocalPositionMovesTheElement) {
  RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
  const Vector3 shown = panel.transform().localPosition();
  panel.transform().SetLocalPosition(shown + Vector3(0, -2000, 0));  // what a panel slide does
  EXPECT_EQ(panel.anchoredPosition(), Vector2(0, -2000));
  ExpectRect(panel.screenRect(), {540, -1690, 200, 100});
}

TEST_F(RectLayout, ACanvasScaleMultipliesCanvasUnitsIntoPixels) {
  canvas->scaleFactor = 2.0f;
  canvas->UpdateRoot();
  EXPECT_EQ(canvas->size(), Vector2(640, 360));
  RectTransform& element = Element("Element", {0, 0}, {0, 0}, {50, 50});
  element.SetAnchoredPosition({10, 10});
  ExpectRect(element.screenRect(), {20, 20, 100, 100});
}

TEST_F(RectLayout, AReferenceResolutionScalesTheCanvasToTheScreen) {
  canvas->referenceResolution = {640, 360};
  canvas->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas->scale(), 2.0f, 1e-5f);
  Screen::Of(engine).SetResolution(1280, 360, false);
  canvas->matchWidthOrHeight = 0.5f;  // between 2 (width) and 1 (height)
  EXPECT_NEAR(canvas->scale(), std::sqrt(2.0f), 1e-5f);
}

// Fitting the reference keeps all of it on the screen: the smaller ratio rules, the
// other side gains canvas units; a portrait screen gets the landscape layout in a
// band across its middle, and a widget at the band's corner is at the band's corner.
TEST_F(RectLayout, AFittedCanvasKeepsTheWholeReferenceOnAnyScreenAndLetterboxesPortrait) {
  canvas->referenceResolution = {1280, 720};
  canvas->fitReference = true;
  struct Case {
    int width, height;
    float scale;
    Vector2 size;
    engine::Rect area;
  };
  const Case cases[] = {
      {1000, 750, 1000.0f / 1280, {1280, 960}, {0, 0, 1000, 750}},               // 4:3: taller
      {1000, 461, 461.0f / 720, {1000 * 720.0f / 461, 720}, {0, 0, 1000, 461}},  // 19.5:9: wider
      {1280, 720, 1.0f, {1280, 720}, {0, 0, 1280, 720}},
      {720, 1280, 720.0f / 1280, {1280, 720}, {0, 437, 720, 405}},  // portrait: a 720 x 405 band
  };
  for (const Case& c : cases) {
    Screen::Of(engine).SetResolution(c.width, c.height, false);
    canvas->UpdateRoot();
    EXPECT_NEAR(canvas->scale(), c.scale, 1e-5f) << c.width << "x" << c.height;
    EXPECT_NEAR(canvas->size().x, c.size.x, 0.5f) << c.width << "x" << c.height;
    EXPECT_NEAR(canvas->size().y, c.size.y, 0.5f) << c.width << "x" << c.height;
    ExpectRect(canvas->area(), c.area);
  }
  RectTransform& corner = Element("Corner", {1, 1}, {1, 1}, {100, 50});
  corner.SetPivot({1, 1});
  corner.SetAnchoredPosition({0, 0});
  const float s = 720.0f / 1280;
  ExpectRect(corner.screenRect(), {720 - 100 * s, 437 + 405 - 50 * s, 100 * s, 50 * s});
}

TEST_F(RectLayout, AVerticalLayoutStacksActiveRowsFromTheTopAndFitsItsHeight) {
  RectTransform& list = Element("scrollParent", {0, 1}, {0, 1}, {300, 10});
  list.SetAnchoredPosition({0, 0});
  auto* layout = list.gameObject().AddComponent<VerticalLayout>();
  layout->paddingTop = 10;
  layout->paddingBottom = 10;
  layout->paddingLeft = 4;
  layout->paddingRight = 6;
  layout->spacing = 5;
  layout->fitHeight = true;
  std::vector<RectTransform*> rows;
  for (const char* name : {"Row 1", "Row 2", "Hidden row", "Row 3"}) {
    rows.push_back(&Element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, &list.gameObject()));
  }
  rows[2]->gameObject().SetActive(false);
  engine.Frame(kFrame);
  EXPECT_NEAR(list.size().y, 10 + 3 * 30 + 2 * 5 + 10, 1e-3f);
  ExpectRect(rows[0]->screenRect(), {4, 720 - 10 - 30, 290, 30});
  ExpectRect(rows[1]->screenRect(), {4, 720 - 45 - 30, 290, 30});
  ExpectRect(rows[3]->screenRect(), {4, 720 - 80 - 30, 290, 30});
}
