// The lobby menu's drawing size for a device screen.
#include <gtest/gtest.h>

#include "lobby/MenuResolution.h"

TEST(MenuResolution, TheMenuKeepsItsLongSideAtAThousand) {
  EXPECT_EQ(MenuResolution(1080, 2340), (engine::Resolution{461, 1000}));
  EXPECT_EQ(MenuResolution(1920, 1080), (engine::Resolution{1000, 562}));
  EXPECT_EQ(MenuResolution(2340, 1080), (engine::Resolution{1000, 461}));
  EXPECT_EQ(MenuResolution(720, 720), (engine::Resolution{1000, 1000}));
}
