// Command-line parsing of the game client: every bad input ends in a message and
// a non-zero exit code, never in an abort.
#include "ClientOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <map>

#include "BotOptions.h"
#include "MovementOrders.h"
#include "rules/GameMode.h"
#include "rules/TextFolding.h"
#include "rules/WeaponCatalogue.h"

namespace {

constexpr int kUsageError = 2;

// "" when text is host:port with a port in 1..65535, else why it is not.
std::string ServerAddressProblem(const std::string& text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return "it has no port (host:port, for example 127.0.0.1:5055)";
  const std::string host = text.substr(0, colon);
  const std::string port = text.substr(colon + 1);
  if (host.empty() || host.find_first_of(" \t:") != std::string::npos) return "the host part is empty or malformed";
  int value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value < 1 || value > 65535) {
    return "the port must be a number from 1 to 65535";
  }
  return "";
}

// "" when text is code=host:port, else why it is not.
std::string RegionAddressProblem(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return "give a region code and its server, code=host:port";
  return ServerAddressProblem(text.substr(equals + 1));
}

// "" when text is a number of 0 or more.
std::string NonNegativeProblem(const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0.0) {
    return "give a number of 0 or more, not \"" + text + "\"";
  }
  return "";
}

// "" for a nickname without direction overrides, zero-width or control characters.
std::string NicknameProblem(const std::string& text) {
  if (TextFolding::HasHiddenCharacters(text)) return "a nickname holds no invisible or control characters";
  return "";
}

// "" when text is -1 (no limit) or a limit from 1 to 1000: a limit of 0 would end
// every round at its start.
std::string KillLimitProblem(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      (value != -1 && (value < 1 || value > 1000))) {
    return "give -1 for no limit or a number of kills from 1 to 1000, not \"" + text + "\"";
  }
  return "";
}

// "" for a weapon of the shipped weapon table, else what is wrong.
std::string WeaponNameProblem(const std::string& name) {
  const WeaponCatalogue& table = WeaponCatalogue::Shipped();
  for (const std::vector<WeaponEntry>* list : {&table.primary, &table.secondary, &table.special}) {
    for (const WeaponEntry& entry : *list) {
      if (entry.name == name) return "";
    }
  }
  return "'" + name + "' is no weapon of content/weapons/weapons.json";
}

// Reads "WxH" (each 1..16384) into width and height; "" when it is one, else why not.
std::string ReadScreenSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  const auto number = [](std::string_view part, int& out) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
    return !part.empty() && error == std::errc{} && end == part.data() + part.size() && out >= 1 && out <= 16384;
  };
  if (x == std::string::npos || !number(std::string_view(text).substr(0, x), width) ||
      !number(std::string_view(text).substr(x + 1), height)) {
    return "give the screen as WIDTHxHEIGHT in pixels, e.g. 2340x1080, not \"" + text + "\"";
  }
  return "";
}

