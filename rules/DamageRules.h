// DamageRules: the small rules of hits and kills, free of the engine, so they
// are tested by tables: the damage of one hit, the friendly-fire filter, the
// killer's kill-feed line and the master client's plausibility check of a hit.
#pragma once

#include <string>
#include <vector>

#include "rules/FireType.h"

struct DamageRules {
  static constexpr int kFallBodyPart = -35;
  static constexpr int kFallDirection = -1;

  // What a hit by one catalogue weapon costs, zone by zone.
  struct WeaponDamage {
    FireType fireType = FireType::MachineGun;
    int headDamage = 0;
    int torsoDamage = 0;
    int limbsDamage = 0;
  };

  // The damage of one hit by catalogue index: the zone's value (head 0, torso 1,
  // anything else limbs), a fifth for shotgun pellets; an index outside the
  // catalogue is a raw amount, its absolute value.
  static int HitDamage(const std::vector<WeaponDamage>& catalogue, int weaponIndex, int bodyPart);

  // True when a hit must not be announced: a teammate outside free-for-all. The
  // reporter's own soldier (falls) always passes.
  static bool BlocksFriendlyFire(int victimTeam, int localTeam, bool victimIsOwn, const std::string& gameMode);

  struct KillLine {
    std::string victimName;
    std::string weaponText;
    int victimTeam = 0;
  };
  // What the killer's client posts: "[weapon]", " -> Headshot" for a head hit,
  // and "down" / "fell" in team 0 after a fall.
  static KillLine KillLineFor(const std::string& lastWeaponName, int lastBodyPart, const std::string& victimName,
                              int victimTeam);

  // Why the master drops a hit, or empty when it applies it: the sender must
  // have a living soldier, or the hit is the blast of a rocket he launched while
  // he lived (a rocket in flight belongs to the shot, not to the shooter's life);
  // and the weapon must be a catalogue index, or a raw (negative) amount that the
  // sender reports on his own soldier only.
  static std::string WhyImplausible(bool senderHasLivingSoldier, bool rocketLaunchedWhileSenderLived, int weaponIndex,
                                    int catalogueSize, bool victimIsSender);
};
