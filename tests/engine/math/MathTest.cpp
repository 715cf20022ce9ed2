// Scalar and vector rules of the engine's math.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;
using namespace engine::math;

// Checks the scalar and vector helpers against values worked out by hand, with a tolerance where
// roots or angles make the result inexact. Vectors follow a left-handed frame, which settles the
// signs of the cross products.
TEST(Math, RoundingSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float in;
    float out;
  };
  for (const Case c : {Case{0.5f, 0.0f},
                       {1.5f, 2.0f},
                       {2.5f, 2.0f},
                       {3.5f, 4.0f},
                       {-0.5f, 0.0f},
                       {-1.5f, -2.0f},
                       {-2.5f, -2.0f},
                       {2.4f, 2.0f},
                       {2.6f, 3.0f},
                       {-2.6f, -3.0f},
                       {7.0f, 7.0f}}) {
    EXPECT_EQ(RoundToEven(c.in), c.out) << c.in;
  }
  // Both are exact halves: 254.5 goes down to the even 254 and 255.5 up to the even 256. Rounding
  // halves away from zero would give 255 for the first.
  EXPECT_EQ(RoundToEvenInt(254.5f), 254);
  EXPECT_EQ(RoundToEvenInt(255.5f), 256);
}

TEST(Math, LerpClampsItsParameterAndClamp01BoundsToTheUnitRange) {
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
  EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  // Without the clamp the line runs on past its end: 10 + 2 * (20 - 10) = 30.
  EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_FLOAT_EQ(Clamp01(-0.1f), 0.0f);
  EXPECT_FLOAT_EQ(Clamp01(1.1f), 1.0f);
  EXPECT_FLOAT_EQ(Clamp01(0.3f), 0.3f);
}

TEST(Math, MoveTowardsStepsByAtMostTheDeltaAndNeverOvershoots) {
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // Only 1 is left and the step allows 3, so the result is the target itself.
  EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  const Vector3 moved = MoveTowards(Vector3(0, 0, 0), Vector3(0, 0, 10), 4.0f);
  EXPECT_FLOAT_EQ(moved.z, 4.0f);
  EXPECT_EQ(MoveTowards(Vector3(0, 0, 0), Vector3(1, 0, 0), 4.0f), Vector3(1, 0, 0));
}

TEST(Math, AngleBetweenVectorsIsUnsignedInDegrees) {
  EXPECT_NEAR(Angle(kForward, kRight), 90.0f, 1e-4f);
  EXPECT_NEAR(Angle(kForward, kBack), 180.0f, 1e-3f);
  EXPECT_NEAR(Angle(kForward, Vector3(1, 0, 1)), 45.0f, 1e-4f);
  // A zero vector has no direction, so the angle is set to 0 where a division by its length would
  // give NaN.
  EXPECT_EQ(Angle(kZero, kForward), 0.0f);
}

TEST(Math, OrthoNormalizeMakesTheTangentUnitAndPerpendicular) {
  Vector3 normal(0, 0, 5);
  Vector3 tangent(1, 0, 1);
  // Both arguments are changed in place. The normal is scaled to length 1, and the tangent loses
  // its part along the normal, going from (1, 0, 1) to (1, 0, 0).
  OrthoNormalize(normal, tangent);
  EXPECT_NEAR(Magnitude(normal), 1.0f, 1e-5f);
  EXPECT_NEAR(Magnitude(tangent), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(normal, tangent), 0.0f, 1e-5f);
  EXPECT_NEAR(tangent.x, 1.0f, 1e-5f);

  Vector3 parallel(0, 0, 2);  // no usable component: any perpendicular will do
  OrthoNormalize(normal, parallel);
  EXPECT_NEAR(Dot(normal, parallel), 0.0f, 1e-5f);
  EXPECT_NEAR(Magnitude(parallel), 1.0f, 1e-5f);
}

TEST(Math, CrossOfUpAndForwardIsRightInTheLeftHandedFrame) {
  EXPECT_EQ(Cross(kUp, kForward), kRight);
  // Down times -1 is up, so this is the next step of the same cycle: forward cross right is up.
  EXPECT_EQ(Cross(kForward, kRight), kDown * -1.0f);
}
