// One playable map of the room-creation panel: its scene name (also the room
// property "MapName") and the preview picture shown beside the selector.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

struct AvailableMaps {
  std::string mapName;
  std::shared_ptr<engine::Sprite> mapPreview;
};
