// Touches, the mouse as a finger, keys and typed text, frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using engine::Engine;
using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Queues input events on an engine's Input and steps frames to see them become state. Events take
// effect in the next Frame, which sets touch phases and the down, up, text and delta values that
// last one frame, while held keys and fingers stay until released. Components reach the same state
// through Input::Of while the frame runs.
constexpr double kFrame = 1.0 / 60.0;

// Searches by finger id, not by place in the list. A missing id fails the test without stopping
// it, and the Canceled returned then is only a filler value.
TouchPhase PhaseOf(const Input& input, int fingerId) {
  for (const auto& touch : input.touches()) {
    if (touch.fingerId == fingerId) return touch.phase;
  }
  ADD_FAILURE() << "no touch " << fingerId;
  return TouchPhase::Canceled;
}

}  // namespace

TEST(Input, ATouchGoesThroughItsPhasesFromPressToRelease) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.BeginTouch(3, {100, 50});
  engine.Frame(kFrame);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 50));

  // No event arrived since the last frame, so the held finger reads as Stationary.
  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 3), TouchPhase::Stationary);

  input.MoveTouch(3, {110, 40});
  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 3), TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, -10));

  // The release brings its own position, which replaces the last moved one. The touch stays listed
  // for this one frame as Ended.
  input.EndTouch(3, {112, 40});
  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 3), TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(112, 40));

  engine.Frame(kFrame);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, APressAndReleaseBeforeOneFrameAreSeenInTwoFrames) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.BeginTouch(0, {10, 10});
  input.MoveTouch(0, {20, 10});
  input.EndTouch(0, {30, 10});
  input.PressKey(KeyCode::Space);  // waits behind the postponed release
  // The press and the move merge into one Began at the moved position, but the release waits a
  // frame, so that code polling once per frame sees both ends of a quick tap. Events queued behind
  // it wait too, which keeps their order.
  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 0), TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(20, 10));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));

  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 0), TouchPhase::Ended);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
}

TEST(Input, TwoFingersAreTrackedApartAndACancelledOneLeaves) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.BeginTouch(0, {10, 10});
  input.BeginTouch(1, {900, 300});
  engine.Frame(kFrame);
  ASSERT_EQ(input.touchCount(), 2);
  // A cancelled finger is listed for one more frame as Canceled and then dropped, while the other
  // keeps its id.
  input.CancelTouch(1);
  input.MoveTouch(0, {15, 10});
  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 0), TouchPhase::Moved);
  EXPECT_EQ(PhaseOf(input, 1), TouchPhase::Canceled);
  engine.Frame(kFrame);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
}

TEST(Input, TheLeftMouseButtonActsAsAFingerWithoutATouchScreen) {
  Engine engine;
  Input& input = Input::Of(engine);
  // No touch has been reported on this engine, so button 0 also appears as a touch, next to its
  // own button state.
  input.PressMouseButton(0, {200, 100});
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, Input::kMouseFingerId);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  input.MoveMouse({220, 100});
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.mousePosition(), Vector2(220, 100));

  input.ReleaseMouseButton(0, {220, 100});
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, TheMouseStopsActingAsAFingerOnceATouchScreenReports) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.BeginTouch(0, {5, 5});
  input.EndTouch(0, {5, 5});
  // These frames show the tap as Began, as Ended and then gone, so the touch count checked below
  // can only concern the mouse.
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_TRUE(input.touchSupported());
  input.PressMouseButton(0, {200, 100});
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, TheSpaceKeyIsDownInTheFrameItWentDownOnly) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.PressKey(KeyCode::Space);
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  input.PressKey(KeyCode::Space);  // a key repeat changes nothing
  engine.Frame(kFrame);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  input.ReleaseKey(KeyCode::Space);
  engine.Frame(kFrame);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST(Input, TypedTextWheelAndMouseTravelLastOneFrame) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.TypeText("ab");
  input.TypeText("\xC3\xA9");
  input.ScrollMouse({0, 1});
  input.ScrollMouse({0, 2});
  // Events of one kind within a frame are combined: text is joined in call order, wheel steps add
  // up to (0, 3) and motion to (4, -1) + (2, 3) = (6, 2).
  input.AddMouseMotion({4, -1});
  input.AddMouseMotion({2, 3});
  engine.Frame(kFrame);
  EXPECT_EQ(input.inputString(), "ab\xC3\xA9");
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 3));
  EXPECT_EQ(input.mouseDelta(), Vector2(6, 2));
  engine.Frame(kFrame);
  EXPECT_EQ(input.inputString(), "");
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 0));
  EXPECT_EQ(input.mouseDelta(), Vector2(0, 0));
}

TEST(Input, APhysicsStepReadsTheStateOfItsOwnFrame) {
  // A reader before the frame's hooks (a fixed step) must see the new frame's touches.
  struct Reader : engine::Component {
    // The -1 tells a step that never ran from one that saw no touch.
    int seenInFixedStep = -1;
    void FixedUpdate() override { seenInFixedStep = Input::Of(engine()).touchCount(); }
  };
  Engine engine;
  Input& input = Input::Of(engine);
  auto* reader = engine.CreateObject("reader")->AddComponent<Reader>();
  // A frame without touches comes first, so a step that read the state of the frame before would
  // end with 0, not 1.
  engine.Frame(0.02);
  input.BeginTouch(1, {1, 1});
  engine.Frame(0.02);
  EXPECT_EQ(reader->seenInFixedStep, 1);
}

TEST(Input, CancelAllLiftsEveryFingerButtonAndKey) {
  Engine engine;
  Input& input = Input::Of(engine);
  input.BeginTouch(2, {1, 1});
  input.PressKey(KeyCode::Space);
  engine.Frame(kFrame);
  // This too shows in the next frame, where the finger reads Canceled and the key counts as
  // released.
  input.CancelAll();
  engine.Frame(kFrame);
  EXPECT_EQ(PhaseOf(input, 2), TouchPhase::Canceled);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
}
