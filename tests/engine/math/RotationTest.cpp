// Rotation conventions: Euler order, handedness, look rotation.
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace engine::math;
using testing_support::ExpectNear;

namespace {}  // namespace

// Pins down the sign and order conventions of the quaternion helpers by turning known vectors and
// checking where they end up. Rotations are compared by the angle between them or by their effect
// on a vector, not by components, because q and -q are the same rotation.
TEST(Rotation, PositiveYawTurnsForwardToTheRight) { ExpectNear(Euler(0, 90, 0) * kForward, kRight); }

TEST(Rotation, PositivePitchTiltsForwardDownSoNegativePitchLooksUp) {
  ExpectNear(Euler(90, 0, 0) * kForward, kDown);
  const Vector3 lookingUp = AngleAxis(-30.0f, kRight) * kForward;
  EXPECT_GT(lookingUp.y, 0.0f);
}

TEST(Rotation, EulerAppliesZThenXThenY) {
  const Vector3 angles(30, 40, 50);
  // The right factor of a quaternion product acts first, so this turns by 50 about z, then 30
  // about x, then 40 about y.
  const Quaternion composed = AngleAxis(40, kUp) * AngleAxis(30, kRight) * AngleAxis(50, kForward);
  // The probe lies on no axis, because a vector on an axis would not show a wrong turn about it.
  const Vector3 probe(0.3f, -0.7f, 0.2f);
  ExpectNear(Euler(angles) * probe, composed * probe);
}

TEST(Rotation, EulerAnglesRoundTripIncludingNegativeAndLockedPitch) {
  for (const Vector3 angles : {Vector3(10, 20, 30), Vector3(-45, 190, 5), Vector3(89, 0, 0), Vector3(90, 45, 0),
                               Vector3(270, 10, 0), Vector3(0, 0, 0)}) {
    const Quaternion q = Euler(angles);
    // At a pitch of 90 or 270, yaw and roll turn about the same axis, so the same angles need not
    // come back, only the same rotation.
    const Quaternion back = Euler(EulerAngles(q));
    EXPECT_LT(Angle(q, back), 0.05f) << angles.x << "," << angles.y << "," << angles.z;
  }
  // Angles are read back as positive values within one turn: -10 becomes 350 and 370 becomes 10.
  const Vector3 e = EulerAngles(Euler(-10, 370, 0));
  EXPECT_NEAR(e.x, 350.0f, 1e-3f);
  EXPECT_NEAR(e.y, 10.0f, 1e-3f);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUpUpward) {
  const Vector3 direction = Normalized(Vector3(1, 1, 1));
  const Quaternion q = LookRotation(direction, kUp);
  ExpectNear(q * kForward, direction);
  EXPECT_GT((q * kUp).y, 0.0f);
  EXPECT_NEAR(Dot(q * kRight, kUp), 0.0f, 1e-5f);  // no roll
  EXPECT_LT(Angle(LookRotation(kZero), kIdentity), 1e-3f);
}

TEST(Rotation, AngleBetweenRotationsIsTheTurnBetweenThem) {
  EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 100, 0)), 90.0f, 1e-3f);
  // The shorter way round counts: a yaw of 270 is a yaw of -90.
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 270, 0)), 90.0f, 1e-3f);
}
