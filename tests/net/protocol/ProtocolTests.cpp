// Tests of the wire protocol: values, tables, framing and the bounded decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "net/protocol/Messages.h"
#include "net/protocol/TextCheck.h"

namespace net {
namespace {

PropertyTable SampleTable() {
  return PropertyTable{{"MapName", Value("City")},
                       {"RoundDuration", Value(300.0f)},
                       {"RpgOnly", Value(false)},
                       {"KillLimit", Value(17)},
                       {"ReferenceTime", Value(12.5)},
                       {"Damage", Value(std::vector<int32_t>{3, 1, 2})},
                       {"WinningPlayer", Value(ActorRef{2})},
                       {"Pos", Value(engine::Vector3(1, 2, 3))},
                       {"Rot", Value(engine::Quaternion(1, 0, 0, 0))},
                       {"Nothing", Value()}};
}

TEST(Protocol, EveryValueTypeRoundTrips) {
  const PropertyTable table = SampleTable();
  for (const auto& [key, value] : table.entries()) {
    Value back;
    ASSERT_EQ(DecodeValue(EncodeValue(value), back), DecodeError::None) << key;
    EXPECT_EQ(back, value) << key;
  }
}

TEST(Protocol, ATableKeepsItsOrderOnTheWire) {
  SetPropertiesMsg msg{2, SampleTable()};
  auto decoded = DecodeClientMessage(Encode(msg));
  ASSERT_EQ(decoded.error, DecodeError::None);
  const auto& back = std::get<SetPropertiesMsg>(*decoded.message);
  EXPECT_EQ(back.targetActor, 2);
  EXPECT_EQ(back.properties, msg.properties);
  EXPECT_EQ(back.properties.entries().front().first, "MapName");
}

TEST(Protocol, AnUpdateChangesOnlyTheKeysItCarriesAndNullRemoves) {
  PropertyTable table{{"Kills", Value(1)}, {"Deaths", Value(2)}};
  table.Merge(PropertyTable{{"Kills", Value(5)}, {"Deaths", Value()}, {"Team", Value(1)}});
  EXPECT_EQ(table.GetInt("Kills"), 5);
  EXPECT_FALSE(table.Has("Deaths"));
  EXPECT_EQ(table.GetInt("Team"), 1);
}

TEST(Protocol, TypedReadsRefuseOtherTypes) {
  PropertyTable table{{"GameMode", Value("FFA")}, {"RoundDuration", Value(300.0f)}, {"KillLimit", Value(50)}};
  EXPECT_FALSE(table.GetInt("GameMode").has_value());
  EXPECT_FALSE(table.GetInt("RoundDuration").has_value());
  EXPECT_EQ(table.GetFloat("KillLimit"), 50.0f);
  EXPECT_FALSE(table.GetBool("PistolOnly").has_value());
  const PropertyTable none{{"WinningPlayer", Value(ActorRef{0})}};
  EXPECT_FALSE(none.GetActor("WinningPlayer").has_value());
}

TEST(Protocol, EveryMessageRoundTrips) {
  JoinedRoomMsg joined;
  joined.roomName = "City 12345";
  joined.created = true;
  joined.options.maxPlayers = 10;
  joined.options.customProperties = SampleTable();
  joined.options.lobbyKeys = {"MapName", "GameMode"};
  joined.localActor = 1;
  joined.masterActor = 1;
  joined.members = {{1, "Guest 1", PropertyTable{{"Team", Value(1)}}}};
  joined.roomEpochServerMicros = 5;
  joined.serverTimeMicros = 99;
  joined.resumed = true;
  joined.resumeToken = "0123456789abcdef0123456789abcdef";
  joined.moreMembers = 3;
  joined.cachedEvents = 7;
  auto decoded = DecodeServerMessage(Encode(joined));
  ASSERT_EQ(decoded.error, DecodeError::None);
  const auto& back = std::get<JoinedRoomMsg>(*decoded.message);
  EXPECT_EQ(back.roomName, joined.roomName);
  EXPECT_EQ(back.options.customProperties, joined.options.customProperties);
  EXPECT_EQ(back.options.lobbyKeys, joined.options.lobbyKeys);
  ASSERT_EQ(back.members.size(), 1u);
  EXPECT_EQ(back.members[0].nickname, "Guest 1");
  EXPECT_TRUE(back.resumed);
  EXPECT_EQ(back.resumeToken, joined.resumeToken);
  EXPECT_EQ(back.moreMembers, 3);
  EXPECT_EQ(back.cachedEvents, 7);

  const RoomMembersMsg more{{{2, "Guest 2", PropertyTable{{"Team", Value(2)}}}}};
  auto decodedMore = DecodeServerMessage(Encode(more));
  ASSERT_EQ(decodedMore.error, DecodeError::None);
  EXPECT_EQ(std::get<RoomMembersMsg>(*decodedMore.message).members[0].nickname, "Guest 2");
  const SetLobbyFilterMsg filter{{{"GameMode", Value("TDM")}}, true};
  auto decodedFilter = DecodeClientMessage(Encode(filter));
  ASSERT_EQ(decodedFilter.error, DecodeError::None);
  EXPECT_EQ(std::get<SetLobbyFilterMsg>(*decodedFilter.message).match, filter.match);

  CallMsg call{100, CallTarget::Others, "PostActivityRemote", {Value("a"), Value("b"), Value("c"), Value(1), Value(2)}};
  auto decodedCall = DecodeClientMessage(Encode(call));
  ASSERT_EQ(decodedCall.error, DecodeError::None);
  EXPECT_EQ(std::get<CallMsg>(*decodedCall.message).args, call.args);
}

TEST(Protocol, NamesMustBeCleanUtf8AndLoggedTextIsEscaped) {
  const std::vector<std::pair<std::string, bool>> names = {
      {"Guest 12345", true},
      {"Jos\xc3\xa9", true},
      {"", true},
      {"two\nlines", false},
      {std::string("nul\0cut", 7), false},
      {"tab\there", false},
      {"\xc3", false},
      {"\xc0\xaf", false},
      {"\xed\xa0\x80", false},
      {std::string(65, 'a'), false},
      {"del\x7f", false},
  };
  for (const auto& [name, clean] : names) EXPECT_EQ(IsCleanName(name, 64), clean) << EscapeForLog(name);
  EXPECT_EQ(EscapeForLog("a\n[info] forged"), "a\\n[info] forged");
  EXPECT_EQ(EscapeForLog(std::string("cut\0here", 8)), "cut\\x00here");
  EXPECT_EQ(EscapeForLog("say \"hi\" \\ Jos\xc3\xa9 \xff"), "say \\\"hi\\\" \\\\ Jos\xc3\xa9 \\xff");
}

TEST(Protocol, AShortenedTextEndsInDotsAndNeverCutsACharacter) {
  struct Case {
    std::string text;
    size_t maxBytes;
    std::string shortened;
  };
  const std::vector<Case> cases = {
      {"short", 8, "short"},
      {"exactly8", 8, "exactly8"},
      {"nine byte", 8, "nine ..."},
      {"a\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 7, "a\xc3\xa9..."},  // the second two-byte character would be cut
      {"\xe2\x82\xac\xe2\x82\xac", 5, "..."},                    // nor a three-byte one
  };
  for (const Case& c : cases) {
    const std::string shortened = ShortenText(c.text, c.maxBytes);
    EXPECT_EQ(shortened, c.shortened) << EscapeForLog(c.text);
    EXPECT_LE(shortened.size(), c.maxBytes);
  }
}

TEST(Protocol, TruncatedInputIsRejectedAtEveryLength) {
  auto bytes = Encode(SetPropertiesMsg{0, SampleTable()});
  for (size_t n = 0; n < bytes.size(); ++n) {
    auto decoded = DecodeClientMessage(std::span(bytes.data(), n));
    EXPECT_NE(decoded.error, DecodeError::None) << n;
    EXPECT_FALSE(decoded.message.has_value());
  }
}

TEST(Protocol, AnotherProtocolVersionIsRejected) {
  auto bytes = Encode(PingMsg{1});
  bytes[0] = kProtocolVersion + 1;
  EXPECT_EQ(DecodeClientMessage(bytes).error, DecodeError::BadVersion);
}

TEST(Protocol, UnknownAndWrongDirectionTypesAreRejected) {
  std::vector<uint8_t> unknown{kProtocolVersion, 200};
  EXPECT_EQ(DecodeClientMessage(unknown).error, DecodeError::UnknownType);
  EXPECT_EQ(DecodeClientMessage(Encode(PongMsg{1, 2})).error, DecodeError::WrongDirection);
  EXPECT_EQ(DecodeServerMessage(Encode(PingMsg{1})).error, DecodeError::WrongDirection);
}

TEST(Protocol, OversizedCountsFailWithoutAllocating) {
  // A table claiming 65535 entries in a few bytes.
  std::vector<uint8_t> bytes{
      kProtocolVersion, static_cast<uint8_t>(MessageType::SetProperties), 0, 0, 0, 0, 0xff, 0xff};
  EXPECT_EQ(DecodeClientMessage(bytes).error, DecodeError::Oversized);
  // A string longer than the name limit.
  HelloMsg hello;
  hello.appVersion = std::string(WireLimits::kMaxNameBytes + 1, 'x');
  EXPECT_TRUE(Encode(hello).empty()) << "the writer refuses it";
  std::vector<uint8_t> raw{kProtocolVersion, static_cast<uint8_t>(MessageType::Hello), 0xff, 0x00};
  EXPECT_EQ(DecodeClientMessage(raw).error, DecodeError::Oversized);
}

TEST(Protocol, TrailingBytesAndBadEnumsAreRejected) {
  auto bytes = Encode(PingMsg{1});
  bytes.push_back(0);
  EXPECT_EQ(DecodeClientMessage(bytes).error, DecodeError::TrailingBytes);
  auto call = Encode(CallMsg{1, CallTarget::All, "X", {}});
  call[2 + 1] = 9;  // target past the last value (after the one-byte view id)
  EXPECT_EQ(DecodeClientMessage(call).error, DecodeError::BadValue);
}

TEST(Protocol, DuplicateKeysAndUnknownValueTagsAreRejected) {
  ByteWriter w;
  w.U8(kProtocolVersion);
  w.U8(static_cast<uint8_t>(MessageType::SetProperties));
  w.I32(0);
  w.U16(2);
  w.String("Kills");
  w.U8(static_cast<uint8_t>(ValueType::Int));
  w.VarU64(2);  // 1, zigzagged
  w.String("Kills");
  w.U8(static_cast<uint8_t>(ValueType::Int));
  w.VarU64(4);
  EXPECT_EQ(DecodeClientMessage(w.bytes()).error, DecodeError::BadValue);
  std::vector<uint8_t> tag{99};
  Value v;
  EXPECT_EQ(DecodeValue(tag, v), DecodeError::UnknownType);
}

TEST(Protocol, TheStateOfTheLoadToolFitsItsBudget) {
  const std::vector<uint8_t> payload(33, 7);
  StateMsg state{1001, ToStateClock(12.5), payload};
  EXPECT_LE(Encode(state).size(), 33u + 20u);
}

// Ints take one byte near zero, of either sign, and five at the extremes; ids are
// their 32 bits as they are, so the usual ones take one or two bytes.
TEST(Protocol, IntsAndIdsTakeFewBytesNearZeroAndRoundTripAtTheExtremes) {
  const struct {
    int32_t value;
    size_t intBytes;  // tag included
    size_t idBytes;
  } cases[] = {{0, 2, 1},     {1, 2, 1},       {-1, 2, 5},        {63, 2, 1},       {-64, 2, 5},
               {64, 3, 1},    {127, 3, 1},     {128, 3, 2},       {1001, 3, 2},     {16383, 4, 2},
               {16384, 4, 3}, {-100000, 4, 5}, {INT32_MAX, 6, 5}, {INT32_MIN, 6, 5}};
  for (const auto& c : cases) {
    const auto bytes = EncodeValue(Value(c.value));
    EXPECT_EQ(bytes.size(), c.intBytes) << c.value;
    Value back;
    ASSERT_EQ(DecodeValue(bytes, back), DecodeError::None) << c.value;
    EXPECT_EQ(*back.AsInt(), c.value);
    const auto call = Encode(CallMsg{c.value, CallTarget::All, "X", {Value(ActorRef{c.value})}});
    EXPECT_EQ(call.size(), 2 + c.idBytes + 1 + 3 + 1 + 1 + c.idBytes) << c.value;
    auto decoded = DecodeClientMessage(call);
    ASSERT_EQ(decoded.error, DecodeError::None) << c.value;
    EXPECT_EQ(std::get<CallMsg>(*decoded.message).viewId, c.value);
    EXPECT_EQ(std::get<CallMsg>(*decoded.message).args.at(0).AsActor()->actorNumber, c.value);
  }
}

TEST(Protocol, AVarintInALongerFormOrBeyondItsBitsIsRefusedAndACutOneIsTruncated) {
  const auto withInt = [](std::vector<uint8_t> varint) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(ValueType::Int)};
    bytes.insert(bytes.end(), varint.begin(), varint.end());
    Value v;
    return DecodeValue(bytes, v);
  };
  EXPECT_EQ(withInt({0x81, 0x00}), DecodeError::BadValue);                    // 1 in two bytes
  EXPECT_EQ(withInt({0xff, 0xff, 0xff, 0xff, 0x10}), DecodeError::BadValue);  // 33 bits
  EXPECT_EQ(withInt({0xff, 0xff, 0xff, 0xff, 0x8f, 0x01}), DecodeError::BadValue);
  EXPECT_EQ(withInt({0xff, 0xff, 0xff, 0xff, 0x0f}), DecodeError::None);  // the largest
  EXPECT_EQ(withInt({0x80}), DecodeError::Truncated);
  std::vector<uint8_t> callEvent{kProtocolVersion, static_cast<uint8_t>(MessageType::CallEvent), 1, 1};
  for (int i = 0; i < 10; ++i) callEvent.push_back(0xff);  // a room time of 70 bits
  callEvent.insert(callEvent.end(), {0x01, 0x00, 'X', 0x00});
  EXPECT_EQ(DecodeServerMessage(callEvent).error, DecodeError::BadValue);
}

// The receiver reads a state's send time near its own room clock: exact to the
// microsecond, across the wrap of the 32-bit clock too.
TEST(Protocol, AStatesSendTimeComesBackToTheMicrosecondNearTheReceiversClock) {
  const double wrap = 4294.967296;  // seconds of 2^32 microseconds
  const struct {
    double sent;
    double receiverNow;
  } cases[] = {{10.0, 10.05},
               {12.345678, 12.3},  // the receiver's clock a little behind the sender's
               {3600.25, 3601.0},
               {wrap - 0.001, wrap + 0.02},  // sent just before the wrap, read after it
               {wrap + 0.003, wrap - 0.01},
               {5 * wrap + 17.5, 5 * wrap + 17.6},
               {36000.000001, 36000.2}};
  for (const auto& c : cases) {
    EXPECT_NEAR(FromStateClock(ToStateClock(c.sent), c.receiverNow), c.sent, 0.6e-6) << c.sent;
  }
  const std::vector<uint8_t> payload{1, 2, 3};
  const auto bytes = Encode(StateMsg{1001, ToStateClock(wrap + 1.5), payload});
  auto decoded = DecodeClientMessage(bytes);
  ASSERT_EQ(decoded.error, DecodeError::None);
  EXPECT_DOUBLE_EQ(FromStateClock(std::get<StateMsg>(*decoded.message).sendClock, wrap + 1.6), wrap + 1.5);
}

// The server relays a state as it came, with the sender in front: the same bytes
// as encoding the event, and the receiver's payload is a view of what it got.
TEST(Protocol, ARelayedStateIsTheEventOfTheStateAndDecodesWithoutACopy) {
  const std::vector<uint8_t> payload(38, 9);
  for (const int32_t actor : {1, 7, 300}) {
    const StateMsg state{actor * kViewIdsPerActor + 1, ToStateClock(123.456789), payload};
    const auto stateBytes = Encode(state);
    std::vector<uint8_t> relayed;
    EncodeRelayedState(stateBytes, actor, relayed);
    EXPECT_EQ(relayed, Encode(StateEventMsg{actor, state})) << actor;
    auto decoded = DecodeServerMessage(relayed);
    ASSERT_EQ(decoded.error, DecodeError::None);
    const auto& event = std::get<StateEventMsg>(*decoded.message);
    EXPECT_EQ(event.senderActor, actor);
    EXPECT_EQ(event.state.viewId, state.viewId);
    ASSERT_EQ(event.state.payload.size(), payload.size());
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), event.state.payload.begin()));
    EXPECT_EQ(event.state.payload.data(), relayed.data() + relayed.size() - payload.size());
  }
  // 38 bytes of values to another member: 47 bytes, where a fixed-width frame took 58.
  EXPECT_EQ(Encode(StateEventMsg{3, StateMsg{3001, ToStateClock(600.0), payload}}).size(), 47u);
}

}  // namespace
}  // namespace net
