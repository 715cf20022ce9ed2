// MapPreview: the room-creation panel's picture of a map, drawn from the map file
// seen from above: every block's footprint in its own colour, lit by its height,
// water in blue and the two teams' spawn points as red and blue dots.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/ui/Sprite.h"

// None (and a warning) when the file is missing or malformed.
std::shared_ptr<engine::Sprite> BuildMapPreview(const std::filesystem::path& mapFile, int sizePixels = 192);
