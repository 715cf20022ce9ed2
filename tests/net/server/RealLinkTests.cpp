// The room server on real UDP, met by a raw protocol client: what only a real
// link shows (how ENet takes in a datagram, its packet limits). Every wait is for
// a condition, bounded by a deadline; nothing is timed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/server/ShardLink.h"
#include "tests/net/support/RawEnetClient.h"
#include "tests/net/support/UdpLinkProxy.h"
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

// A packet beyond the protocol's limit, reliable or not, large or huge, drops its
// sender at once with the reason; ENet alone would throw it away in silence and
// leave the sender's link stalled. A packet at the limit is taken in.
TEST(RealLink, APacketBeyondTheLimitDropsItsSenderAtOnceWithTheReason) {
  UdpRoomServer server(TestConfig(), 1);
  ASSERT_TRUE(server.ok()) << server.error();
  struct Case {
    size_t bytes;
    bool reliable;
  };
  for (const Case c :
       {Case{8193, true}, Case{9000, true}, Case{64 * 1024, true}, Case{1024 * 1024, true}, Case{64 * 1024, false}}) {
    Greeted big(server.port(), "Big");
    ASSERT_TRUE(big.welcome);
    std::vector<uint8_t> packet(c.bytes, 0);
    packet[0] = kProtocolVersion;
    packet[1] = static_cast<uint8_t>(MessageType::Call);
    big.client->SendBytes(packet, c.reliable);
    const auto kick = big.client->WaitFor<KickMsg>(5.0);
    ASSERT_TRUE(kick) << c.bytes << " bytes, reliable " << c.reliable;
    EXPECT_EQ(kick->reason, Reason::MessageTooLarge);
    EXPECT_NE(kick->detail.find(std::to_string(c.bytes) + " bytes"), std::string::npos) << kick->detail;
    EXPECT_TRUE(big.client->WaitUntilDisconnected(5.0)) << c.bytes << " bytes";
  }
  // 8192 bytes: a call with a long argument, taken in and answered (not in a room).
  Greeted atLimit(server.port(), "AtLimit");
  ASSERT_TRUE(atLimit.welcome);
  CallMsg call{1001, CallTarget::Others, "Say", {}};
  for (int i = 0; i < 8; ++i) call.args.push_back(Value(std::string(1000, 'x')));
  const size_t stringHeader = 3;  // a value's tag and a string's length
  call.args.push_back(Value(std::string(WireLimits::kMaxPacketBytes - Encode(call).size() - stringHeader, 'x')));
  ASSERT_EQ(Encode(call).size(), WireLimits::kMaxPacketBytes);
  atLimit.client->Send(call);
  const auto refusal = atLimit.client->WaitFor<RefusalMsg>();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->reason, Reason::NotInRoom);
}

// A refused write whose keys and values are long is still told to the writer,
// the echo of what it wrote cut short.
TEST(RealLink, ARefusalThatEchoesLongKeysAndValuesIsShortenedAndSent) {
  UdpRoomServer server(TestConfig(), 1);
  ASSERT_TRUE(server.ok()) << server.error();
  Greeted writer(server.port(), "Writer");
  ASSERT_TRUE(writer.welcome);
  writer.client->Send(JoinRoomMsg{JoinMode::Create, "long", {}});
  const auto joined = writer.client->WaitFor<JoinedRoomMsg>();
  ASSERT_TRUE(joined);
  SetPropertiesMsg write{joined->localActor, {}};
  for (char k = 'a'; k < 'h'; ++k) write.properties.Set(std::string(64, k), Value(std::string(1000, 'v')));
  ASSERT_GT(Encode(write).size(), 7000u);
  writer.client->Send(write);
  const auto refusal = writer.client->WaitFor<RefusalMsg>();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->request, MessageType::SetProperties);
  EXPECT_EQ(refusal->reason, Reason::TooLarge);
  EXPECT_LE(refusal->detail.size(), 256u);
  EXPECT_TRUE(refusal->detail.ends_with("...")) << refusal->detail;
  EXPECT_FALSE(writer.client->disconnected);
}

