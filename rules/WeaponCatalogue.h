// WeaponCatalogue: the weapon table that every soldier template reads, so that
// every template carries the same three lists in the same order and a catalogue
// index (primary, then secondary, then special) names the same weapon on every
// soldier and every client.
//
// Shipped() loads content/weapons/weapons.json once per process (frame thread or
// not: the load is guarded); a broken table is logged and gives an empty catalogue.
// The sound names are checked only against a list handed in: the clips are made
// by the audio side, which logs a name it does not know when it builds them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/WeaponEntry.h"

class WeaponCatalogue {
 public:
  std::vector<WeaponEntry> primary;
  std::vector<WeaponEntry> secondary;
  std::vector<WeaponEntry> special;

  // Positions the rest of the game relies on.
  static constexpr int kSniperRifle = 2;        // the primary weapon of sniper-only rooms
  static constexpr int kRocketLauncher = 3;     // the primary weapon of rocket-only rooms and rocket blasts
  static constexpr int kLockedWeapon = 5;       // unlocked in the leader shop
  static constexpr int kArmsRacePrimaries = 7;  // primary entries 0..6 are the arms-race ladder

  static const WeaponCatalogue& Shipped();
  // Reads a table; none, with the reason in error, when it cannot be read, breaks
  // one of the positions above, or names a sound outside knownSounds (not
  // checked when knownSounds is empty).
  static std::optional<WeaponCatalogue> Load(const std::filesystem::path& file, std::string* error,
                                             const std::vector<std::string_view>& knownSounds = {});

  size_t size() const { return primary.size() + secondary.size() + special.size(); }
  // The entry at a catalogue index, or none outside the catalogue.
  const WeaponEntry* At(int index) const;
};
