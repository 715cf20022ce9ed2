// The in-match menus follow the match controller's flags: each frame after the
// controller's start-up, the options panel, the scoreboard and the buy menu on the
// controller's object are enabled exactly while their flag is set. It sits right
// after the controller on that object, so a flag changed in a frame shows in it.
// Frame thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class BuyMenu;
class OptionsSettings;
class RoomController;
class Scoreboard;

class MatchMenus : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Handle<RoomController> rc_;
  engine::Handle<OptionsSettings> options_;
  engine::Handle<Scoreboard> scoreboard_;
  engine::Handle<BuyMenu> buyMenu_;
};
