// MenuPlayer: a scripted player who goes through the in-match menus with their
// own buttons, as a person at the window would: at match entry it presses the
// scoreboard's usable team button (or the free-for-all join button); after each
// spawn, within the purchase window, it opens the buy menu, picks the section of
// the named weapon and presses that item's buy button; and, to be photographed,
// it opens the scoreboard or the buy menu once at a given time. Frame thread.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class PlayerNetwork;
class RoomController;

class MenuPlayer : public engine::Component {
 public:
  static constexpr float kBuyDelaySeconds = 0.5f;  // after a spawn, as a person takes a moment

  std::string buyWeapon;  // weapon name as the weapon table writes it; empty: buys nothing
  // Chooses the weapon anew at each spawn, and again when the cash changes in the
  // purchase window before anything is bought (a bot's choice); empty name: buys nothing.
  std::function<std::string(const RoomController&)> chooseWeapon;
  bool picksTeam = true;       // false: the team is chosen elsewhere (a bot chooses its own)
  std::string showMenu;        // "scoreboard" or "buy"; empty: none
  float showAtSeconds = 0.0f;  // game time at which showMenu opens

  void Update() override;

 private:
  void PickTeam(RoomController& rc);
  void Buy(RoomController& rc);
  void Show(RoomController& rc);
  void Print(const std::string& line) const;

  bool teamPicked_ = false;
  std::string wanted_;  // this life's weapon
  int choiceCash_ = 0;  // the cash wanted_ was chosen with
  bool shown_ = false;
  engine::Handle<PlayerNetwork> boughtFor_;   // the soldier the last purchase was for
  engine::Handle<PlayerNetwork> waitingFor_;  // the soldier told that the cash does not cover it yet
  float spawnedAt_ = -1.0f;
  engine::Handle<PlayerNetwork> seenSoldier_;
};
