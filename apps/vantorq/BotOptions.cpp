// The bot options and the bot on the headless player.
#include "BotOptions.h"

#include <CLI/CLI.hpp>

#include "bots/BotPlayer.h"
#include "engine/core/GameObject.h"

void AddBotOptions(CLI::App& app, ClientOptions& o) {
  app.add_flag("--bot", o.bot, "With --server: play as a bot (moves, looks and shoots by itself)");
  app.add_option("--difficulty", o.difficulty, "Skill of the --bot: easy, normal or hard")
      ->check(CLI::IsMember({"easy", "normal", "hard"}));
  app.add_flag("--bots-leave-when-full", o.botsLeaveWhenFull,
               "With --bot: a room this bot creates asks its bots to leave when people fill it");
}

void AddBot(engine::GameObject& player, const ClientOptions& options) {
  auto* bot = player.AddComponent<BotPlayer>();
  bot->difficulty = ParseBotDifficulty(options.difficulty).value_or(BotDifficulty::Normal);
  bot->leaveWhenFull = options.botsLeaveWhenFull;
}
