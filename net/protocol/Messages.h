// Messages: one struct per message of the protocol (Protocol.h, MessageType), each
// listing its fields once in Fields(), which both encodes and decodes it.
//
// Encode() frames a message; DecodeClientMessage and DecodeServerMessage check the
// frame, the direction and every field, and return the message or a DecodeError.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/Codec.h"

namespace net {

// --- shared parts ---------------------------------------------------------------

struct RoomOptions {
  uint8_t maxPlayers = 0;  // 0: no limit
  bool isVisible = true;
  bool isOpen = true;
  bool cleanupCacheOnLeave = true;     // remove a leaving member's objects and buffered calls
  PropertyTable customProperties;      // initial room properties
  std::vector<std::string> lobbyKeys;  // room properties shown in the room list, in this order
  template <class IO>
  void Fields(IO& io) {
    io(maxPlayers), io(isVisible), io(isOpen), io(cleanupCacheOnLeave);
    io.Table(customProperties), io.Keys(lobbyKeys);
  }
};

struct RoomInfo {
  std::string name;
  uint8_t maxPlayers = 0;
  uint8_t playerCount = 0;
  bool isOpen = true;
  PropertyTable lobbyProperties;  // the lobby-listed keys, in their declared order
  template <class IO>
  void Fields(IO& io) {
    io.Name(name), io(maxPlayers), io(playerCount), io(isOpen), io.Table(lobbyProperties);
  }
};

struct MemberInfo {
  int32_t actorNumber = 0;
  std::string nickname;
  PropertyTable properties;
  template <class IO>
  void Fields(IO& io) {
    io(actorNumber), io.Name(nickname), io.Table(properties);
  }
};

// --- client -> server -------------------------------------------------------------

struct HelloMsg {
  static constexpr MessageType kType = MessageType::Hello;
  std::string appVersion, region, nickname;
  int64_t clientTimeMicros = 0;
  std::string resumeToken;  // empty, or the token of a seat to return to
  template <class IO>
  void Fields(IO& io) {
    io.Name(appVersion), io.Name(region), io.Name(nickname), io(clientTimeMicros);
    io.Text(resumeToken, WireLimits::kMaxTokenBytes);
  }
};

struct PingMsg {
  static constexpr MessageType kType = MessageType::Ping;
  int64_t clientTimeMicros = 0;
  template <class IO>
  void Fields(IO& io) {
    io(clientTimeMicros);
  }
};

struct RegionPingMsg {
  static constexpr MessageType kType = MessageType::RegionPing;
  int64_t clientTimeMicros = 0;
  template <class IO>
  void Fields(IO& io) {
    io(clientTimeMicros);
  }
};

struct SetNicknameMsg {
  static constexpr MessageType kType = MessageType::SetNickname;
  std::string nickname;
  template <class IO>
  void Fields(IO& io) {
    io.Name(nickname);
  }
};

struct JoinRoomMsg {
  static constexpr MessageType kType = MessageType::JoinRoom;
  JoinMode mode = JoinMode::JoinOrCreate;
  std::string roomName;
  RoomOptions options;
  template <class IO>
  void Fields(IO& io) {
    io.Enum(mode, JoinMode::Join), io.Name(roomName), options.Fields(io);
  }
};

struct LeaveRoomMsg {
  static constexpr MessageType kType = MessageType::LeaveRoom;
  template <class IO>
  void Fields(IO&) {}
};

struct SetPropertiesMsg {
  static constexpr MessageType kType = MessageType::SetProperties;
  int32_t targetActor = 0;  // 0: the room
  PropertyTable properties;
  template <class IO>
  void Fields(IO& io) {
    io(targetActor), io.Table(properties);
  }
};

struct CallMsg {
  static constexpr MessageType kType = MessageType::Call;
  int32_t viewId = 0;
  CallTarget target = CallTarget::All;
  std::string method;
  std::vector<Value> args;
  template <class IO>
  void Fields(IO& io) {
    io.Id(viewId), io.Enum(target, CallTarget::OthersBuffered), io.Text(method, WireLimits::kMaxMethodBytes);
    io.Args(args);
  }
};

struct InstantiateMsg {
  static constexpr MessageType kType = MessageType::Instantiate;
  std::string templateName;
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<int32_t> viewIds;  // the first is the object's instantiation id
  template <class IO>
  void Fields(IO& io) {
    io.Name(templateName), io.Vec3(position), io.Quat(rotation), io.Ints(viewIds, WireLimits::kMaxViewIds);
  }
};

struct DestroyMsg {
  static constexpr MessageType kType = MessageType::Destroy;
  int32_t viewId = 0;  // instantiation id of the object
  template <class IO>
  void Fields(IO& io) {
    io(viewId);
  }
};

// A decoded state views its payload in the decoded bytes (no copy): whoever keeps
// the message keeps the bytes. Its fields after the view id are those of the
// StateEvent after the sender, so the server relays them as they came.
struct StateMsg {
  static constexpr MessageType kType = MessageType::State;
  int32_t viewId = 0;
  uint32_t sendClock = 0;            // the sender's room clock (NetTime) when it wrote the state, as ToStateClock
  std::span<const uint8_t> payload;  // the rest of the message
  template <class IO>
  void Fields(IO& io) {
    io.Id(viewId), io(sendClock), io.Rest(payload, WireLimits::kMaxStatePayloadBytes);
  }
};

struct SetMasterMsg {
  static constexpr MessageType kType = MessageType::SetMaster;
  int32_t actorNumber = 0;
  template <class IO>
  void Fields(IO& io) {
    io(actorNumber);
  }
};

struct SetLobbyFilterMsg {
  static constexpr MessageType kType = MessageType::SetLobbyFilter;
  PropertyTable match;        // lobby-listed values a room must have (empty: any room)
  bool joinableOnly = false;  // only open rooms with a free place
  template <class IO>
  void Fields(IO& io) {
    io.Table(match), io(joinableOnly);
  }
};

// --- server -> client -------------------------------------------------------------

struct WelcomeMsg {
  static constexpr MessageType kType = MessageType::Welcome;
  int64_t echoClientTimeMicros = 0;
  int64_t serverTimeMicros = 0;
  ResumeOutcome resume = ResumeOutcome::NotAsked;
  template <class IO>
  void Fields(IO& io) {
    io(echoClientTimeMicros), io(serverTimeMicros), io.Enum(resume, ResumeOutcome::SeatGone);
  }
};

struct KickMsg {
  static constexpr MessageType kType = MessageType::Kick;
  Reason reason = Reason::None;
  std::string detail;
  template <class IO>
  void Fields(IO& io) {
    io.Enum(reason, kLastReason), io.Text(detail);
  }
};

struct PongMsg {
  static constexpr MessageType kType = MessageType::Pong;
  int64_t echoClientTimeMicros = 0;
  int64_t serverTimeMicros = 0;
  template <class IO>
  void Fields(IO& io) {
    io(echoClientTimeMicros), io(serverTimeMicros);
  }
};

struct RegionPongMsg {
  static constexpr MessageType kType = MessageType::RegionPong;
  int64_t echoClientTimeMicros = 0;
  template <class IO>
  void Fields(IO& io) {
    io(echoClientTimeMicros);
  }
};

struct LobbyStateMsg {
  static constexpr MessageType kType = MessageType::LobbyState;
  int32_t playerCount = 0;  // clients of this application version on the server
  int32_t roomCount = 0;    // rooms of this lobby, listed or not
  // A list too long for one message comes in parts 0..partCount-1, in order; the
  // list is whole when the last part has arrived.
  uint16_t part = 0;
  uint16_t partCount = 1;
  std::vector<RoomInfo> rooms;
  template <class IO>
  void Fields(IO& io) {
    io(playerCount), io(roomCount), io(part), io(partCount), io.List(rooms, WireLimits::kMaxRoomsListed);
  }
};

struct JoinedRoomMsg {
  static constexpr MessageType kType = MessageType::JoinedRoom;
  std::string roomName;
  bool created = false;
  RoomOptions options;  // customProperties hold the room's current properties
  int32_t localActor = 0;
  int32_t masterActor = 0;
  std::vector<MemberInfo> members;    // in the room's order, the joiner included
  int64_t roomEpochServerMicros = 0;  // server time at which the room clock began
  int64_t serverTimeMicros = 0;
  bool resumed = false;      // back in a held seat after a reconnect
  std::string resumeToken;   // returns to this seat after a lost link (a secret of this client)
  uint16_t moreMembers = 0;  // members still to come in RoomMembers messages
  int32_t cachedEvents = 0;  // cached events that follow the member list
  template <class IO>
  void Fields(IO& io) {
    io.Name(roomName), io(created), options.Fields(io), io(localActor), io(masterActor);
    io.List(members, WireLimits::kMaxMembers), io(roomEpochServerMicros), io(serverTimeMicros);
    io(resumed), io.Text(resumeToken, WireLimits::kMaxTokenBytes), io(moreMembers), io(cachedEvents);
  }
};

struct RoomMembersMsg {
  static constexpr MessageType kType = MessageType::RoomMembers;
  std::vector<MemberInfo> members;  // in the room's order, after those already sent
  template <class IO>
  void Fields(IO& io) {
    io.List(members, WireLimits::kMaxMembers);
  }
};

// The answer to a JoinRoom for a room another shard holds, or to a Hello whose
// resume token names a seat on another shard: the client connects to port on the
// host it reached this server at and sends its Hello (and join) there.
struct RedirectMsg {
  static constexpr MessageType kType = MessageType::Redirect;
  uint8_t shard = 0;
  uint16_t port = 0;
  std::string roomName;  // the join being sent on; empty for a resume
  std::string host;      // the node that holds the room; empty: the host the client reached
  template <class IO>
  void Fields(IO& io) {
    io(shard), io(port), io.Name(roomName), io.Name(host);
  }
};

struct JoinFailedMsg {
  static constexpr MessageType kType = MessageType::JoinFailed;
  JoinMode mode = JoinMode::JoinOrCreate;
  bool wasCreate = false;  // the failure happened while creating
  JoinErrorCode code = JoinErrorCode::Ok;
  std::string message;
  template <class IO>
  void Fields(IO& io) {
    io.Enum(mode, JoinMode::Join), io(wasCreate), io.Enum(code, JoinErrorCode::ShardUnreachable), io.Text(message);
  }
};

struct LeftRoomMsg {
  static constexpr MessageType kType = MessageType::LeftRoom;
  template <class IO>
  void Fields(IO&) {}
};

struct MemberJoinedMsg {
  static constexpr MessageType kType = MessageType::MemberJoined;
  MemberInfo member;
  template <class IO>
  void Fields(IO& io) {
    member.Fields(io);
  }
};

struct MemberLeftMsg {
  static constexpr MessageType kType = MessageType::MemberLeft;
  int32_t actorNumber = 0;
  int32_t masterActor = 0;  // the master after the leave
  template <class IO>
  void Fields(IO& io) {
    io(actorNumber), io(masterActor);
  }
};

struct PropertiesChangedMsg {
  static constexpr MessageType kType = MessageType::PropertiesChanged;
  int32_t targetActor = 0;  // 0: the room
  int32_t senderActor = 0;  // 0: the server (a correction after a refusal)
  PropertyTable changed;
  template <class IO>
  void Fields(IO& io) {
    io(targetActor), io(senderActor), io.Table(changed);
  }
};

struct CallEventMsg {
  static constexpr MessageType kType = MessageType::CallEvent;
  int32_t senderActor = 0;  // stamped by the server
  int32_t viewId = 0;
  // The room clock in microseconds when the server relayed it: exact, and never
  // wrapped, since a buffered call is replayed long after.
  uint64_t roomTimeMicros = 0;
  std::string method;
  std::vector<Value> args;
  template <class IO>
  void Fields(IO& io) {
    io.Id(senderActor), io.Id(viewId), io.Micros(roomTimeMicros), io.Text(method, WireLimits::kMaxMethodBytes);
    io.Args(args);
  }
};

struct InstantiateEventMsg {
  static constexpr MessageType kType = MessageType::InstantiateEvent;
  int32_t senderActor = 0;
  double roomTime = 0.0;
  InstantiateMsg object;
  template <class IO>
  void Fields(IO& io) {
    io(senderActor), io(roomTime), object.Fields(io);
  }
};

struct DestroyEventMsg {
  static constexpr MessageType kType = MessageType::DestroyEvent;
  int32_t senderActor = 0;
  int32_t viewId = 0;
  template <class IO>
  void Fields(IO& io) {
    io(senderActor), io(viewId);
  }
};

struct StateEventMsg {
  static constexpr MessageType kType = MessageType::StateEvent;
  int32_t senderActor = 0;
  StateMsg state;
  template <class IO>
  void Fields(IO& io) {
    io.Id(senderActor), state.Fields(io);
  }
};

struct MasterChangedMsg {
  static constexpr MessageType kType = MessageType::MasterChanged;
  int32_t masterActor = 0;
  template <class IO>
  void Fields(IO& io) {
    io(masterActor);
  }
};

struct NicknameChangedMsg {
  static constexpr MessageType kType = MessageType::NicknameChanged;
  int32_t actorNumber = 0;
  std::string nickname;
  template <class IO>
  void Fields(IO& io) {
    io(actorNumber), io.Name(nickname);
  }
};

struct RefusalMsg {
  static constexpr MessageType kType = MessageType::Refusal;
  MessageType request = MessageType::Hello;
  Reason reason = Reason::None;
  std::string detail;
  template <class IO>
  void Fields(IO& io) {
    io.Enum(request, MessageType::RoomMembers), io.Enum(reason, kLastReason), io.Text(detail);
  }
};

using ClientMessage =
    std::variant<HelloMsg, PingMsg, SetNicknameMsg, JoinRoomMsg, LeaveRoomMsg, SetPropertiesMsg, CallMsg,
                 InstantiateMsg, DestroyMsg, StateMsg, SetMasterMsg, RegionPingMsg, SetLobbyFilterMsg>;
using ServerMessage = std::variant<WelcomeMsg, KickMsg, PongMsg, LobbyStateMsg, JoinedRoomMsg, JoinFailedMsg,
                                   LeftRoomMsg, MemberJoinedMsg, MemberLeftMsg, PropertiesChangedMsg, CallEventMsg,
                                   InstantiateEventMsg, DestroyEventMsg, StateEventMsg, MasterChangedMsg,
                                   NicknameChangedMsg, RefusalMsg, RegionPongMsg, RoomMembersMsg, RedirectMsg>;

// What an encoder reserves up front: the hot messages (states, calls, pings) fit,
// so encoding one allocates once.
inline constexpr size_t kEncodeReserveBytes = 128;

// Frames a message: version, type, fields. Empty when a field breaks the limits.
template <class Msg>
std::vector<uint8_t> Encode(const Msg& msg) {
  WireWriter w;
  w.raw().Reserve(kEncodeReserveBytes);
  w.raw().U8(kProtocolVersion);
  w.raw().U8(static_cast<uint8_t>(Msg::kType));
  const_cast<Msg&>(msg).Fields(w);
  if (!w.ok()) return {};
  return w.raw().Take();
}

template <class Message>
struct Decoded {
  DecodeError error = DecodeError::None;
  std::optional<Message> message;
  MessageType type = MessageType::Hello;  // the frame's type, when it was read
};

// A decoded State or StateEvent views its payload in bytes: keep them while the
// message is used.
Decoded<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes);
Decoded<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes);

// The StateEvent of a state as it came from its sender, into out (a buffer kept
// for the next): the sender's actor put in front of the state's own fields,
// which are copied as they are (DecodeClientMessage checked them).
void EncodeRelayedState(std::span<const uint8_t> stateBytes, int32_t senderActor, std::vector<uint8_t>& out);

}  // namespace net
