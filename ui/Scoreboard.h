// The in-match scoreboard. The match controller shows it by enabling the
// component; its lists and buttons join it with the scoreboard screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class RoomController;

class Scoreboard : public engine::Component {
 public:
  engine::Handle<RoomController> rc;
};
