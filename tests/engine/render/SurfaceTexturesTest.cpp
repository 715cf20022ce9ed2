// The painted surface pictures: every surface has a name, detail and no seam where
// its picture repeats; the shared copy is painted once while worn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SurfaceTextures.h"

using namespace engine;

namespace {

constexpr Surface kAll[] = {Surface::Concrete,   Surface::Brick,   Surface::Plaster, Surface::Wood,
                            Surface::Metal,      Surface::Asphalt, Surface::Grass,   Surface::RoofTiles,
                            Surface::CryptStone, Surface::Water,   Surface::Sand};

float Luma(const Texture& t, int x, int y) {
  const Color c = t.GetPixel(x, y);
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Mean absolute step between horizontally neighbouring pixels, from column x to x + 1
// (the last column's neighbour is the first: the wrap of the repeat).
float StepAcross(const Texture& t, int x) {
  float sum = 0.0f;
  for (int y = 0; y < t.height(); ++y) sum += std::fabs(Luma(t, x, y) - Luma(t, (x + 1) % t.width(), y));
  return sum / static_cast<float>(t.height());
}

float StepAlong(const Texture& t, int y) {
  float sum = 0.0f;
  for (int x = 0; x < t.width(); ++x) sum += std::fabs(Luma(t, x, y) - Luma(t, x, (y + 1) % t.height()));
  return sum / static_cast<float>(t.width());
}

}  // namespace

TEST(SurfaceTextures, EverySurfaceHasDetailAToneThatTintsAndNoSeamWhereItRepeats) {
  for (Surface surface : kAll) {
    const std::string name(SurfaceName(surface));
    EXPECT_EQ(SurfaceNamed(name), surface) << name;
    EXPECT_GT(SurfaceRepeatUnits(surface), 0.5f) << name;
    const auto picture = SurfaceTextures::Paint(surface, 128);
    ASSERT_EQ(picture->width(), 128);
    EXPECT_TRUE(picture->repeat && picture->mipmaps) << name;

    double sum = 0.0, squares = 0.0;
    for (int y = 0; y < 128; ++y) {
      for (int x = 0; x < 128; ++x) {
        const double l = Luma(*picture, x, y);
        sum += l;
        squares += l * l;
      }
    }
    const double mean = sum / (128.0 * 128.0);
    const double deviation = std::sqrt(std::max(0.0, squares / (128.0 * 128.0) - mean * mean));
    EXPECT_GT(deviation, 0.02) << name << ": a flat picture";
    EXPECT_GT(mean, 0.45) << name << ": too dark to carry a piece's colour";
    EXPECT_LT(mean, 0.97) << name;

    // The step over the wrap is no sharper than the sharpest step inside the
    // picture (the joints of a pattern): no seam.
    float across = 0.0f, along = 0.0f;
    for (int i = 0; i < 127; ++i) {
      across = std::max(across, StepAcross(*picture, i));
      along = std::max(along, StepAlong(*picture, i));
    }
    EXPECT_LE(StepAcross(*picture, 127), across + 0.005f) << name << ": a seam left to right";
    EXPECT_LE(StepAlong(*picture, 127), along + 0.005f) << name << ": a seam bottom to top";
  }
  EXPECT_EQ(SurfaceNamed("marble"), std::nullopt);
}

TEST(SurfaceTextures, TheSharedPictureIsPaintedOnceWhileWornAndMaterialsRepeatItInUnits) {
  const auto brick = SurfaceTextures::MaterialFor(Surface::Brick, kWhite, "Wall");
  const auto again = SurfaceTextures::MaterialFor(Surface::Brick, Color::FromBytes(200, 90, 70), "Kiosk");
  EXPECT_EQ(brick->mainTexture, again->mainTexture);
  EXPECT_EQ(brick->mainTexture->width(), SurfaceTextures::kSize);
  EXPECT_FLOAT_EQ(brick->worldRepeatUnits, SurfaceRepeatUnits(Surface::Brick));
  EXPECT_EQ(again->color, Color::FromBytes(200, 90, 70));
  EXPECT_NE(SurfaceTextures::Get(Surface::Wood), brick->mainTexture);
  // Different surfaces are different pictures, not one picture in two tints.
  const auto wood = SurfaceTextures::Get(Surface::Wood);
  int differing = 0;
  for (int y = 0; y < wood->height(); y += 4) {
    for (int x = 0; x < wood->width(); x += 4)
      differing += std::fabs(Luma(*wood, x, y) - Luma(*brick->mainTexture, x, y)) > 0.05f;
  }
  EXPECT_GT(differing, 400);
}
