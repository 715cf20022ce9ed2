// Marks a ladder trigger volume; climbing joins it with first-person movement.
#pragma once

#include "engine/core/Component.h"

class LadderScript : public engine::Component {};
