// Command-line options of the game client.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

struct ClientOptions {
  bool headless = false;
  int64_t frames = 0;    // 0: no frame bound
  double seconds = 0.0;  // 0: no time bound
  int targetFrameRate = 60;

  // A headless player: joins (or creates) a room on a room server and plays.
  std::string server;  // "host:port"; empty: no network, the menu scene only
  std::string room = "Vantorq";
  std::string map = "City";
  std::string mode = "TDM";
  float roundSeconds = 300.0f;
  int killLimit = -1;
  int maxPlayers = 10;
  std::string name;  // nickname; empty: a guest name

  // The lobby's regions, "code=host:port" each; none: every region code at 127.0.0.1:5055.
  std::vector<std::string> regionAddresses;

  std::string screenshot;  // render the test scene, the lobby (--window) or the match (with a server) as PNG
  bool window = false;     // a window: the lobby, or with a server the match
  bool spectate = false;   // join as a spectator instead of choosing a team

  void AddTo(CLI::App& app) {
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Stop after this many seconds of real time")->check(CLI::NonNegativeNumber);
    app.add_option("--fps", targetFrameRate, "Target frame rate")->check(CLI::Range(1, 1000));
    app.add_option("--server", server, "Room server to play on, host:port");
    app.add_option("--room", room, "Room to join, created when it does not exist");
    app.add_option("--map", map, "Map of a created room")->check(CLI::IsMember({"City", "Halloween", "Island"}));
    app.add_option("--mode", mode, "Game mode of a created room")->check(CLI::IsMember({"FFA", "TDM"}));
    app.add_option("--round-seconds", roundSeconds, "Round length of a created room")->check(CLI::Range(5.0f, 3600.0f));
    app.add_option("--kill-limit", killLimit, "Free-for-all kill limit of a created room (-1: none)");
    app.add_option("--max-players", maxPlayers, "Player limit of a created room")->check(CLI::Range(1, 100));
    app.add_option("--name", name, "Nickname");
    app.add_option("--screenshot", screenshot,
                   "Write a frame as a PNG file: the test scene, or with --window or --server what the window shows "
                   "after --seconds");
    app.add_flag("--window", window, "Open the game window: the lobby, or with --server the match");
    app.add_option("--region-address", regionAddresses,
                   "A region of the lobby as code=host:port (repeatable; default: every region at 127.0.0.1:5055)");
    app.add_flag("--spectate", spectate, "With --server: watch from the welcome camera instead of playing");
  }
};
