// Transforms: local and world poses, directions, point transforms and look-at.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using testing_support::ExpectNear;

namespace {}  // namespace

// Places small transform hierarchies and compares the resulting poses with values worked out by
// hand. World setters are checked through local readings and local setters through world readings,
// so the conversion is tested both ways. Poses are compared approximately, because rotation leaves
// small float errors.
TEST(Transforms, AChildFollowsItsParentsPositionRotationAndScale) {
  Engine engine;
  Transform& parent = engine.CreateObject("parent")->transform();
  Transform& child = engine.CreateObject("child", &parent)->transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.position(), {12, 0, 0});  // local forward is world right, scaled by 2
  ExpectNear(child.forward(), math::kRight);
  // Relative to the parent this is (0, 0, -4). After a yaw of 90 world back is the parent's right,
  // so that is 4 along local x, and dividing by the scale of 2 gives 2.
  child.SetPosition({10, 0, -4});
  ExpectNear(child.localPosition(), {2, 0, 0});
  ExpectNear(child.lossyScale(), {2, 2, 2});
}

TEST(Transforms, PointAndDirectionTransformsGoBothWays) {
  Engine engine;
  Transform& t = engine.CreateObject("t")->transform();
  t.SetPosition({1, 2, 3});
  t.SetEulerAngles({0, 180, 0});
  const Vector3 local(0.5f, 1, 2);
  // A half turn about y negates x and z: (0.5, 1, 2) becomes (-0.5, 1, -2), and adding the
  // position (1, 2, 3) gives (0.5, 3, 1).
  const Vector3 world = t.TransformPoint(local);
  ExpectNear(world, {0.5f, 3, 1});
  ExpectNear(t.InverseTransformPoint(world), local);
  ExpectNear(t.TransformDirection(math::kForward), math::kBack);
  ExpectNear(t.InverseTransformDirection(math::kBack), math::kForward);
  // A point to the right of the object reads with a positive local x.
  EXPECT_GT(t.InverseTransformPoint(t.position() + t.right()).x, 0.0f);
}

TEST(Transforms, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
  Engine engine;
  Transform& a = engine.CreateObject("a")->transform();
  Transform& b = engine.CreateObject("b")->transform();
  a.SetPosition({5, 0, 0});
  a.SetEulerAngles({0, 45, 0});
  b.SetPosition({1, 1, 1});
  b.SetParent(&a);
  ExpectNear(b.position(), {1, 1, 1});
  b.SetParent(nullptr);
  ExpectNear(b.position(), {1, 1, 1});
  b.SetParent(&a);
  ScopedLogCapture capture;
  // Here b is already a child of a, so this would close a loop. The call leaves a without a
  // parent.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot become a child of its own descendant"));
}

TEST(Transforms, LookAtPointsForwardAtTheTarget) {
  Engine engine;
  Transform& camera = engine.CreateObject("camera")->transform();
  camera.SetPosition({0, 10, 0});
  camera.LookAt({10, 0, 10});
  ExpectNear(camera.forward(), math::Normalized(Vector3(10, -10, 10)));
  // A level right axis means that the camera has no roll.
  EXPECT_NEAR(math::Dot(camera.right(), math::kUp), 0.0f, 1e-5f);
}
