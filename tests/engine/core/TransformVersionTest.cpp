// The engine's transform version: every pose setter and re-parenting counts it up,
// reading a transform never does, and each engine keeps its own count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Checks a counter that rises when an engine's transforms are set, by comparing readings before
// and after a call. Setters lists named operations, and each runs on a fresh engine so that one
// cannot hide another's missing count. ReadEverything covers the opposite case. A change is tested
// as greater than before, not as an exact step, so one operation may count more than once.
struct Setter {
  std::string name;
  std::function<void(Transform& t, Transform& other)> call;
};

const std::vector<Setter>& Setters() {
  // A setter added to Transform is tested only once it has an entry here. The table is static, so
  // it is built on the first call and the returned reference stays valid.
  static const std::vector<Setter> setters = {
      {"SetLocalPosition",
       [](Transform& t, Transform&) {
         t.SetLocalPosition({1, 2, 3});
       }},
      {"SetLocalRotation", [](Transform& t, Transform&) { t.SetLocalRotation(math::Euler(0, 30, 0)); }},
      {"SetLocalScale",
       [](Transform& t, Transform&) {
         t.SetLocalScale({2, 2, 2});
       }},
      {"SetLocalEulerAngles",
       [](Transform& t, Transform&) {
         t.SetLocalEulerAngles({10, 0, 0});
       }},
      {"SetPosition",
       [](Transform& t, Transform&) {
         t.SetPosition({4, 5, 6});
       }},
      {"SetRotation", [](Transform& t, Transform&) { t.SetRotation(math::Euler(0, 0, 45)); }},
      {"SetEulerAngles",
       [](Transform& t, Transform&) {
         t.SetEulerAngles({0, 90, 0});
       }},
      {"SetPositionAndRotation",
       [](Transform& t, Transform&) {
         t.SetPositionAndRotation({1, 0, 0}, math::Euler(0, 10, 0));
       }},
      {"Rotate by Euler angles",
       [](Transform& t, Transform&) {
         t.Rotate({0, 15, 0});
       }},
      {"Rotate about a local axis", [](Transform& t, Transform&) { t.Rotate(math::kUp, 20.0f); }},
      {"Rotate about a world axis", [](Transform& t, Transform&) { t.Rotate(math::kUp, 20.0f, true); }},
      {"Translate",
       [](Transform& t, Transform&) {
         t.Translate({0, 1, 0});
       }},
      {"LookAt",
       [](Transform& t, Transform&) {
         // For a transform at the origin that faces forward, this target is straight ahead and
         // nothing turns. The call must count all the same, so a higher version says that a pose
         // was set, not that it differs.
         t.LookAt({0, 0, 10});
       }},
      {"SetParent keeping the world pose", [](Transform& t, Transform& other) { t.SetParent(&other); }},
      {"SetParent keeping the local pose", [](Transform& t, Transform& other) { t.SetParent(&other, false); }},
  };
  return setters;
}

// Every reading accessor of a transform, for the checks that they change nothing.
void ReadEverything(const Transform& t) {
  // Results are added up so that each value is used; the sum only has to be finite.
  Vector3 sink(0.0f);
  sink += t.localPosition() + t.localScale() + t.localEulerAngles();
  sink += t.position() + t.eulerAngles() + t.lossyScale();
  sink += t.forward() + t.right() + t.up();
  sink += t.TransformPoint({1, 1, 1}) + t.InverseTransformPoint({1, 1, 1});
  sink += t.TransformDirection({0, 0, 1}) + t.InverseTransformDirection({0, 0, 1});
  sink += Vector3(t.localToWorldMatrix()[3]) + Vector3(t.worldToLocalMatrix()[3]);
  sink += Vector3(t.localRotation().x, t.rotation().y, 0.0f);
  // GetChild(0) sets a precondition: the transform passed in needs at least one child.
  EXPECT_TRUE(t.GetChild(0)->IsChildOf(t));
  EXPECT_EQ(t.Find("missing"), nullptr);
  EXPECT_TRUE(std::isfinite(sink.x + sink.y + sink.z));
}

}  // namespace

TEST(TransformVersion, EveryPoseSetterAndReparentingCountsTheVersionUp) {
  for (const Setter& setter : Setters()) {
    SCOPED_TRACE(setter.name);
    Engine engine;
    Transform& t = engine.CreateObject("t")->transform();
    Transform& other = engine.CreateObject("other")->transform();
    // The offset makes the two parenting cases differ: keeping the world pose gives t a local x of
    // -3, keeping the local pose moves it to world x 3.
    other.SetPosition({3, 0, 0});
    // Read after the set-up, so that only the setter lies between the two readings.
    const uint64_t before = engine.transformVersion();
    setter.call(t, other);
    EXPECT_GT(engine.transformVersion(), before);
  }
}

TEST(TransformVersion, ReadingTransformsLeavesTheVersionAlone) {
  Engine engine;
  Transform& parent = engine.CreateObject("parent")->transform();
  engine.CreateObject("child", &parent)->transform().SetLocalPosition({0, 0, 1});
  parent.SetPosition({1, 2, 3});
  parent.SetEulerAngles({0, 45, 0});
  // The poses were set just before and not yet read, so any world values worked out on demand are
  // computed during the reads below, and that must not count.
  const uint64_t before = engine.transformVersion();
  ReadEverything(parent);
  const Transform& root = parent.GetChild(0)->root();
  EXPECT_EQ(&root, &parent);
  EXPECT_EQ(engine.transformVersion(), before);
}

TEST(TransformVersion, RefusedOrEmptyReparentingAndAnAimAtItselfCountNothing) {
  Engine engine;
  Transform& parent = engine.CreateObject("parent")->transform();
  Transform& child = engine.CreateObject("child", &parent)->transform();
  // The three calls below share this baseline, so a count from any one of them fails the test.
  const uint64_t before = engine.transformVersion();
  child.SetParent(&parent);  // already its parent
  {
    ScopedLogCapture log;
    parent.SetParent(&child);  // its own descendant: refused
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot become a child of its own descendant"));
  }
  child.LookAt(child.position());  // no direction: nothing turns
  EXPECT_EQ(engine.transformVersion(), before);
  EXPECT_EQ(parent.parent(), nullptr);
}

TEST(TransformVersion, EachEngineCountsOnlyItsOwnTransforms) {
  Engine first;
  Engine second;
  Transform& t = first.CreateObject("t")->transform();
  // Both baselines are read after t exists, leaving SetPosition as the only change. A counter
  // shared between engines would fail the last check.
  const uint64_t secondBefore = second.transformVersion();
  const uint64_t firstBefore = first.transformVersion();
  t.SetPosition({1, 0, 0});
  EXPECT_GT(first.transformVersion(), firstBefore);
  EXPECT_EQ(second.transformVersion(), secondBefore);
}
