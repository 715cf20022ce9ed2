// The loopback match room fixture lives with the shared test support, so the
// player and weapon tests use it too.
#pragma once

#include "tests/support/MatchRoom.h"
