// Names of the fire and aim types, as the weapon table writes them.
#include <array>
#include <utility>

#include "rules/AimType.h"
#include "rules/FireType.h"

namespace {
constexpr std::array<std::pair<FireType, const char*>, 6> kFireTypes{{{FireType::MachineGun, "MachineGun"},
                                                                      {FireType::Pistol, "Pistol"},
                                                                      {FireType::Shotgun, "Shotgun"},
                                                                      {FireType::SniperRifle, "SniperRifle"},
                                                                      {FireType::Knife, "Knife"},
                                                                      {FireType::Rocket, "Rocket"}}};
constexpr std::array<std::pair<AimType, const char*>, 3> kAimTypes{
    {{AimType::None, "None"},
     {AimType::CameraOnly, "CameraOnly"},
     {AimType::CameraAndIronsights, "CameraAndIronsights"}}};

template <class Table, class T>
const char* NameIn(const Table& table, T value) {
  for (const auto& [type, name] : table) {
    if (type == value) return name;
  }
  return "Unknown";
}

template <class T, class Table>
std::optional<T> TypeIn(const Table& table, std::string_view wanted) {
  for (const auto& [type, name] : table) {
    if (wanted == name) return type;
  }
  return std::nullopt;
}
}  // namespace

const char* ToString(FireType type) { return NameIn(kFireTypes, type); }
std::optional<FireType> FireTypeFromName(std::string_view name) { return TypeIn<FireType>(kFireTypes, name); }
const char* ToString(AimType type) { return NameIn(kAimTypes, type); }
std::optional<AimType> AimTypeFromName(std::string_view name) { return TypeIn<AimType>(kAimTypes, name); }
