// How a weapon shoots. MachineGun is the only automatic type (it fires while the
// trigger is held); every other type fires once per press. Values are the
// catalogue's and never change.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class FireType : int32_t { MachineGun = 0, Pistol = 1, Shotgun = 2, SniperRifle = 3, Knife = 4, Rocket = 5 };

const char* ToString(FireType type);
// The type of a name as the weapon table writes it ("MachineGun", ...), or none.
std::optional<FireType> FireTypeFromName(std::string_view name);
