// The room server on real UDP, met by a raw protocol client: what only a real
// link shows (how ENet takes in a datagram, its packet limits). Every wait is for
// a condition, bounded by a deadline; nothing is timed.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace net::test
