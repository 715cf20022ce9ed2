// The rules of hits and kills.
#include "rules/DamageRules.h"

#include <cstdlib>

#include "rules/GameMode.h"

int DamageRules::HitDamage(const std::vector<WeaponDamage>& catalogue, int weaponIndex, int bodyPart) {
  if (weaponIndex < 0 || weaponIndex >= static_cast<int>(catalogue.size())) return std::abs(weaponIndex);
  const WeaponDamage& record = catalogue[static_cast<size_t>(weaponIndex)];
  const int zone = bodyPart == 0 ? record.headDamage : bodyPart == 1 ? record.torsoDamage : record.limbsDamage;
  return record.fireType == FireType::Shotgun ? zone / 5 : zone;
}

bool DamageRules::BlocksFriendlyFire(int victimTeam, int localTeam, bool victimIsOwn, const std::string& gameMode) {
  return victimTeam == localTeam && !victimIsOwn && GameMode::IsTeamMode(gameMode);
}

DamageRules::KillLine DamageRules::KillLineFor(const std::string& lastWeaponName, int lastBodyPart,
                                               const std::string& victimName, int victimTeam) {
  if (lastBodyPart == kFallBodyPart) return {"down", "fell", 0};
  std::string weaponText = "[" + lastWeaponName + "]";
  if (lastBodyPart == 0) weaponText += " -> Headshot";
  return {victimName, weaponText, victimTeam};
}

std::string DamageRules::WhyImplausible(bool senderHasLivingSoldier, bool rocketLaunchedWhileSenderLived,
                                        int weaponIndex, int catalogueSize, bool victimIsSender) {
  if (!senderHasLivingSoldier && !rocketLaunchedWhileSenderLived) return "the sender has no living soldier";
  if (weaponIndex >= 0 && weaponIndex < catalogueSize) return {};
  if (weaponIndex < 0 && victimIsSender) return {};
  return weaponIndex < 0 ? "raw damage on another player's soldier" : "weapon index outside the catalogue";
}
