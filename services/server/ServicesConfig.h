// The settings of vantorq-services, read from a JSON file (config/services.json);
// the command line overrides the address, the port and the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
  // Calls that carry no token (sign-in, time, ads) are limited per address.
  double requestsPerSecondPerAddress = 100.0;
  double requestBurstPerAddress = 400.0;
  int threads = 8;              // workers of the handlers; connections hold none while they wait
  bool synchronousFull = true;  // see SqliteStorage
  bool logRequests = true;
  HttpLimits http;  // connection caps, deadlines, head and body sizes

  std::filesystem::path DatabaseFile() const { return dataDir / "services.sqlite"; }
};

// Reads a config file over the defaults; false (with error) when the file does
// not read or a member has the wrong type.
bool LoadServicesConfig(const std::filesystem::path& file, ServicesConfig& config, std::string& error);

}  // namespace services
