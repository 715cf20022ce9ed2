// The bot options and the bot on the headless player.
#include "BotOptions.h"

#include <CLI/CLI.hpp>

#include "MenuPlayer.h"
#include "bots/BotPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/RoomController.h"
#include "player/PlayerNetwork.h"
#include "profile/GameController.h"
#include "rules/BotWeaponChoice.h"
#include "rules/WeaponCatalogue.h"
#include "weapons/PlayerWeapons.h"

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
  if (!options.buy.empty()) return;  // the weapon named on the command line is bought instead
  // At each spawn the bot spends its match cash in the buy menu, as a player does,
  // on the primary weapon for the range of its last fight.
  auto* menus = player.AddComponent<MenuPlayer>();
  menus->picksTeam = false;
  engine::Handle<BotPlayer> self = bot;
  const BotWeaponChoice::Spending spending = BotWeaponChoice::SpendingOf(options.name);
  menus->chooseWeapon = [self, spending](const RoomController& rc) -> std::string {
    if (!self || !rc.ourPlayer || !rc.ourPlayer->playerWeapons) return "";
    const WeaponCatalogue& table = WeaponCatalogue::Shipped();
    const int locked = GameController::Instance().isWeaponUnlocked ? -1 : WeaponCatalogue::kLockedWeapon;
    const BotFightMemory& memory = self->memory;
    const auto purchase =
        BotWeaponChoice::ToBuy(table.primary, table.secondary, rc.GetCash(),
                               BotWeaponChoice::RangeOf(memory.lastFightMeters), memory.facedGroup, locked, spending);
    const PlayerWeapons& held = *rc.ourPlayer->playerWeapons;
    const bool keeps = !purchase || (purchase->slot == 1 && purchase->index == held.selectedPrimary) ||
                       (purchase->slot == 2 && purchase->index == held.selectedSecondary);
    const std::string name =
        keeps ? std::string()
              : (purchase->slot == 1 ? table.primary : table.secondary)[static_cast<size_t>(purchase->index)].name;
    engine::Log::Info("bot: " + std::to_string(rc.GetCash()) + " $ after a fight at " +
                      std::to_string(static_cast<int>(memory.lastFightMeters)) + " m" +
                      (memory.facedGroup ? " against a group" : "") + ": " +
                      (keeps ? std::string("keeps its weapons") : "buys " + name));
    return name;
  };
}
