// Reading config/services.json.
#include "services/server/ServicesConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/protocol/InputLimits.h"
#include "services/server/Secrets.h"

namespace services {

namespace {
template <class T>
void ReadMember(const nlohmann::json& json, const char* key, T& target) {
  if (json.contains(key)) target = json.at(key).get<T>();
}
void ReadNames(const nlohmann::json& json, const char* key, std::optional<std::set<std::string>>& target) {
  if (json.contains(key)) target = json.at(key).get<std::set<std::string>>();
}
void ReadPath(const nlohmann::json& json, const char* key, std::filesystem::path& target) {
  if (json.contains(key)) target = json.at(key).get<std::string>();
}
bool RatesAreSane(const ServicesConfig& c) {
  const std::pair<double, double> rates[] = {{c.requestsPerSecondPerToken, c.requestBurstPerToken},
                                             {c.requestsPerSecondPerPlayer, c.requestBurstPerPlayer},
                                             {c.requestsPerSecondPerAddress, c.requestBurstPerAddress},
                                             {c.requestsPerSecondPerAddressSignedIn, c.requestBurstPerAddressSignedIn},
                                             {c.failedBearerChecksPerSecondPerAddress, c.failedBearerBurstPerAddress},
                                             {c.signInsPerSecondPerDevice, c.signInBurstPerDevice},
                                             {c.newPlayersPerHourPerAddress / 3600.0, c.newPlayersPerHourPerAddress}};
  for (const auto& [perSecond, burst] : rates) {
    if (!(perSecond > 0) || !(burst >= 1)) return false;
  }
  return c.maxTokensPerDevice >= 1 && c.maxSavedGamesPerPlayer >= 1 && c.maxSavedGameBytes >= 0 &&
         static_cast<size_t>(c.maxSavedGameBytes) <= limits::kMaxSavedGameBytes && c.maxArchivedVersionsPerGame >= 0;
}

bool HttpLimitsAreSane(const HttpLimits& limits) {
  return limits.maxConnections >= 1 && limits.maxConnectionsPerAddress >= 1 && limits.handshakeTimeoutMs >= 1 &&
         limits.headTimeoutMs >= 1 && limits.keepAliveIdleMs >= 1 && limits.bodyTimeoutMs >= 1 &&
         limits.writeTimeoutMs >= 1 && limits.maxRequestLineBytes >= 64 &&
         limits.maxHeaderBytes >= limits.maxRequestLineBytes && limits.maxHeaderCount >= 8;
}
}  // namespace

bool LoadServicesConfig(const std::filesystem::path& file, ServicesConfig& config, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    error = file.string() + " is not a JSON object";
    return false;
  }
  try {
    ReadMember(json, "address", config.address);
    ReadMember(json, "port", config.port);
    ReadPath(json, "dataDir", config.dataDir);
    ReadPath(json, "certificateFile", config.certificateFile);
    ReadPath(json, "privateKeyFile", config.privateKeyFile);
    ReadPath(json, "adsDir", config.adsDir);
    ReadMember(json, "adUnits", config.adUnits);
    ReadMember(json, "tokenLifetimeSeconds", config.tokenLifetimeSeconds);
    ReadMember(json, "requestsPerSecondPerToken", config.requestsPerSecondPerToken);
    ReadMember(json, "requestBurstPerToken", config.requestBurstPerToken);
    ReadMember(json, "requestsPerSecondPerAddress", config.requestsPerSecondPerAddress);
    ReadMember(json, "requestBurstPerAddress", config.requestBurstPerAddress);
    ReadMember(json, "requestsPerSecondPerPlayer", config.requestsPerSecondPerPlayer);
    ReadMember(json, "requestBurstPerPlayer", config.requestBurstPerPlayer);
    ReadMember(json, "requestsPerSecondPerAddressSignedIn", config.requestsPerSecondPerAddressSignedIn);
    ReadMember(json, "requestBurstPerAddressSignedIn", config.requestBurstPerAddressSignedIn);
    ReadMember(json, "failedBearerChecksPerSecondPerAddress", config.failedBearerChecksPerSecondPerAddress);
    ReadMember(json, "failedBearerBurstPerAddress", config.failedBearerBurstPerAddress);
    ReadMember(json, "maxTokensPerDevice", config.maxTokensPerDevice);
    ReadMember(json, "signInsPerSecondPerDevice", config.signInsPerSecondPerDevice);
    ReadMember(json, "signInBurstPerDevice", config.signInBurstPerDevice);
    ReadMember(json, "newPlayersPerHourPerAddress", config.newPlayersPerHourPerAddress);
    ReadNames(json, "leaderboards", config.leaderboards);
    ReadNames(json, "achievements", config.achievements);
    ReadMember(json, "creditedLeaderboard", config.creditedLeaderboard);
    ReadPath(json, "roomServerKeyFile", config.roomServerKeyFile);
    ReadMember(json, "dailyBonusAllowance", config.dailyBonusAllowance);
    ReadMember(json, "maxKillsPerReportedRound", config.maxKillsPerReportedRound);
    ReadMember(json, "maxSavedGamesPerPlayer", config.maxSavedGamesPerPlayer);
    ReadMember(json, "maxSavedGameBytes", config.maxSavedGameBytes);
    ReadMember(json, "maxArchivedVersionsPerGame", config.maxArchivedVersionsPerGame);
    ReadMember(json, "threads", config.threads);
    ReadMember(json, "synchronousFull", config.synchronousFull);
    ReadMember(json, "storage", config.storage);
    ReadMember(json, "logRequests", config.logRequests);
    ReadMember(json, "metricsPort", config.metricsPort);
    ReadMember(json, "metricsAddress", config.metricsAddress);
    ReadMember(json, "maxConnections", config.http.maxConnections);
    ReadMember(json, "maxConnectionsPerAddress", config.http.maxConnectionsPerAddress);
    ReadMember(json, "handshakeTimeoutMs", config.http.handshakeTimeoutMs);
    ReadMember(json, "headTimeoutMs", config.http.headTimeoutMs);
    ReadMember(json, "keepAliveIdleMs", config.http.keepAliveIdleMs);
    ReadMember(json, "bodyTimeoutMs", config.http.bodyTimeoutMs);
    ReadMember(json, "writeTimeoutMs", config.http.writeTimeoutMs);
    ReadMember(json, "maxRequestLineBytes", config.http.maxRequestLineBytes);
    ReadMember(json, "maxHeaderBytes", config.http.maxHeaderBytes);
    ReadMember(json, "maxHeaderCount", config.http.maxHeaderCount);
  } catch (const nlohmann::json::exception& e) {
    error = file.string() + ": " + e.what();
    return false;
  }
  if (config.port < 0 || config.port > 65535 || config.metricsPort < -1 || config.metricsPort > 65535 ||
      config.threads < 1 || config.tokenLifetimeSeconds < 1 || !RatesAreSane(config) ||
      !HttpLimitsAreSane(config.http)) {
    error = file.string() + ": a value is out of range";
    return false;
  }
  if (config.dailyBonusAllowance < 0 || config.maxKillsPerReportedRound < 1) {
    error = file.string() + ": a value is out of range";
    return false;
  }
  if (!config.roomServerKeyFile.empty() &&
      !LoadRoomServerKey(config.roomServerKeyFile, config.roomServerKeyHash, error))
    return false;
  if (config.certificateFile.empty() != config.privateKeyFile.empty()) {
    error = file.string() + ": give both certificateFile and privateKeyFile, or neither";
    return false;
  }
  return true;
}

}  // namespace services
