// The bot options of the game client: --bot plays the headless player as a bot
// (bots/BotPlayer.h) at --difficulty easy|normal|hard, which buys its weapons in
// the buy menu at each spawn (rules/BotWeaponChoice.h); --bots-leave-when-full
// makes a room the bot creates ask its bots to leave when people fill it.
#pragma once

#include "ClientOptions.h"

namespace CLI {
class App;
}
namespace engine {
class GameObject;
}

void AddBotOptions(CLI::App& app, ClientOptions& options);
// Adds the bot to the headless player's object.
void AddBot(engine::GameObject& player, const ClientOptions& options);
