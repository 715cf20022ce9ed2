// The wire protocol of the multiplayer service: version, message types, limits and
// the codes that travel in refusals and disconnects. PROTOCOL.md beside this file
// describes every message field by field.
//
// Framing: every packet is [u8 kProtocolVersion][u8 MessageType][body]. Fields are
// little-endian fixed-width, but for the varints of ids, ints and times; strings
// and byte blobs are a u16 length and bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace net {

inline constexpr uint8_t kProtocolVersion = 4;

enum class MessageType : uint8_t {
  // client -> server
  Hello = 1,  // first message: app version, region, nickname
  Ping = 2,   // round-trip and clock probe
  SetNickname = 3,
  JoinRoom = 4,  // join, create or join-or-create by name, with room options
  LeaveRoom = 5,
  SetProperties = 6,    // room (target 0) or member properties
  Call = 7,             // remote call on a view
  Instantiate = 8,      // networked object creation
  Destroy = 9,          // networked object destruction
  State = 10,           // one state-stream message of a view
  SetMaster = 11,       // master hand-over
  RegionPing = 12,      // answered before Hello, to measure a region
  SetLobbyFilter = 13,  // which rooms the client's room list shows
  // server -> client
  Welcome = 32,
  Kick = 33,  // sent right before the server drops the peer
  Pong = 34,
  LobbyState = 35,  // room list and player count of the client's lobby
  JoinedRoom = 36,
  JoinFailed = 37,
  LeftRoom = 38,
  MemberJoined = 39,
  MemberLeft = 40,
  PropertiesChanged = 41,
  CallEvent = 42,
  InstantiateEvent = 43,
  DestroyEvent = 44,
  StateEvent = 45,
  MasterChanged = 46,
  NicknameChanged = 47,
  Refusal = 48,  // a request was refused; the peer stays connected
  RegionPong = 49,
  RoomMembers = 50,  // the rest of a JoinedRoom's member list
  Redirect = 51,     // the room (or the held seat) is on another shard: connect there
};
const char* ToString(MessageType type);
bool IsClientMessage(MessageType type);
bool IsServerMessage(MessageType type);

// Size and count limits that the decoder enforces on every message.
struct WireLimits {
  static constexpr size_t kMaxPacketBytes = 8192;        // whole packet, also the transport limit
  static constexpr size_t kMaxStringBytes = 1024;        // any string value or name
  static constexpr size_t kMaxKeyBytes = 64;             // property keys
  static constexpr size_t kMaxNameBytes = 64;            // room names, nicknames, versions, regions
  static constexpr size_t kMaxMethodBytes = 64;          // remote call method names
  static constexpr size_t kMaxTableEntries = 64;         // entries of one table on the wire
  static constexpr size_t kMaxArrayLength = 256;         // int arrays
  static constexpr size_t kMaxCallArgs = 16;             // arguments of one call
  static constexpr size_t kMaxLobbyKeys = 16;            // lobby-listed keys of a room
  static constexpr size_t kMaxViewIds = 16;              // views of one networked object
  static constexpr size_t kMaxStatePayloadBytes = 1024;  // one state-stream message
  static constexpr size_t kMaxRoomsListed = 500;         // rooms in one lobby state part
  static constexpr size_t kMaxTokenBytes = 64;           // a resume token
  static constexpr size_t kMaxMembers = 255;             // members of one room
};

// View ids: scene views use 1..kViewIdsPerActor-1; actor n allocates
// n * kViewIdsPerActor + 1 .. (n + 1) * kViewIdsPerActor - 1.
inline constexpr int32_t kViewIdsPerActor = 1000;
inline int32_t ViewOwnerActor(int32_t viewId) { return viewId / kViewIdsPerActor; }

// The room clock reads this many seconds when the room is created, so that a
// time taken in the room's first second is never mistaken for "no time".
inline constexpr double kRoomClockStartSeconds = 10.0;

// A state's send time on the wire: the room clock in whole microseconds, modulo
// 2^32 (it wraps every 71.6 minutes). A state is read within moments of being
// written, so the receiver takes the instant nearest its own room clock.
uint32_t ToStateClock(double roomSeconds);
double FromStateClock(uint32_t stateClock, double nearRoomSeconds);

// Who receives a remote call. "All" also runs at once on the sender's client.
enum class CallTarget : uint8_t { All = 0, Others = 1, MasterClient = 2, AllBuffered = 3, OthersBuffered = 4 };
const char* ToString(CallTarget target);

// How a JoinRoom request treats an existing or missing room.
enum class JoinMode : uint8_t { JoinOrCreate = 0, Create = 1, Join = 2 };

// Codes of a failed join or create (JoinFailed.code).
enum class JoinErrorCode : int16_t {
  Ok = 0,
  RoomFull = 1,
  RoomClosed = 2,
  RoomNotFound = 3,
  RoomExists = 4,
  TooManyRooms = 5,
  InvalidOptions = 6,
  AlreadyInRoom = 7,
  ServerFull = 8,
  // Said by the client library itself: the shard a join was sent to did not answer.
  ShardUnreachable = 9,
};
const char* ToString(JoinErrorCode code);

// Why a request was refused (Refusal.reason) or a peer dropped (Kick.reason).
enum class Reason : uint8_t {
  None = 0,
  MalformedMessage = 1,
  ProtocolMismatch = 2,
  NotInRoom = 3,
  NotMaster = 4,       // room property or other member's property write by a non-master
  NotOwner = 5,        // destroy or stream of another member's object
  MasterOnlyCall = 6,  // a call the game reserves for the master client
  TooManyProperties = 7,
  RateLimited = 8,
  InvalidViewId = 9,
  UnknownMember = 10,
  NotWelcome = 11,         // request before Hello
  TooManyViolations = 12,  // the peer kept breaking the rules
  ServerShutdown = 13,
  Timeout = 14,
  MessageTooLarge = 15,
  ClientLeft = 16,
  CreationOnlyKey = 17,  // a room key written at room creation only
  KeyWriteRule = 18,     // the key's write rule refuses this writer or this value
  InvalidName = 19,      // a nickname or room name with control characters or bad UTF-8
  HelloTimeout = 20,     // connected without a Hello in time
  SlowReader = 21,       // the peer's send queue outgrew its bound
  CacheFull = 22,        // the room's or the member's share of the event cache is used up
  TooLarge = 23,         // a value, a table or a relayed message beyond the byte limits
  ServerFull = 24,
};
inline constexpr Reason kLastReason = Reason::ServerFull;

// What a Hello carrying a resume token found (Welcome.resume).
enum class ResumeOutcome : uint8_t {
  NotAsked = 0,  // no token
  Resumed = 1,   // back in the held seat: a JoinedRoom with resumed set follows
  SeatGone = 2,  // the seat is gone (the hold ran out or the server restarted)
};
const char* ToString(Reason reason);

}  // namespace net
