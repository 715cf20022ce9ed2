// The lobby menu's drawing size for the device's screen.
#pragma once

#include "engine/input/Resolution.h"

// Its long side 1000, the short one scaled in single precision and truncated
// (1920 x 1080 gives 1000 x 562).
engine::Resolution MenuResolution(int deviceWidth, int deviceHeight);
