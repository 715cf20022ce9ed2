// ServerConfig: the JSON config file reader.
#include "net/server/ServerConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace net {
namespace {

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  if (j.contains(key)) out = j.at(key).get<T>();
}

void ReadLimits(const nlohmann::json& j, ServerLimits& l) {
  Read(j, "maxPeers", l.maxPeers);
  Read(j, "maxRoomsPerClient", l.maxRoomsPerClient);
  Read(j, "maxPropertiesPerTable", l.maxPropertiesPerTable);
  Read(j, "maxCachedEvents", l.maxCachedEvents);
  Read(j, "maxMessageBytes", l.maxMessageBytes);
  Read(j, "callsPerSecond", l.callsPerSecond);
  Read(j, "callBurst", l.callBurst);
  Read(j, "statesPerSecond", l.statesPerSecond);
  Read(j, "stateBurst", l.stateBurst);
  Read(j, "maxViolations", l.maxViolations);
  Read(j, "violationWindowSeconds", l.violationWindowSeconds);
}

}  // namespace

bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open config file " + path;
    return false;
  }
  try {
    const nlohmann::json j = nlohmann::json::parse(in);
    Read(j, "address", config.address);
    Read(j, "port", config.port);
    Read(j, "regions", config.regions);
    Read(j, "masterOnlyCalls", config.masterOnlyCalls);
    Read(j, "lobbyUpdateIntervalSeconds", config.lobbyUpdateIntervalSeconds);
    Read(j, "peerTimeoutMs", config.peerTimeoutMs);
    if (j.contains("limits")) ReadLimits(j.at("limits"), config.limits);
  } catch (const nlohmann::json::exception& e) {
    error = "bad config file " + path + ": " + e.what();
    return false;
  }
  return true;
}

}  // namespace net
