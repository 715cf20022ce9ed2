// The room server on real UDP, met by a raw protocol client: what only a real
// link shows (how ENet takes in a datagram, its packet limits). Every wait is for
// a condition, bounded by a deadline; nothing is timed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "net/protocol/Messages.h"
#include "tests/net/support/RawEnetClient.h"
#include "tests/net/support/UdpRoomServer.h"

namespace net::test {
namespace {

ServerConfig TestConfig() {
  ServerConfig config;
  config.regions = {"eu"};
  return config;
}

HelloMsg Hello(const std::string& nickname, const std::string& token = "") {
  return HelloMsg{"vantorq-real-link", "eu", nickname, 0, token};
}

// A client greets as soon as it is connected, so its Hello shares a datagram
// with its acknowledgement of the server's handshake. The Hello is never sent
// again here: a server that threw it away would never welcome the client.
TEST(RealLink, AHelloInTheDatagramOfTheHandshakeAcknowledgementIsWelcomedOnEveryShard) {
  for (int shards : {1, 8}) {
    UdpRoomServer server(TestConfig(), shards);
    ASSERT_TRUE(server.ok()) << server.error();
    for (int port : server.ports()) {
      RawEnetClient client;
      ASSERT_TRUE(client.Connect(port));
      ASSERT_TRUE(client.handshakeAcknowledgementWaiting());
      client.NeverResend();
      client.Send(Hello("Early"));
      EXPECT_TRUE(client.WaitFor<WelcomeMsg>(5.0)) << shards << " shards, port " << port;
    }
  }
}

// A client on the server's lobby, welcomed (with the resume outcome of token).
struct Greeted {
  std::unique_ptr<RawEnetClient> client = std::make_unique<RawEnetClient>();
  std::optional<WelcomeMsg> welcome;
  Greeted(int port, const std::string& nickname, const std::string& token = "") {
    if (!client->Connect(port)) return;
    client->Send(Hello(nickname, token));
    welcome = client->WaitFor<WelcomeMsg>();
  }
};

// The token of a seat returns to it once; the seat then has a new one. A token
// already used (replayed by whoever saw it) is refused and leaves the member
// who holds the seat where it is.
TEST(RealLink, AResumeTokenReturnsToItsSeatOnceAndTheSeatGetsANewOne) {
  UdpRoomServer server(TestConfig(), 1);
  ASSERT_TRUE(server.ok()) << server.error();
  Greeted first(server.port(), "First");
  ASSERT_TRUE(first.welcome);
  first.client->Send(JoinRoomMsg{JoinMode::Create, "seat", {}});
  const auto joined = first.client->WaitFor<JoinedRoomMsg>();
  ASSERT_TRUE(joined);
  const std::string firstToken = joined->resumeToken;

  // Back with the token before the server noticed the old link was gone.
  Greeted back(server.port(), "First", firstToken);
  ASSERT_TRUE(back.welcome);
  EXPECT_EQ(back.welcome->resume, ResumeOutcome::Resumed);
  const auto resumed = back.client->WaitFor<JoinedRoomMsg>();
  ASSERT_TRUE(resumed);
  EXPECT_TRUE(resumed->resumed);
  EXPECT_EQ(resumed->localActor, joined->localActor);
  EXPECT_FALSE(resumed->resumeToken.empty());
  EXPECT_NE(resumed->resumeToken, firstToken);
  EXPECT_TRUE(first.client->WaitUntilDisconnected());

  Greeted replay(server.port(), "Thief", firstToken);
  ASSERT_TRUE(replay.welcome);
  EXPECT_EQ(replay.welcome->resume, ResumeOutcome::SeatGone);
  EXPECT_FALSE(replay.client->WaitFor<JoinedRoomMsg>(0.5));
  // The holder is still in its seat: a newcomer finds it there, and it hears of the newcomer.
  replay.client->Send(JoinRoomMsg{JoinMode::Join, "seat", {}});
  const auto thiefJoined = replay.client->WaitFor<JoinedRoomMsg>();
  ASSERT_TRUE(thiefJoined);
  ASSERT_EQ(thiefJoined->members.size(), 2u);
  EXPECT_EQ(thiefJoined->members.front().actorNumber, joined->localActor);
  EXPECT_NE(thiefJoined->localActor, joined->localActor);
  EXPECT_TRUE(back.client->WaitFor<MemberJoinedMsg>());
  EXPECT_FALSE(back.client->disconnected);

  // The new token returns to the seat, once more.
  Greeted again(server.port(), "First", resumed->resumeToken);
  ASSERT_TRUE(again.welcome);
  EXPECT_EQ(again.welcome->resume, ResumeOutcome::Resumed);
  const auto resumedAgain = again.client->WaitFor<JoinedRoomMsg>();
  ASSERT_TRUE(resumedAgain);
  EXPECT_EQ(resumedAgain->localActor, joined->localActor);
  EXPECT_NE(resumedAgain->resumeToken, resumed->resumeToken);
}

}  // namespace
}  // namespace net::test
