// Tests of the room server's config file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/server/ServerConfig.h"

namespace net {
namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

TEST(ServerConfig, TheFileOverridesOnlyTheKeysItHas) {
  const std::string path =
      WriteFile("vantorq-server-config-test.json",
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
  std::filesystem::remove(path);
}

TEST(ServerConfig, AMissingOrBrokenFileIsAnErrorWithTheReason) {
  ServerConfig config;
  std::string error;
  EXPECT_FALSE(LoadServerConfig("/nonexistent/server.json", config, error));
  EXPECT_EQ(error, "cannot open config file /nonexistent/server.json");
  const std::string broken = WriteFile("vantorq-server-config-broken.json", R"({"port": "many"})");
  EXPECT_FALSE(LoadServerConfig(broken, config, error));
  EXPECT_NE(error.find("bad config file"), std::string::npos);
  EXPECT_EQ(config.port, 5055);
  std::filesystem::remove(broken);
}

TEST(ServerConfig, TheShippedDefaultConfigLoads) {
  ServerConfig config;
  std::string error;
  ASSERT_TRUE(LoadServerConfig(VANTORQ_SERVER_CONFIG, config, error)) << error;
  EXPECT_EQ(config.port, 5055);
  EXPECT_EQ(config.regions.size(), 10u);
  EXPECT_EQ(config.masterOnlyCalls, std::vector<std::string>{"KillPlayer"});
}

}  // namespace
}  // namespace net
