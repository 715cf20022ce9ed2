// The advertisement between rounds: once the result banner has been seen it
// opens the loaded interstitial (if it can run to its end before the next round),
// hides the scoreboard while the advertisement is up and brings it back when the
// player closes it, and closes it before the next round starts.
//
// Lives on the match controller's object; frame thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class RoomController;
class HouseAdPanel;

class BetweenRoundsAd : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // The panel this match opened, none when no advertisement is up.
  HouseAdPanel* panel() const { return panel_.Get(); }

 private:
  void OpenWhenDue(float sinceEnd, float left);
  void Close();

  engine::Handle<RoomController> rc_;
  engine::Handle<HouseAdPanel> panel_;
  bool shownThisRound_ = false;
  bool scoreboardWasOpen_ = false;
};
