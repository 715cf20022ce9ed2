// ServerConfig: the JSON config file reader. Every key is known: a misspelt one is
// an error, never silently ignored.
#include "net/server/ServerConfig.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "net/protocol/Protocol.h"
#include "net/protocol/TextCheck.h"
#include "net/server/RoomDirectory.h"

namespace net {
namespace {

using Json = nlohmann::json;
using Reader = std::function<void(const Json&)>;

template <class T>
Reader Into(T& out) {
  return [&out](const Json& j) { out = j.get<T>(); };
}

// Reads the object's keys with the readers; throws on a key without one.
void ReadObject(const Json& j, const std::string& where, const std::map<std::string, Reader>& readers) {
  if (!j.is_object()) throw std::runtime_error(where + " must be an object");
  for (const auto& [key, value] : j.items()) {
    auto reader = readers.find(key);
    if (reader == readers.end()) {
      std::string known;
      for (const auto& [name, r] : readers) known += (known.empty() ? "" : ", ") + name;
      throw std::runtime_error("unknown key \"" + where + key + "\" (known keys" +
                               (where.empty() ? "" : " of " + where.substr(0, where.size() - 1)) + ": " + known + ")");
    }
    try {
      reader->second(value);
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error("key \"" + where + key + "\": " + e.what());
    }
  }
}

Value ToValue(const Json& j) {
  if (j.is_boolean()) return Value(j.get<bool>());
  if (j.is_number_integer()) return Value(j.get<int32_t>());
  if (j.is_number_float()) return Value(j.get<float>());
  if (j.is_string()) return Value(j.get<std::string>());
  if (j.is_null()) return Value();
  throw std::runtime_error("a write-rule value must be a bool, number, string or null");
}

void ReadWriteRules(const Json& j, WriteRules& rules) {
  ReadObject(j, "writeRules.",
             {{"roomAtCreationOnly", Into(rules.roomAtCreationOnly)},
              {"roomByMaster", Into(rules.roomByMaster)},
              {"memberByOwnerOnly", Into(rules.memberByOwnerOnly)},
              {"memberByMaster", [&rules](const Json& byMaster) {
                 if (!byMaster.is_object()) throw std::runtime_error("writeRules.memberByMaster must be an object");
                 rules.memberByMaster.clear();
                 for (const auto& [key, values] : byMaster.items()) {
                   auto& allowed = rules.memberByMaster[key];
                   for (const Json& v : values) allowed.push_back(ToValue(v));
                 }
               }}});
}

void ReadLimits(const Json& j, ServerLimits& l) {
  ReadObject(j, "limits.",
             {{"maxPeers", Into(l.maxPeers)},
              {"maxRoomsPerClient", Into(l.maxRoomsPerClient)},
              {"maxPropertiesPerTable", Into(l.maxPropertiesPerTable)},
              {"maxCachedEvents", Into(l.maxCachedEvents)},
              {"maxMembersPerRoom", Into(l.maxMembersPerRoom)},
              {"maxMessageBytes", Into(l.maxMessageBytes)},
              {"callsPerSecond", Into(l.callsPerSecond)},
              {"callBurst", Into(l.callBurst)},
              {"statesPerSecond", Into(l.statesPerSecond)},
              {"stateBurst", Into(l.stateBurst)},
              {"maxViolations", Into(l.maxViolations)},
              {"violationWindowSeconds", Into(l.violationWindowSeconds)},
              {"lobbyRequestsPerSecond", Into(l.lobbyRequestsPerSecond)},
              {"lobbyRequestBurst", Into(l.lobbyRequestBurst)},
              {"helloTimeoutSeconds", Into(l.helloTimeoutSeconds)},
              {"spareSlots", Into(l.spareSlots)},
              {"maxTableBytes", Into(l.maxTableBytes)},
              {"maxListedBytes", Into(l.maxListedBytes)},
              {"maxSendQueueBytes", Into(l.maxSendQueueBytes)},
              {"maxCacheBytesPerMember", Into(l.maxCacheBytesPerMember)},
              {"maxCacheBytesPerRoom", Into(l.maxCacheBytesPerRoom)}});
}

}  // namespace

std::string CheckServerConfig(const ServerConfig& config) {
  if (config.port < 1 || config.port > 65535) {
    return "port " + std::to_string(config.port) + " is outside 1-65535";
  }
  if (config.address.empty()) return "the listen address is empty";
  if (config.regions.empty()) return "no region to serve: the region list is empty";
  for (const auto& region : config.regions) {
    if (region.empty()) return "a region code is empty";
  }
  const ServerLimits& l = config.limits;
  if (l.maxPeers < 1) return "limits.maxPeers must be at least 1";
  if (l.maxMembersPerRoom < 1 || l.maxMembersPerRoom > static_cast<int>(WireLimits::kMaxMembers)) {
    return "limits.maxMembersPerRoom must be 1-" + std::to_string(WireLimits::kMaxMembers) +
           " (the room list counts members in one byte)";
  }
  if (l.maxMessageBytes < 64 || l.maxMessageBytes > static_cast<int>(WireLimits::kMaxPacketBytes)) {
    return "limits.maxMessageBytes must be 64-" + std::to_string(WireLimits::kMaxPacketBytes) +
           " (no larger packet reaches the server)";
  }
  if (l.callsPerSecond <= 0 || l.callBurst < 1) return "limits.callsPerSecond and callBurst must be positive";
  if (l.statesPerSecond <= 0 || l.stateBurst < 1) return "limits.statesPerSecond and stateBurst must be positive";
  if (config.lobbyUpdateIntervalSeconds < 0) return "lobbyUpdateIntervalSeconds must not be negative";
  if (config.peerTimeoutMs < 100) return "peerTimeoutMs must be at least 100";
  if (config.seatHoldSeconds < 0) return "seatHoldSeconds must not be negative";
  if (config.networkTickMs < 0 || config.networkTickMs > 100) return "networkTickMs must be in 0-100";
  if (config.maxShards < 1 || config.maxShards > 64) return "maxShards must be in 1-64";
  if (config.shardPortBase < 0 || config.shardPortBase + config.maxShards - 2 > 65535) {
    return "shardPortBase must be 0 (free ports) or leave room for maxShards - 1 ports below 65536";
  }
  if (config.metricsPort < 0 || config.metricsPort > 65535) return "metricsPort must be 0 (none) or 1-65535";
  if (config.metricsPort > 0 && config.metricsAddress.empty()) return "metricsAddress is empty";
  if (!config.directory.empty()) {
    DirectoryAddress redis;
    std::string problem;
    if (!ParseDirectoryUrl(config.directory, redis, problem)) return problem;
    const std::string& host = config.publicAddress.empty() ? config.address : config.publicAddress;
    if (host == "0.0.0.0" || host == "::") {
      return "a directory needs publicAddress (where clients reach this node) when listening on all interfaces";
    }
    if (host.find('|') != std::string::npos || !IsCleanName(host, WireLimits::kMaxNameBytes)) {
      return "publicAddress must be a host name or address";
    }
    if (config.directoryTtlSeconds < 1 || config.directoryTtlSeconds > 600) {
      return "directoryTtlSeconds must be in 1-600";
    }
  }
  if (l.helloTimeoutSeconds < 0.5) return "limits.helloTimeoutSeconds must be at least 0.5";
  if (l.lobbyRequestsPerSecond <= 0 || l.lobbyRequestBurst < 1) {
    return "limits.lobbyRequestsPerSecond and lobbyRequestBurst must be positive";
  }
  if (l.spareSlots < 0) return "limits.spareSlots must not be negative";
  // One member's table and the room's must fit in one message beside the rest.
  if (l.maxTableBytes < 64 || l.maxTableBytes > 4096) return "limits.maxTableBytes must be in 64-4096";
  if (l.maxListedBytes < 16 || l.maxListedBytes > 2048) return "limits.maxListedBytes must be in 16-2048";
  if (l.maxSendQueueBytes < 16384) return "limits.maxSendQueueBytes must be at least 16384";
  if (l.maxCacheBytesPerMember < 1024 || l.maxCacheBytesPerRoom < l.maxCacheBytesPerMember) {
    return "limits.maxCacheBytesPerMember must be at least 1024 and at most maxCacheBytesPerRoom";
  }
  return {};
}

bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "config path " + path + " is a folder, not a file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot open config file " + path;
    return false;
  }
  ServerConfig read = config;
  try {
    const Json j = Json::parse(in);
    ReadObject(j, "",
               {{"address", Into(read.address)},
                {"port", Into(read.port)},
                {"regions", Into(read.regions)},
                {"masterOnlyCalls", Into(read.masterOnlyCalls)},
                {"lobbyUpdateIntervalSeconds", Into(read.lobbyUpdateIntervalSeconds)},
                {"peerTimeoutMs", Into(read.peerTimeoutMs)},
                {"seatHoldSeconds", Into(read.seatHoldSeconds)},
                {"networkTickMs", Into(read.networkTickMs)},
                {"maxShards", Into(read.maxShards)},
                {"shardPortBase", Into(read.shardPortBase)},
                {"directory", Into(read.directory)},
                {"publicAddress", Into(read.publicAddress)},
                {"directoryTtlSeconds", Into(read.directoryTtlSeconds)},
                {"directoryPasswordFile", Into(read.directoryPasswordFile)},
                {"metricsPort", Into(read.metricsPort)},
                {"metricsAddress", Into(read.metricsAddress)},
                {"writeRules", [&read](const Json& r) { ReadWriteRules(r, read.writeRules); }},
                {"limits", [&read](const Json& l) { ReadLimits(l, read.limits); }}});
  } catch (const std::exception& e) {
    error = "bad config file " + path + ": " + e.what();
    return false;
  }
  if (std::string problem = CheckServerConfig(read); !problem.empty()) {
    error = "bad config file " + path + ": " + problem;
    return false;
  }
  config = std::move(read);
  return true;
}

}  // namespace net
