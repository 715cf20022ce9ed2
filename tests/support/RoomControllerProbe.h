// The tests' window on the match controller's private state: staging a situation
// the screens draw (a hit, a banner, a clock) and reading what the cash, save and
// hand-over logic keeps to itself. Production code reads the const face instead.
#pragma once

#include "match/RoomController.h"

struct RoomControllerProbe {
  static RoomController::RoundShown& Round(RoomController& rc) { return rc.round_; }
  static RoomController::HudShown& Hud(RoomController& rc) { return rc.hud_; }
  // Menu flags set one by one, as no named operation leaves two menus open.
  static bool& ShowScoreBoard(RoomController& rc) { return rc.showScoreBoard_; }
  static bool& ShowBuyMenu(RoomController& rc) { return rc.showBuyMenu_; }
  static bool& ShowOptions(RoomController& rc) { return rc.showOptions_; }
  static float& ReferenceTime(RoomController& rc) { return rc.referenceTime_; }
  static int& MyPing(RoomController& rc) { return rc.myPing_; }
  static const engine::Vector3& DefaultCamPos(const RoomController& rc) { return rc.defaultCamPos_; }
  static const engine::Color& AddingColor(const RoomController& rc) { return rc.addingColor_; }
  static const engine::Color& SubstractingColor(const RoomController& rc) { return rc.substractingColor_; }
  static bool AddingKillCash(const RoomController& rc) { return rc.addingKillCash_; }
  static bool SavePending(const RoomController& rc) { return rc.savePending_; }
  static int CurrentWeapon(const RoomController& rc) { return rc.currentWeapon_; }
};
