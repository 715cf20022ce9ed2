// Reading and checking the weapon table.
#include "rules/WeaponCatalogue.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "rules/ContentPaths.h"

using nlohmann::json;

namespace {

bool KnownSound(const std::vector<std::string_view>& names, const std::string& name) {
  return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

// One row; throws json errors for missing or mistyped fields, runtime_error for bad names.
WeaponEntry ReadEntry(const json& row, const std::vector<std::string_view>& knownSounds) {
  WeaponEntry entry;
  entry.name = row.at("name").get<std::string>();
  entry.model = row.at("model").get<std::string>();
  entry.cost = row.value("cost", 0);
  const auto fire = FireTypeFromName(row.at("fireType").get<std::string>());
  const auto aim = AimTypeFromName(row.value("aimType", std::string("None")));
  if (!fire || !aim) throw std::runtime_error(entry.name + ": unknown fire or aim type");
  entry.fireType = *fire;
  entry.aimType = *aim;
  entry.aimFOV = row.value("aimFOV", 60.0f);
  if (row.contains("sight")) {
    const json& s = row.at("sight");
    entry.sight = engine::Vector3(s.at(0).get<float>(), s.at(1).get<float>(), s.at(2).get<float>());
  }
  entry.scopeTexture = row.value("scopeTexture", std::string());
  entry.timeToDeploy = row.at("timeToDeploy").get<float>();
  entry.reloadTime = row.at("reloadTime").get<float>();
  entry.fireRate = row.at("fireRate").get<float>();
  entry.range = row.at("range").get<float>();
  if (!(entry.range > 0.0f)) throw std::runtime_error(entry.name + ": a range must be positive");
  entry.bulletsPerClip = row.at("bulletsPerClip").get<int>();
  entry.reserveBullets = row.at("reserveBullets").get<int>();
  entry.headDamage = row.at("headDamage").get<int>();
  entry.torsoDamage = row.at("torsoDamage").get<int>();
  entry.limbsDamage = row.at("limbsDamage").get<int>();
  entry.fireSound = row.at("fireSound").get<std::string>();
  entry.reloadSound = row.at("reloadSound").get<std::string>();
  entry.takeInSound = row.at("takeInSound").get<std::string>();
  for (const std::string* sound : {&entry.fireSound, &entry.reloadSound, &entry.takeInSound}) {
    if (!KnownSound(knownSounds, *sound)) throw std::runtime_error(entry.name + ": unknown sound \"" + *sound + "\"");
  }
  entry.doubleShoot = row.value("doubleShoot", false);
  entry.secondFlash = row.value("secondFlash", false);
  return entry;
}

std::vector<WeaponEntry> ReadList(const json& table, const char* key,
                                  const std::vector<std::string_view>& knownSounds) {
  std::vector<WeaponEntry> list;
  for (const json& row : table.at(key)) list.push_back(ReadEntry(row, knownSounds));
  return list;
}

int CountOf(const std::vector<WeaponEntry>& list, FireType type, size_t firstN) {
  const auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(firstN, list.size()));
  return static_cast<int>(
      std::count_if(list.begin(), end, [type](const WeaponEntry& e) { return e.fireType == type; }));
}

// The positions the rooms, the rockets, the arms race and the shop rely on; empty when all hold.
std::string BrokenPosition(const WeaponCatalogue& c) {
  if (c.primary.size() < static_cast<size_t>(WeaponCatalogue::kArmsRacePrimaries)) {
    return "the primary list needs the 7 weapons of the arms-race ladder";
  }
  const WeaponEntry& sniper = c.primary[WeaponCatalogue::kSniperRifle];
  if (sniper.fireType != FireType::SniperRifle || sniper.aimType != AimType::CameraOnly ||
      sniper.scopeTexture.empty()) {
    return "primary entry 2 must be a scoped sniper rifle";
  }
  if (c.primary[WeaponCatalogue::kRocketLauncher].fireType != FireType::Rocket) {
    return "primary entry 3 must be the rocket launcher";
  }
  const size_t ladder = WeaponCatalogue::kArmsRacePrimaries;
  if (CountOf(c.primary, FireType::Shotgun, ladder) == 0 || CountOf(c.primary, FireType::MachineGun, ladder) == 0) {
    return "the arms-race ladder needs a shotgun and a machine gun";
  }
  if (CountOf(c.secondary, FireType::Pistol, c.secondary.size()) < 3) return "the secondary list needs three pistols";
  if (c.special.empty() || c.special.front().fireType != FireType::Knife) return "special entry 0 must be the knife";
  return {};
}

}  // namespace

std::optional<WeaponCatalogue> WeaponCatalogue::Load(const std::filesystem::path& file, std::string* error,
                                                     const std::vector<std::string_view>& knownSounds) {
  std::ifstream in(file);
  if (!in) {
    if (error != nullptr) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  WeaponCatalogue catalogue;
  try {
    const json table = json::parse(in);
    catalogue.primary = ReadList(table, "primary", knownSounds);
    catalogue.secondary = ReadList(table, "secondary", knownSounds);
    catalogue.special = ReadList(table, "special", knownSounds);
  } catch (const std::exception& e) {
    if (error != nullptr) *error = file.string() + ": " + e.what();
    return std::nullopt;
  }
  if (std::string broken = BrokenPosition(catalogue); !broken.empty()) {
    if (error != nullptr) *error = file.string() + ": " + broken;
    return std::nullopt;
  }
  return catalogue;
}

const WeaponCatalogue& WeaponCatalogue::Shipped() {
  static std::once_flag once;
  static WeaponCatalogue shipped;
  std::call_once(once, [] {
    std::string error;
    if (auto loaded = Load(ContentPath("weapons/weapons.json"), &error)) {
      shipped = std::move(*loaded);
    } else {
      engine::Log::Error("weapons: " + error);
    }
  });
  return shipped;
}

const WeaponEntry* WeaponCatalogue::At(int index) const {
  if (index < 0) return nullptr;
  for (const auto* list : {&primary, &secondary, &special}) {
    if (index < static_cast<int>(list->size())) return &(*list)[static_cast<size_t>(index)];
    index -= static_cast<int>(list->size());
  }
  return nullptr;
}
