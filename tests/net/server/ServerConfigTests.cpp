// Tests of the room server's config file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/server/ServerConfig.h"
#include "tests/support/TestSupport.h"

namespace net {
namespace {

std::string WriteFile(const testing_support::TempFolder& folder, const std::string& name, const std::string& text) {
  const auto path = folder.path() / name;
  std::ofstream(path) << text;
  return path.string();
}

TEST(ServerConfig, TheFileOverridesOnlyTheKeysItHas) {
  testing_support::TempFolder folder("vantorq-server-config");
  const std::string path =
      WriteFile(folder, "vantorq-server-config-test.json",
                R"({"port": 6000, "regions": ["eu"], "limits": {"maxViolations": 3, "callsPerSecond": 10}})");
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(LoadServerConfig(path, config, error)) << error;
  EXPECT_EQ(config.port, 6000);
  EXPECT_EQ(config.regions, std::vector<std::string>{"eu"});
  EXPECT_EQ(config.limits.maxViolations, 3);
  EXPECT_EQ(config.limits.callsPerSecond, 10.0);
  EXPECT_EQ(config.address, "0.0.0.0") << "a missing key keeps its default";
  EXPECT_EQ(config.masterOnlyCalls, std::vector<std::string>{"KillPlayer"});
}

TEST(ServerConfig, AMissingOrBrokenFileIsAnErrorWithTheReason) {
  testing_support::TempFolder folder("vantorq-server-config");
  ServerConfig config;
  std::string error;
  EXPECT_FALSE(LoadServerConfig("/nonexistent/server.json", config, error));
  EXPECT_EQ(error, "cannot open config file /nonexistent/server.json");
  const std::string broken = WriteFile(folder, "vantorq-server-config-broken.json", R"({"port": "many"})");
  EXPECT_FALSE(LoadServerConfig(broken, config, error));
  EXPECT_NE(error.find("bad config file"), std::string::npos);
  EXPECT_EQ(config.port, 5055);
}

TEST(ServerConfig, TheShippedDefaultConfigLoads) {
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(LoadServerConfig(VANTORQ_SERVER_CONFIG, config, error)) << error;
  EXPECT_EQ(config.port, 5055);
  EXPECT_NE(std::find(config.regions.begin(), config.regions.end(), "local"), config.regions.end())
      << "the region a client given a server address asks for";
  EXPECT_EQ(config.masterOnlyCalls, std::vector<std::string>{"KillPlayer"});
  EXPECT_EQ(config.writeRules.roomAtCreationOnly.size(), 8u);
  EXPECT_EQ(config.writeRules.memberByMaster.at("PlayerHP"), std::vector<Value>{Value(-1)});
  EXPECT_EQ(config.writeRules.memberByOwnerOnly.size(), 6u);
  EXPECT_TRUE(std::find(config.writeRules.memberByOwnerOnly.begin(), config.writeRules.memberByOwnerOnly.end(),
                        "PlayerId") != config.writeRules.memberByOwnerOnly.end())
      << "the id a round report names is the member's own";
  EXPECT_EQ(config.maxShards, 8);
  EXPECT_EQ(config.shardPortBase, 0) << "shards after the first on free ports";
}

TEST(ServerConfig, UnknownKeysAndValuesThatCannotBeServedAreErrorsAndChangeNothing) {
  testing_support::TempFolder folder("vantorq-server-config");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"prot": 6000})", "unknown key \"prot\""},
      {R"({"limits": {"maxPeer": 3}})", "unknown key \"limits.maxPeer\""},
      {R"({"writeRules": {"roomAtCreation": []}})", "unknown key \"writeRules.roomAtCreation\""},
      {R"({"port": 70001})", "port 70001 is outside 1-65535"},
      {R"({"port": 0})", "port 0 is outside 1-65535"},
      {R"({"regions": []})", "the region list is empty"},
      {R"({"limits": {"maxPeers": 0}})", "limits.maxPeers must be at least 1"},
      {R"({"limits": {"maxMessageBytes": 8193}})", "limits.maxMessageBytes must be 64-8192"},
      {R"({"limits": {"maxMembersPerRoom": 256}})", "limits.maxMembersPerRoom must be 1-255"},
      {R"({"maxShards": 0})", "maxShards must be in 1-64"},
      {R"({"shardPortBase": 65535})", "shardPortBase must be 0 (free ports)"},
      {R"({"writeRules": {"memberByMaster": {"Kills": [[1]]}}})", "write-rule value"},
      {R"([1, 2])", "must be an object"},
  };
  for (const auto& [text, message] : cases) {
    const std::string path = WriteFile(folder, "vantorq-server-config-case.json", text);
    ServerConfig config;
    std::string error;
    EXPECT_FALSE(LoadServerConfig(path, config, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << text << ": " << error;
    EXPECT_EQ(config.port, 5055) << text;
    EXPECT_EQ(config.limits.maxPeers, 1000) << text;
  }
  ServerConfig config;
  std::string error;
  EXPECT_FALSE(LoadServerConfig(folder.path().string(), config, error));
  EXPECT_NE(error.find("is a folder, not a file"), std::string::npos) << error;
}

}  // namespace
}  // namespace net