// On a server of 8 shards, straight on the room's shard as a client sent there
// is: 255 members fit a room without a player limit, the 256th hears the room is
// full, and the room list says 255, its count being one byte.
TEST(RealLink, TheTwoHundredFiftySixthMemberIsRefusedAndTheListSaysTwoHundredFiftyFive) {
  constexpr int kShards = 8;
  UdpRoomServer server(TestConfig(), kShards);
  ASSERT_TRUE(server.ok()) << server.error();
  const int roomPort = server.ports()[static_cast<size_t>(ShardOfRoom("Big", kShards))];
  std::vector<std::unique_ptr<Greeted>> members;
  for (size_t i = 0; i < WireLimits::kMaxMembers; ++i) {
    members.push_back(std::make_unique<Greeted>(roomPort, "M" + std::to_string(i)));
    ASSERT_TRUE(members.back()->welcome) << "member " << i;
    members.back()->client->Send(JoinRoomMsg{JoinMode::JoinOrCreate, "Big", {}});
    ASSERT_TRUE(members.back()->client->WaitFor<JoinedRoomMsg>()) << "member " << i;
    for (auto& m : members) {  // the others take in who joined, and stay connected
      m->client->Service();
      m->client->received.clear();
    }
  }
  Greeted last(roomPort, "Last");
  ASSERT_TRUE(last.welcome);
  last.client->Send(JoinRoomMsg{JoinMode::Join, "Big", {}});
  const auto failed = last.client->WaitFor<JoinFailedMsg>();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->code, JoinErrorCode::RoomFull);

  Greeted lobby(server.port(), "Lobby");
  ASSERT_TRUE(lobby.welcome);
  bool listed = false;
  ASSERT_TRUE(lobby.client->PumpUntil([&] {
    for (auto& m : members) m->client->Service();
    for (const auto& message : lobby.client->received) {
      const auto* state = std::get_if<LobbyStateMsg>(&message);
      if (state == nullptr) continue;
      for (const RoomInfo& room : state->rooms) listed |= room.name == "Big" && room.playerCount == 255;
    }
    lobby.client->received.clear();
    return listed;
  }));
}

// Services the members and the joiner until the joiner has received count
// cached calls (and what came before them), or its link is gone.
int ReceiveReplay(RawEnetClient& joiner, int count, std::vector<std::unique_ptr<Greeted>>& members) {
  int replayed = 0;
  joiner.PumpUntil(
      [&] {
        for (auto& m : members) {
          if (m->client.get() == &joiner) continue;
          m->client->Service();
          m->client->received.clear();
        }
        for (const auto& message : joiner.received) replayed += std::holds_alternative<CallEventMsg>(message);
        joiner.received.clear();
        return replayed >= count;
      },
      60.0);
  return replayed;
}

// Members fill the room's event cache with buffered calls within their limits,
// to far more than the data the server lets wait for one peer; a late joiner
// over a slow link still receives every cached event, and stays.
TEST(RealLink, ALateJoinerOverASlowLinkReceivesTheWholeEventCache) {
  UdpRoomServer server(TestConfig(), 1);
  ASSERT_TRUE(server.ok()) << server.error();
  const ServerLimits limits;
  std::vector<std::unique_ptr<Greeted>> members;
  size_t cachedBytes = 0;
  int cachedCalls = 0;
  while (cachedBytes < 3 * static_cast<size_t>(limits.maxSendQueueBytes)) {
    members.push_back(std::make_unique<Greeted>(server.port(), "M" + std::to_string(members.size())));
    RawEnetClient& member = *members.back()->client;
    member.Send(JoinRoomMsg{JoinMode::JoinOrCreate, "history", {}});
    const auto joined = member.WaitFor<JoinedRoomMsg>();
    ASSERT_TRUE(joined);
    ASSERT_EQ(ReceiveReplay(member, joined->cachedEvents, members), joined->cachedEvents);
    // A member's own share of the cache, in calls of about 7 KB.
    CallMsg call{joined->localActor * kViewIdsPerActor + 1, CallTarget::OthersBuffered, "Say", {}};
    for (int i = 0; i < 7; ++i) call.args.push_back(Value(std::string(1000, 'h')));
    const size_t callBytes = Encode(call).size();
    for (size_t share = 0; share + callBytes + 16 < static_cast<size_t>(limits.maxCacheBytesPerMember);
         share += callBytes + 16) {
      member.Send(call);
      cachedBytes += callBytes;
      ++cachedCalls;
    }
  }
  UdpLinkProxy slowLink(server.port(), {.delayMs = 40.0});
  ASSERT_NE(slowLink.port(), 0);
  Greeted late(slowLink.port(), "Late");
  ASSERT_TRUE(late.welcome);
  late.client->Send(JoinRoomMsg{JoinMode::Join, "history", {}});
  const auto joined = late.client->WaitFor<JoinedRoomMsg>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->cachedEvents, cachedCalls);
  EXPECT_EQ(ReceiveReplay(*late.client, cachedCalls, members), cachedCalls);
  EXPECT_FALSE(late.client->disconnected);
}

}  // namespace
}  // namespace net::test
