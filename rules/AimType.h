// How a weapon aims: None cannot aim; CameraOnly narrows the view and shows the
// scope picture when the weapon has one; CameraAndIronsights narrows the view
// without a picture. A weapon with a sight point also brings it onto the view axis.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class AimType : int32_t { None = 0, CameraOnly = 1, CameraAndIronsights = 2 };

const char* ToString(AimType type);
// The type of a name as the weapon table writes it ("CameraOnly", ...), or none.
std::optional<AimType> AimTypeFromName(std::string_view name);
