// The profile's screens opened on the online services' requests: the games
// service's achievements and leaderboard, and the house ads' full-screen panel.
// The services sit below the screens and only hold the requests as hooks; the
// program that adds the services wires them here.
#pragma once

class OnlineServices;
namespace engine {
class Engine;
}

namespace ProfileScreens {

// Sets the services' show hooks to open the screens in the engine's current scene.
// closeAdsWhenDone: ad panels close themselves once watched (a headless run has
// nobody to press close). The hooks live as long as the services.
void Wire(engine::Engine& engine, OnlineServices& online, bool closeAdsWhenDone);

}  // namespace ProfileScreens
