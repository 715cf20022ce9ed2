// BotWeaponChoice: what a bot buys with its match cash and which of its weapons
// it holds, as pure rules on the weapon table.
//
// It buys for the range of its last fight: a sniper rifle far off (else a
// machine gun, which aimed holds its line at range), a shotgun near (else a
// machine pistol), a machine gun between (a primary, else a secondary one), and
// the rocket launcher when it faced a group; the dearest of that kind the cash
// pays for. A machine gun of less damage a second than the free one is never
// bought. When no gun fits the cash, a bot that spends as the cash comes takes
// the dearest pistol it pays for; a saver buys nothing and waits for a gun.
// In a fight it holds the weapon it bought (the dearer of its primary and
// secondary) while that one is of use at the range, else the one that suits the
// range better; when the held one's clip runs dry with the enemy in sight it
// switches to the other (no time to reload). Out of a fight it draws the one it
// bought again (drawing an empty weapon reloads it), else the primary; without
// that, a bought weapon emptied in one fight would never come out again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/FireType.h"
#include "rules/WeaponEntry.h"

struct BotWeaponChoice {
  enum class Range { Near, Middle, Far };
  static constexpr float kNearMeters = 12.0f;  // closer than this is a shotgun's fight
  static constexpr float kFarMeters = 35.0f;   // farther than this is a sniper's fight

  static Range RangeOf(float distanceMeters);

  struct Purchase {
    int slot = 1;   // 1 primary, 2 secondary
    int index = 0;  // in that slot's list
  };
  // How a bot spends: bots differ, as players do; some take a pistol when no
  // gun fits the cash, others save until one does.
  enum class Spending { AsItComes, SavesForAGun };
  // The habit of the bot playing under a nickname: names fall either way.
  static Spending SpendingOf(const std::string& nickname);

  // What to buy, or none to keep what the soldier holds. The primary entry at
  // lockedPrimary (a weapon still locked) is never chosen.
  static std::optional<Purchase> ToBuy(const std::vector<WeaponEntry>& primaries,
                                       const std::vector<WeaponEntry>& secondaries, int cash, Range range,
                                       bool facedGroup, int lockedPrimary = -1,
                                       Spending spending = Spending::AsItComes);

  struct Held {
    FireType fireType = FireType::MachineGun;
    int cost = 0;
    int clip = 0;
    int reserve = 0;
  };
  // The slot to hold (1 primary, 2 secondary).
  static int SlotToHold(const Held& primary, const Held& secondary, bool enemyInSight, float enemyMeters);
};
