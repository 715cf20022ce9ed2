// Object templates of a match: the match controller, the buy spot and one
// soldier per politician.
#pragma once

namespace engine {
class Engine;
}

inline constexpr const char* kMatchControllerTemplate = "RoomController";
inline constexpr const char* kBuySpotTemplate = "BuySpot";
inline constexpr const char* kLeaderPointPopupTemplate = "LeaderPointPopup";
inline constexpr const char* kBadLuckPopupTemplate = "BadLuckPopup";

void RegisterMatchTemplates(engine::Engine& engine);
