// The bounds of the services' HTTP layer against a real vantorq-services process:
// oversized and ambiguous requests are refused with their status and logged,
// connections are capped per address, and slow or silent peers lose their
// connection at the deadline without holding the workers honest players need.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/services/RawConnection.h"
#include "tests/support/ServicesApi.h"
#include "tests/support/ServicesProcess.h"

using namespace testing_support;

namespace {
std::string Head(const std::string& lines) { return "GET /health HTTP/1.1\r\nHost: x\r\n" + lines + "\r\n"; }

std::string ManyHeaderLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
  return lines;
}
}  // namespace

TEST(ServicesHttpLimits, RequestsBeyondALimitOrWithAmbiguousFramingAreRefusedAndLogged) {
  ServicesProcess services(
      nlohmann::json{{"maxHeaderCount", 32}, {"maxHeaderBytes", 8192}, {"maxRequestLineBytes", 1024}});
  ASSERT_TRUE(services.Start()) << services.Log();
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const std::string commit = "POST /api/v1/signin HTTP/1.1\r\nHost: x\r\n";
  const Case cases[] = {
      {"a plain request", Head(""), 200},
      {"33 header lines", Head(ManyHeaderLines(32)), 431},
      {"10,000 header lines", Head(ManyHeaderLines(10000)), 431},
      {"one header line of 9 KB", Head("X-Big: " + std::string(9000, 'a') + "\r\n"), 431},
      {"a request line of 2 KB", "GET /" + std::string(2000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
      {"a declared body of 1 MB", commit + "Content-Length: 1048576\r\n\r\n", 413},
      {"a chunked body beyond the limit",
       commit + "Transfer-Encoding: chunked\r\n\r\n20000\r\n" + std::string(100, 'a'), 413},
      {"Content-Length with chunked", commit + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"an unknown Transfer-Encoding", commit + "Transfer-Encoding: gzip\r\n\r\n", 400},
      {"chunked after another coding", commit + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 400},
      {"two Content-Lengths", commit + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 400},
      {"no HTTP at all", "HELLO THERE\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    RawConnection connection(services.port());
    ASSERT_TRUE(connection.Handshake(services.certificateFile())) << c.what;
    connection.Send(c.request);
    const std::string answer = connection.ReadAnswer();
    EXPECT_EQ(RawConnection::StatusOf(answer), c.status) << c.what << ": " << answer.substr(0, 200);
    if (c.status != 200) {
      EXPECT_NE(answer.find("BadInputError"), std::string::npos) << c.what;
    }
  }
  for (const char* line :
       {"refused status=431 reason=too many header lines", "refused status=431 reason=request head too large",
        "refused status=414", "refused status=413", "refused status=400 reason=ambiguous framing"})
    EXPECT_NE(services.Log().find(line), std::string::npos) << line;
}

// The limit is per address: an address at its cap has its next connection closed
// at once while another address is served.
TEST(ServicesHttpLimits, ConnectionsPastTheCapOfAnAddressAreClosedAndOtherAddressesServed) {
  ServicesProcess services(nlohmann::json{{"maxConnectionsPerAddress", 4}, {"handshakeTimeoutMs", 60000}});
  ASSERT_TRUE(services.Start()) << services.Log();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 4; ++i) held.push_back(std::make_unique<RawConnection>(services.port(), "127.0.0.2"));
  for (const auto& connection : held) ASSERT_TRUE(connection->connected());
  RawConnection fifth(services.port(), "127.0.0.2");
  EXPECT_TRUE(fifth.ClosedByPeer(5000));
  EXPECT_FALSE(held[0]->ClosedByPeer(300));                           // those within the cap stay open
  EXPECT_EQ(Get(*services.Client(), "/health").status(), "Success");  // from 127.0.0.1
  held.clear();
  // The cap counts open connections: once they end, the address is served again.
  bool servedAgain = false;
  for (int attempt = 0; attempt < 50 && !servedAgain; ++attempt) {
    RawConnection again(services.port(), "127.0.0.2");
    servedAgain = again.Handshake(services.certificateFile()) && again.Send(Head("")) &&
                  RawConnection::StatusOf(again.ReadAnswer()) == 200;
    if (!servedAgain) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(servedAgain);
}

TEST(ServicesHttpLimits, APeerTooSlowForAPhaseLosesItsConnectionAtTheDeadline) {
  ServicesProcess services(
      nlohmann::json{{"handshakeTimeoutMs", 300}, {"headTimeoutMs", 500}, {"keepAliveIdleMs", 300}});
  ASSERT_TRUE(services.Start()) << services.Log();
  RawConnection silent(services.port());  // never starts TLS
  EXPECT_TRUE(silent.ClosedByPeer(5000));

  // A head sent one byte at a time, each well within any per-read timeout.
  RawConnection dripping(services.port());
  ASSERT_TRUE(dripping.Handshake(services.certificateFile()));
  const std::string head = Head(ManyHeaderLines(20));
  bool cutOff = false;
  for (size_t i = 0; i < head.size() && !cutOff; ++i) {
    if (!dripping.Send(head.substr(i, 1))) cutOff = true;
    if (dripping.ClosedByPeer(50)) cutOff = true;
  }
  EXPECT_TRUE(cutOff) << "the whole head was accepted byte by byte over " << head.size() * 50 << " ms";

  RawConnection idle(services.port());
  ASSERT_TRUE(idle.Handshake(services.certificateFile()));
  idle.Send(Head(""));
  EXPECT_EQ(RawConnection::StatusOf(idle.ReadAnswer()), 200);
  EXPECT_TRUE(idle.ClosedByPeer(5000));  // kept alive, then idle
}

TEST(ServicesHttpLimits, SilentAndStalledPeersHoldNoWorker) {
  ServicesProcess services(nlohmann::json{{"threads", 1}, {"handshakeTimeoutMs", 60000}, {"headTimeoutMs", 60000}});
  ASSERT_TRUE(services.Start()) << services.Log();
  std::vector<std::unique_ptr<RawConnection>> peers;
  for (int i = 0; i < 20; ++i) peers.push_back(std::make_unique<RawConnection>(services.port(), "127.0.0.3"));
  for (int i = 0; i < 20; ++i) {
    auto peer = std::make_unique<RawConnection>(services.port(), "127.0.0.3");
    ASSERT_TRUE(peer->Handshake(services.certificateFile()));
    peer->Send("POST /api/v1/signin HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");  // and no more
    peers.push_back(std::move(peer));
  }
  auto client = services.Client();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Get(*client, "/health").status(), "Success") << i;
  EXPECT_EQ(SignIn(*client, "device-honest-0123456789").playerId > 0, true);
}
