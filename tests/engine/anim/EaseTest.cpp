// The easing curves.
#include <gtest/gtest.h>

#include "engine/anim/Ease.h"

namespace engine {
namespace {

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
  for (Ease ease :
       {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine, Ease::OutBack, Ease::InOutBack}) {
    EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << static_cast<int>(ease);
    EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << static_cast<int>(ease);
    // It is the input that is clamped, not the result: a curve such as InOutBack leaves the range
    // 0 to 1 on its way, as the next test shows.
    EXPECT_NEAR(EaseValue(ease, -3.0f), 0.0f, 1e-6f) << static_cast<int>(ease);
    EXPECT_NEAR(EaseValue(ease, 4.0f), 1.0f, 1e-6f) << static_cast<int>(ease);
  }
}

TEST(Ease, InOutBackOvershootsBothEndsSymmetrically) {
  // Starting from 0 and 1, these values move only if the curve really overshoots.
  float lowest = 0.0f, highest = 1.0f;
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const float v = EaseValue(Ease::InOutBack, t);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    // Values at t and 1 - t must add up to 1, so a dip to -0.1 near the start pairs with a peak of
    // 1.1 near the end.
    EXPECT_NEAR(v + EaseValue(Ease::InOutBack, 1.0f - t), 1.0f, 1e-5f) << t;
  }
  EXPECT_NEAR(lowest, -0.1f, 0.01f);  // the usual overshoot pulls back about a tenth
  EXPECT_NEAR(highest, 1.1f, 0.01f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutBack, 0.5f), 0.5f);
}

}  // namespace
}  // namespace engine
