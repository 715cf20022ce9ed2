// Curves: interpolation through keys and what happens outside them.
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

// Through (0, 0) and (2, 1) the slope is one half, so time 0.5 gives 0.25 and time 1 gives 0.5.
// Times -1 and 9 lie outside the keys and get the nearest end value.
TEST(AnimationCurve, ALinearCurveIsAStraightLineAndHoldsItsEnds) {
  const AnimationCurve ramp = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(ramp.Evaluate(1.0f), 0.5f);
  EXPECT_FLOAT_EQ(ramp.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(ramp.Evaluate(9.0f), 1.0f);
}

TEST(AnimationCurve, EaseInOutStartsAndEndsFlatAndPassesTheMiddle) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // A straight line passes the middle too; only the two inequalities below tell the ease from a
  // line.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);
}

TEST(AnimationCurve, AddedKeysAreSortedPassedThroughAndReplacedAtTheSameTime) {
  AnimationCurve flicker;
  flicker.AddKey(1.0f, 0.2f);
  flicker.AddKey(0.0f, 1.0f);
  flicker.AddKey(2.0f, 1.0f);
  // The second key at time 1 takes the place of the first, so three keys remain and the value
  // there is 0.4, not 0.2.
  flicker.AddKey(1.0f, 0.4f);
  ASSERT_EQ(flicker.keys().size(), 3u);
  EXPECT_FLOAT_EQ(flicker.Evaluate(1.0f), 0.4f);
  EXPECT_FLOAT_EQ(flicker.Evaluate(0.0f), 1.0f);
  EXPECT_LT(flicker.Evaluate(0.8f), 1.0f);
}

TEST(AnimationCurve, WrapModesRepeatOrMirrorOutsideTheKeys) {
  AnimationCurve ramp = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  ramp.postWrapMode = WrapMode::Loop;
  // Two whole passes drop out of 2.25 and leave 0.25. The mirrored pass at 1.25 runs backwards, 1
  // - 0.25 = 0.75, and looping before the keys maps -0.25 to 0.75.
  EXPECT_NEAR(ramp.Evaluate(2.25f), 0.25f, 1e-5f);
  ramp.postWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(ramp.Evaluate(1.25f), 0.75f, 1e-5f);
  ramp.preWrapMode = WrapMode::Loop;
  EXPECT_NEAR(ramp.Evaluate(-0.25f), 0.75f, 1e-5f);
  // A curve without keys evaluates to 0.
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

}  // namespace
}  // namespace engine
