// The input layer as game code uses it: touches, the mouse, keys and the screen.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