void AddOptions(CLI::App& app, ClientOptions& o) {
  app.add_flag("--headless", o.headless, "Run without a window");
  const CLI::Validator nonNegative(NonNegativeProblem, "NUMBER>=0", "non-negative number");
  app.add_option("--frames", o.frames, "Stop after this many frames")->check(nonNegative);
  app.add_option("--seconds", o.seconds, "Stop after this many seconds of real time")->check(nonNegative);
  app.add_option("--fps", o.targetFrameRate, "Target frame rate")->check(CLI::Range(1, 1000));
  app.add_option("--server", o.server, "Room server to play on, host:port")
      ->check(CLI::Validator(ServerAddressProblem, "HOST:PORT", "server address"));
  app.add_option("--room", o.room, "Room to join, created when it does not exist");
  app.add_option("--region", o.region,
                 "With --server: the region to play in (default: the server's first served region)");
  app.add_option("--map", o.map, "Map of a created room")->check(CLI::IsMember({"City", "Halloween", "Island"}));
  app.add_option("--mode", o.mode, "Game mode of a created room")
      ->check(CLI::IsMember(std::vector<std::string>(GameMode::kAll.begin(), GameMode::kAll.end())));
  app.add_option("--round-seconds", o.roundSeconds, "Round length of a created room")->check(CLI::Range(5.0f, 3600.0f));
  app.add_option("--kill-limit", o.killLimit, "Free-for-all kill limit of a created room (-1: none)")
      ->check(CLI::Validator(KillLimitProblem, "-1|1..1000", "kill limit"));
  app.add_option("--max-players", o.maxPlayers, "Player limit of a created room")->check(CLI::Range(1, 100));
  app.add_option("--name", o.name, "Nickname")->check(CLI::Validator(NicknameProblem, "NAME", "nickname"));
  app.add_option("--screenshot", o.screenshot,
                 "Write the window's frame after --seconds as a PNG file: the lobby with --window, or the match with "
                 "--server");
  app.add_flag("--window", o.window, "Open the game window: the lobby, or with --server the match");
  app.add_option("--quality", o.quality, "Graphics quality, stored as if chosen in the options")
      ->transform(CLI::CheckedTransformer(std::map<std::string, int>{{"low", 0}, {"medium", 1}, {"high", 2}}));
  app.add_flag("--gles", o.gles, "Draw the window on OpenGL ES 3.0, as phones do (desktop OpenGL when ES is missing)");
  app.add_option_function<std::string>(
         "--screen",
         [&o](const std::string& text) {
           if (const std::string problem = ReadScreenSize(text, o.screenWidth, o.screenHeight); !problem.empty()) {
             throw CLI::ValidationError("--screen", problem);
           }
         },
         "With --window: play on a device screen of WIDTHxHEIGHT pixels (e.g. 2340x1080): the window opens at "
         "the size the game gives that screen")
      ->type_name("WxH");
  app.add_option("--safe-area", o.safeArea,
                 "With --window: pixels of the screen's left, top, right and bottom edges a notch or rounded "
                 "corners cover (e.g. 90,0,40,30); the HUD and the touch controls keep clear of them")
      ->delimiter(',')
      ->expected(4)
      ->check(CLI::Range(0, 1000));
  app.add_option("--region-address", o.regionAddresses,
                 "A region of the lobby as code=host:port (repeatable; default: every region at 127.0.0.1:5055)")
      ->check(CLI::Validator(RegionAddressProblem, "CODE=HOST:PORT", "region address"));
  app.add_flag("--spectate", o.spectate, "With --server: watch from the welcome camera instead of playing");
  app.add_option("--moves", o.moves,
                 "With --server: the route each spawned soldier walks, e.g. \"climb-up:Ladder1 climb-down:Ladder1 "
                 "walk:-56,-62\" (orders walk:X,Z, jump, climb-up:LADDER, climb-down:LADDER)")
      ->check(CLI::Validator(
          [](const std::string& text) {
            std::string error;
            return ParseMovementOrders(text, error) ? std::string() : error;
          },
          "ROUTE", "movement route"));
  app.add_option("--services", o.services, "vantorq-services to sign in to, host:port")
      ->check(CLI::Validator(ServerAddressProblem, "HOST:PORT", "services address"));
  app.add_option("--services-ca", o.servicesCa, "Certificate to trust for --services (its services-cert.pem)")
      ->check(CLI::ExistingFile);
  app.add_option("--room-kind", o.roomKind,
                 "With --server: the kind of a created room: standard (bought weapons), rpg-only (rocket launchers "
                 "only), sniper-only, pistol-only or arms-race (every kill pair steps the killer's weapon; the "
                 "first melee kill at the end wins)")
      ->check(CLI::IsMember({"standard", "rpg-only", "sniper-only", "pistol-only", "arms-race"}));
  app.add_flag("--rpg-only", o.rpgOnly, "With --server: the same as --room-kind rpg-only");
  app.add_flag("--shoot", o.shoot, "With --server: aim at and shoot the nearest enemy soldier in sight");
  app.add_flag("--report-sight", o.reportSight,
               "With --server or in the lobby's rooms with --window: print, ten times a second, the soldier's "
               "position and clip and the window pixel of the nearest enemy in sight (what a scripted session "
               "at the mouse and keyboard looks at)");
  app.add_option("--buy", o.buy,
                 "With --server: choose the team with the scoreboard's buttons and, after each spawn, buy this "
                 "weapon (its name in content/weapons, e.g. AKM) with the buy menu's buttons")
      ->check(CLI::Validator(WeaponNameProblem, "WEAPON", "weapon name"));
  app.add_option("--show", o.show,
                 "With --server: choose the team with the scoreboard's buttons and open this menu 1.5 s before "
                 "--seconds ends (for --screenshot)")
      ->check(CLI::IsMember({"scoreboard", "buy"}));
  AddBotOptions(app, o);
  app.add_flag("--bad-link", o.badLink,
               "With --server: play over a bad link: 30% of every datagram lost, 150+-50 ms delay each way");
}

// What the options ask for that only a match can give; "" when nothing.
std::string NeedsServerProblem(const ClientOptions& o) {
  if (!o.server.empty()) return "";
  if (!o.screenshot.empty() && !o.window) {
    return "--screenshot captures the window: give --window (the lobby) or --server HOST:PORT (a match)";
  }
  if (o.spectate) return "--spectate watches a match: give --server HOST:PORT";
  if (!o.moves.empty()) return "--moves walks a soldier in a match: give --server HOST:PORT";
  if (o.shoot) return "--shoot plays a match: give --server HOST:PORT";
  if (o.reportSight && !o.window) {
    return "--report-sight reads a match: give --server HOST:PORT or --window (the lobby's rooms)";
  }
  if (o.rpgOnly) return "--rpg-only creates a room: give --server HOST:PORT";
  if (o.roomKind != "standard") return "--room-kind creates a room: give --server HOST:PORT";
  if (o.bot) return "--bot plays a match: give --server HOST:PORT";
  if (!o.buy.empty() || !o.show.empty()) return "--buy and --show use the match's menus: give --server HOST:PORT";
  return "";
}

}  // namespace

std::optional<int> ParseClientOptions(int argc, char** argv, ClientOptions& options) {
  CLI::App app{"Vantorq game client"};
  AddOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (options.rpgOnly && options.roomKind == "standard") options.roomKind = "rpg-only";
  if (options.rpgOnly && options.roomKind != "rpg-only") {
    std::fprintf(stderr, "vantorq: --rpg-only and --room-kind %s ask for two kinds of room\n",
                 options.roomKind.c_str());
    return kUsageError;
  }
  std::string problem = NeedsServerProblem(options);
  // A room lives on a room server: without one, --room would wait in the lobby forever.
  if (problem.empty() && options.server.empty() && app.count("--room") > 0) {
    problem = "--room joins or creates a room on a room server: give --server HOST:PORT";
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "vantorq: %s (start a room server with: %s)\n", problem.c_str(), kServerCommandHint);
    return kUsageError;
  }
  if (!options.headless && !options.window && options.screenshot.empty()) {
    std::fprintf(stderr, "vantorq: choose --headless or --window (with --server: a match; without: the lobby)\n");
    return kUsageError;
  }
  return std::nullopt;
}
