// The settings of vantorq-services, read from a JSON file (config/services.json);
// the command line overrides the address, the port and the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "services/server/HttpLimits.h"

namespace services {

struct ServicesConfig {
  std::string address = "127.0.0.1";
  int port = 8443;                                  // 0: any free port (the log line names it)
  std::filesystem::path dataDir = "data/services";  // the database and a generated certificate
  // A certificate and key of the operator; both empty: a self-signed pair is
  // generated in dataDir at the first start and reused after.
  std::filesystem::path certificateFile;
  std::filesystem::path privateKeyFile;
  std::filesystem::path adsDir = "content/ads";
  // Ad unit identifier -> kind ("interstitial" or "rewarded").
  std::map<std::string, std::string> adUnits = {{"house-interstitial", "interstitial"}, {"house-rewarded", "rewarded"}};
  int64_t tokenLifetimeSeconds = 30 * 24 * 3600;
  double requestsPerSecondPerToken = 20.0;
  double requestBurstPerToken = 40.0;
  // The limits of a player hold whatever number of tokens he spreads them over.
  double requestsPerSecondPerPlayer = 30.0;
  double requestBurstPerPlayer = 60.0;
  // Calls that carry no token (time, ads, a new device's sign-in) are limited per address.
  double requestsPerSecondPerAddress = 100.0;
  double requestBurstPerAddress = 400.0;
  // Calls with a valid token, per address, apart: a flood of token-less calls
  // from an address never takes the allowance of the players behind it.
  double requestsPerSecondPerAddressSignedIn = 200.0;
  double requestBurstPerAddressSignedIn = 800.0;
  // Bearer checks that fail (no such token, malformed) per address; once spent,
  // every call with a token from that address waits for the refill.
  double failedBearerChecksPerSecondPerAddress = 1.0;
  double failedBearerBurstPerAddress = 20.0;
  int maxTokensPerDevice = 5;  // a sign-in beyond revokes the oldest
  // Sign-ins of a device that has signed in before, per device key: such a
  // sign-in is never held to the limits of its address.
  double signInsPerSecondPerDevice = 0.2;
  double signInBurstPerDevice = 10.0;
  // New players (device keys never seen) per address and hour.
  double newPlayersPerHourPerAddress = 20.0;
  // The leaderboards and achievements the game defines: a score to another
  // board, or a change of another achievement, is refused. Absent from the
  // file: any valid name is taken (a deployment for tests); config/services.json
  // lists the game's.
  std::optional<std::set<std::string>> leaderboards;
  std::optional<std::set<std::string>> achievements;
  // Saved games per player: names, bytes of one saved game (at most the
  // protocol's limits::kMaxSavedGameBytes), losing versions archived per name.
  // Leader points come from the room server: it reports each finished round with
  // its own credential (the key in roomServerKeyFile, only its SHA-256 is held),
  // the board creditedLeaderboard is credited from those reports, and a client's
  // score there above its credited total plus dailyBonusAllowance is refused.
  // Empty board: scores are not bounded (a deployment for tests). No key file:
  // no report is taken.
  std::string creditedLeaderboard;
  std::filesystem::path roomServerKeyFile;
  std::string roomServerKeyHash;  // from the file at load, never the key itself
  // Leader points a client may hold beyond its reported rounds: the daily chest's
  // are drawn on the device, where no server sees them.
  int64_t dailyBonusAllowance = 0;
  int maxKillsPerReportedRound = 200;  // a report above is refused whole
  int maxSavedGamesPerPlayer = 20;
  int maxSavedGameBytes = 32 * 1024;
  int maxArchivedVersionsPerGame = 10;
  int threads = 8;              // workers of the handlers; connections hold none while they wait
  bool synchronousFull = true;  // see SqliteStorage
  // Where the data lives: empty (or "sqlite") for the SQLite file in dataDir, the
  // default; a postgresql:// URL for a PostgreSQL database that several service
  // processes may share (its password best in a PGPASSFILE, not in the URL).
  std::string storage;
  bool logRequests = true;
  // The metrics scrape (GET /metrics, plain HTTP): -1 off, 0 any free port (the
  // log line names it). Loopback unless an operator's network needs another.
  int metricsPort = -1;
  std::string metricsAddress = "127.0.0.1";
  HttpLimits http;  // connection caps, deadlines, head and body sizes

  std::filesystem::path DatabaseFile() const { return dataDir / "services.sqlite"; }
};

// Reads a config file over the defaults; false (with error) when the file does
// not read or a member has the wrong type.
bool LoadServicesConfig(const std::filesystem::path& file, ServicesConfig& config, std::string& error);

}  // namespace services
