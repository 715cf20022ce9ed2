// Command-line options of the game client and their parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/GameMode.h"

struct ClientOptions {
  bool headless = false;
  int64_t frames = 0;    // 0: no frame bound
  double seconds = 0.0;  // 0: no time bound
  int targetFrameRate = 60;

  // A headless player: joins (or creates) a room on a room server and plays.
  std::string server;  // "host:port", checked by the parser; empty: no network, the menu scene only
  std::string room = "Vantorq";
  std::string map = "City";
  std::string mode{GameMode::kTeamDeathmatch};
  float roundSeconds = 300.0f;
  int killLimit = -1;
  int maxPlayers = 10;
  std::string name;    // nickname; empty: a guest name
  std::string region;  // region code asked of --server; empty: the server's own (its first served region)

  // The lobby's regions, "code=host:port" each; none: every region code at 127.0.0.1:5055.
  std::vector<std::string> regionAddresses;

  std::string screenshot;  // write the window's last frame here as PNG (the lobby, or with a server the match)
  bool window = false;     // a window: the lobby, or with a server the match
  bool gles = false;       // the window asks for OpenGL ES 3.0 first, as on phones
  // --screen WxH: the device screen the window stands for (0 x 0: the window's default).
  int screenWidth = 0;
  int screenHeight = 0;
  // --safe-area L,T,R,B: pixels of that screen a notch or rounded corners cover.
  std::vector<int> safeArea;
  int quality = -1;       // graphics quality 0 low .. 2 high, stored as the player's choice; -1: as stored
  bool spectate = false;  // join as a spectator instead of choosing a team
  std::string moves;      // with a server: the route each spawned soldier walks (MovementOrders.h)

  std::string services;               // vantorq-services "host:port"; empty: offline profile
  std::string servicesCa;             // certificate to trust for it (its generated one); empty: the system's
  bool shoot = false;                 // aim at and shoot the nearest enemy soldier in sight
  bool reportSight = false;           // print where the nearest enemy in sight is on the screen
  bool rpgOnly = false;               // --rpg-only: the same as --room-kind rpg-only
  std::string roomKind = "standard";  // of a created room: standard, rpg-only, sniper-only, pistol-only, arms-race
  std::string buy;                    // with a server: the weapon bought in the buy menu after each spawn
  std::string show;                   // with a server: "scoreboard" or "buy", opened 1.5 s before --seconds ends
  bool bot = false;                   // play as a bot (BotOptions.h)
  std::string difficulty = "normal";  // of the bot: easy, normal or hard
  bool badLink = false;               // the link to the server drops and delays packets (LinkFilterTransport.h)
  bool botsLeaveWhenFull = false;     // a room the bot creates asks bots to leave when people fill it
};

// Fills options from the command line. Returns the exit code when the program is to
// end now: 0 after --help, non-zero (with a message on stderr) for bad input.
std::optional<int> ParseClientOptions(int argc, char** argv, ClientOptions& options);

// The room server command a player is pointed to when no server answers, as the
// README gives it (from the root of a clone, after scripts/build-release).
inline constexpr const char* kServerCommandHint =
    "build/release/apps/vantorq-server/vantorq-server --config config/server.json";
