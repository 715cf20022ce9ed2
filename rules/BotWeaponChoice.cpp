// The bot's purchase and weapon switch rules.
#include "rules/BotWeaponChoice.h"

namespace {

using Range = BotWeaponChoice::Range;

struct Wanted {
  int slot;
  FireType type;
};

// The kinds wanted for a range, best first.
std::vector<Wanted> WantedFor(Range range, bool facedGroup, BotWeaponChoice::Spending spending) {
  std::vector<Wanted> wanted;
  if (facedGroup) wanted.push_back({1, FireType::Rocket});
  switch (range) {
    case Range::Far:
      wanted.insert(wanted.end(), {{1, FireType::SniperRifle}, {1, FireType::MachineGun}, {2, FireType::MachineGun}});
      break;
    case Range::Near: wanted.insert(wanted.end(), {{1, FireType::Shotgun}, {2, FireType::MachineGun}}); break;
    case Range::Middle: wanted.insert(wanted.end(), {{1, FireType::MachineGun}, {2, FireType::MachineGun}}); break;
  }
  // Aimed, the free machine gun fires without spread and deals more damage a
  // second than any pistol: a saver keeps its cash for a gun, a spender takes
  // a pistol's heavier single shot when no gun fits the cash.
  if (spending == BotWeaponChoice::Spending::AsItComes) wanted.push_back({2, FireType::Pistol});
  return wanted;
}

// Body damage a weapon deals in a second of fire.
float TorsoPerSecond(const WeaponEntry& entry) {
  return entry.fireRate > 0.0f ? static_cast<float>(entry.torsoDamage) / entry.fireRate : 0.0f;
}

// The free primary machine gun every soldier starts with: a bought machine gun
// that does not outgun it is money thrown away.
float FreeGunPerSecond(const std::vector<WeaponEntry>& primaries) {
  for (const WeaponEntry& entry : primaries) {
    if (entry.cost <= 0 && entry.fireType == FireType::MachineGun) return TorsoPerSecond(entry);
  }
  return 0.0f;
}

// The dearest entry of a type that the cash pays for, free ones aside (they are
// held already) and machine guns that fire less than `floorPerSecond`, or -1.
int DearestOfType(const std::vector<WeaponEntry>& list, int cash, FireType type, int locked, float floorPerSecond) {
  int best = -1;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const WeaponEntry& entry = list[static_cast<size_t>(i)];
    if (i == locked || entry.fireType != type || entry.cost <= 0 || entry.cost > cash) continue;
    if (type == FireType::MachineGun && TorsoPerSecond(entry) <= floorPerSecond) continue;
    if (best < 0 || entry.cost > list[static_cast<size_t>(best)].cost) best = i;
  }
  return best;
}

// How well a kind of weapon suits a range: 2 made for it, 1 usable, 0 poor.
int Suits(FireType type, Range range) {
  switch (type) {
    case FireType::SniperRifle: return range == Range::Far ? 2 : range == Range::Middle ? 1 : 0;
    case FireType::Shotgun: return range == Range::Near ? 2 : 0;
    case FireType::MachineGun: return range == Range::Middle ? 2 : 1;
    case FireType::Pistol: return 1;
    case FireType::Rocket: return range == Range::Near ? 0 : 1;
    case FireType::Knife: return 0;
  }
  return 0;
}

bool Dry(const BotWeaponChoice::Held& held) { return held.clip <= 0 && held.reserve <= 0; }

}  // namespace

BotWeaponChoice::Spending BotWeaponChoice::SpendingOf(const std::string& nickname) {
  // A fixed spread of the name's characters (not std::hash, which may differ
  // between builds), so that a bot keeps its habit from run to run.
  unsigned sum = 0;
  for (const char c : nickname) sum = sum * 31u + static_cast<unsigned char>(c);
  return sum % 2u == 0u ? Spending::AsItComes : Spending::SavesForAGun;
}

Range BotWeaponChoice::RangeOf(float distanceMeters) {
  if (distanceMeters < kNearMeters) return Range::Near;
  if (distanceMeters > kFarMeters) return Range::Far;
  return Range::Middle;
}

std::optional<BotWeaponChoice::Purchase> BotWeaponChoice::ToBuy(const std::vector<WeaponEntry>& primaries,
                                                                const std::vector<WeaponEntry>& secondaries, int cash,
                                                                Range range, bool facedGroup, int lockedPrimary,
                                                                Spending spending) {
  const float freeGun = FreeGunPerSecond(primaries);
  for (const Wanted& wanted : WantedFor(range, facedGroup, spending)) {
    const bool primary = wanted.slot == 1;
    const int index =
        DearestOfType(primary ? primaries : secondaries, cash, wanted.type, primary ? lockedPrimary : -1, freeGun);
    if (index >= 0) return Purchase{wanted.slot, index};
  }
  return std::nullopt;
}

int BotWeaponChoice::SlotToHold(const Held& primary, const Held& secondary, bool enemyInSight, float enemyMeters) {
  if (Dry(primary)) return Dry(secondary) ? 1 : 2;
  // Out of a fight: the weapon it bought while it has rounds, so that it is
  // drawn (and an emptied clip reloaded) before the next fight; else the primary.
  if (!enemyInSight) return !Dry(secondary) && secondary.cost > primary.cost ? 2 : 1;
  const Range range = RangeOf(enemyMeters);
  const int primaryFit = Suits(primary.fireType, range);
  const int secondaryFit = Suits(secondary.fireType, range);
  // The weapon it bought (the dearer one) while it is of use at this range,
  // else the one that suits the range better.
  int slot = 1;
  if (!Dry(secondary) && secondaryFit > 0) {
    if (primaryFit == 0 || secondary.cost > primary.cost) slot = 2;
    if (secondary.cost == primary.cost && secondaryFit > primaryFit) slot = 2;
  }
  // A dry clip mid-fight: the other weapon, when it has rounds in its clip.
  const Held& chosen = slot == 1 ? primary : secondary;
  const Held& other = slot == 1 ? secondary : primary;
  if (chosen.clip <= 0 && other.clip > 0) slot = 3 - slot;
  return slot;
}
