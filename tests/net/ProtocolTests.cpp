// Tests of the wire protocol: values, tables, framing and the bounded decoder.
#include <gtest/gtest.h>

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
  call[2 + 4] = 9;  // target past the last value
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
  w.I32(1);
  w.String("Kills");
  w.U8(static_cast<uint8_t>(ValueType::Int));
  w.I32(2);
  EXPECT_EQ(DecodeClientMessage(w.bytes()).error, DecodeError::BadValue);
  std::vector<uint8_t> tag{99};
  Value v;
  EXPECT_EQ(DecodeValue(tag, v), DecodeError::UnknownType);
}

TEST(Protocol, TheStateOfTheLoadToolFitsItsBudget) {
  StateMsg state{1001, 12.5, std::vector<uint8_t>(33, 7)};
  EXPECT_LE(Encode(state).size(), 33u + 20u);
}

}  // namespace
}  // namespace net
