// Tokens and the limits around them against a real vantorq-services process:
// sign-out revokes, a device keeps only its newest tokens, rates hold per
// player and per address whatever the tokens, failed token checks are throttled
// per address, and new players are limited per address without ever locking out
// a device that has signed in before.
#include <gtest/gtest.h>

#include "tests/services/RawConnection.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
std::string AchievementsOf(const SignedIn& who) {
  return "/api/v1/players/" + std::to_string(who.playerId) + "/achievements";
}

std::string DeviceKey(int i) { return "device-" + std::to_string(i) + "-0123456789abcdef"; }

// One GET from a chosen local address; the status code.
int GetFrom(const ServicesProcess& services, const std::string& source, const std::string& path,
            const std::string& token) {
  RawConnection connection(services.port(), source);
  if (!connection.Handshake(services.certificateFile())) return 0;
  connection.Send("GET " + path + " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                  "\r\nConnection: close\r\n\r\n");
  return RawConnection::StatusOf(connection.ReadAnswer());
}
}  // namespace

TEST(ServicesTokenLimits, ASignOutRevokesItsTokenAndASignInRevokesTheOldestBeyondTheCap) {
  ServicesProcess services(nlohmann::json{{"maxTokensPerDevice", 2}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn first = SignIn(*client, DeviceKey(1));
  const SignedIn second = SignIn(*client, DeviceKey(1));
  EXPECT_EQ(Get(*client, AchievementsOf(first), first.token).code, 200);
  const SignedIn third = SignIn(*client, DeviceKey(1));
  EXPECT_EQ(Get(*client, AchievementsOf(first), first.token).code, 401) << "the oldest of three is revoked";
  EXPECT_EQ(Get(*client, AchievementsOf(second), second.token).code, 200);

  const ApiAnswer signOut = Post(*client, "/api/v1/signout", "{}", third.token);
  EXPECT_EQ(signOut.status(), "Success");
  EXPECT_EQ(signOut.body["revoked"], true);
  EXPECT_EQ(Get(*client, AchievementsOf(third), third.token).code, 401);
  EXPECT_EQ(Post(*client, "/api/v1/signout", "{}", third.token).code, 401);  // a revoked token signs out nothing
  EXPECT_EQ(Get(*client, AchievementsOf(second), second.token).code, 200) << "the device's other token lives on";
}

TEST(ServicesTokenLimits, RatesHoldPerPlayerAndPerAddressWhateverTheTokens) {
  struct Case {
    const char* what;
    nlohmann::json config;
    int allowed;  // requests over the three tokens before the first refusal
  };
  const Case cases[] = {
      {"per player", {{"requestsPerSecondPerPlayer", 0.01}, {"requestBurstPerPlayer", 4}}, 4},
      {"per address", {{"requestsPerSecondPerAddressSignedIn", 0.01}, {"requestBurstPerAddressSignedIn", 5}}, 5},
  };
  for (const Case& c : cases) {
    ServicesProcess services(c.config);
    ASSERT_TRUE(services.Start()) << services.Log();
    auto client = services.Client();
    std::vector<SignedIn> tokens;
    for (int i = 0; i < 3; ++i) tokens.push_back(SignIn(*client, DeviceKey(1)));
    int served = 0;
    for (int i = 0; i < 9 && Get(*client, AchievementsOf(tokens[i % 3]), tokens[i % 3].token).code == 200; ++i)
      ++served;
    EXPECT_EQ(served, c.allowed) << c.what;
    EXPECT_EQ(Get(*client, AchievementsOf(tokens[0]), tokens[0].token).status(), "TimeoutError") << c.what;
  }
}

TEST(ServicesTokenLimits, AnAddressThatFailsTokenChecksIsThrottledAndOthersAreNot) {
  ServicesProcess services(
      nlohmann::json{{"failedBearerChecksPerSecondPerAddress", 0.01}, {"failedBearerBurstPerAddress", 3}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  const SignedIn ann = SignIn(*client, DeviceKey(1));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(GetFrom(services, "127.0.0.2", AchievementsOf(ann), std::string(63, 'a') + std::to_string(i)), 401) << i;
  // Spent: not even a good token is checked from there, so guessing learns nothing.
  EXPECT_EQ(GetFrom(services, "127.0.0.2", AchievementsOf(ann), ann.token), 429);
  EXPECT_EQ(GetFrom(services, "127.0.0.3", AchievementsOf(ann), ann.token), 200);
  EXPECT_EQ(Get(*client, AchievementsOf(ann), ann.token).code, 200);  // 127.0.0.1
}

TEST(ServicesTokenLimits, NewPlayersAreLimitedPerAddressAndAReturningDeviceIsNeverLockedOut) {
  ServicesProcess services(nlohmann::json{
      {"newPlayersPerHourPerAddress", 3}, {"requestsPerSecondPerAddress", 0.01}, {"requestBurstPerAddress", 6}});
  ASSERT_TRUE(services.Start()) << services.Log();
  auto client = services.Client();
  for (int i = 0; i < 3; ++i) EXPECT_GT(SignIn(*client, DeviceKey(i)).playerId, 0) << i;
  const ApiAnswer fourth = Post(*client, "/api/v1/signin", nlohmann::json{{"deviceKey", DeviceKey(3)}}.dump());
  EXPECT_EQ(fourth.code, 429);
  EXPECT_EQ(fourth.status(), "TimeoutError");
  // A flood of new devices and token-less calls spends the address's allowance...
  for (int i = 4; i < 10; ++i) Post(*client, "/api/v1/signin", nlohmann::json{{"deviceKey", DeviceKey(i)}}.dump());
  EXPECT_EQ(Get(*client, "/api/v1/json/time/server/unix").code, 429);
  // ...and a device that signed in before still signs in, again and again.
  for (int i = 0; i < 5; ++i) EXPECT_GT(SignIn(*client, DeviceKey(0)).playerId, 0) << i;
  EXPECT_NE(services.Log().find("new-player limit from=127.0.0.1"), std::string::npos);
}
