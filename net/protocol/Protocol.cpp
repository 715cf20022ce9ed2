// Protocol: names of the message types and codes, for log lines.
#include "net/protocol/Protocol.h"

#include <cmath>

namespace net {

// Turns protocol enum values into names, sorts message types by direction, and converts the room
// clock to and from a 32-bit count of microseconds. The name functions return string literals,
// which callers must not free, and fall back to "Unknown" for a value without a case. The
// direction tests compare numeric ranges and back the frame checks in DecodeFrame. The two clock
// functions are a pair: the first drops the high bits, and the second restores them from a nearby
// time.
const char* ToString(MessageType type) {
  switch (type) {
    case MessageType::Hello: return "Hello";
    case MessageType::Ping: return "Ping";
    case MessageType::SetNickname: return "SetNickname";
    case MessageType::JoinRoom: return "JoinRoom";
    case MessageType::LeaveRoom: return "LeaveRoom";
    case MessageType::SetProperties: return "SetProperties";
    case MessageType::Call: return "Call";
    case MessageType::Instantiate: return "Instantiate";
    case MessageType::Destroy: return "Destroy";
    case MessageType::State: return "State";
    case MessageType::SetMaster: return "SetMaster";
    case MessageType::RegionPing: return "RegionPing";
    case MessageType::SetLobbyFilter: return "SetLobbyFilter";
    case MessageType::Welcome: return "Welcome";
    case MessageType::Kick: return "Kick";
    case MessageType::Pong: return "Pong";
    case MessageType::LobbyState: return "LobbyState";
    case MessageType::JoinedRoom: return "JoinedRoom";
    case MessageType::JoinFailed: return "JoinFailed";
    case MessageType::LeftRoom: return "LeftRoom";
    case MessageType::MemberJoined: return "MemberJoined";
    case MessageType::MemberLeft: return "MemberLeft";
    case MessageType::PropertiesChanged: return "PropertiesChanged";
    case MessageType::CallEvent: return "CallEvent";
    case MessageType::InstantiateEvent: return "InstantiateEvent";
    case MessageType::DestroyEvent: return "DestroyEvent";
    case MessageType::StateEvent: return "StateEvent";
    case MessageType::MasterChanged: return "MasterChanged";
    case MessageType::NicknameChanged: return "NicknameChanged";
    case MessageType::Refusal: return "Refusal";
    case MessageType::RegionPong: return "RegionPong";
    case MessageType::RoomMembers: return "RoomMembers";
    case MessageType::Redirect: return "Redirect";
  }
  // Reachable with received data, because DecodeFrame casts any type byte to MessageType before it
  // is known to be valid.
  return "Unknown";
}

// A range test rather than a list: it relies on the client types being numbered together from
// Hello to SetLobbyFilter. A client type added past that end needs the bound moved, or DecodeFrame
// will reject it even when it is in ClientMessage.
bool IsClientMessage(MessageType type) {
  const auto v = static_cast<uint8_t>(type);
  return v >= static_cast<uint8_t>(MessageType::Hello) && v <= static_cast<uint8_t>(MessageType::SetLobbyFilter);
}

bool IsServerMessage(MessageType type) {
  const auto v = static_cast<uint8_t>(type);
  // Redirect is the upper bound, so a server type numbered after it must take its place here.
  return v >= static_cast<uint8_t>(MessageType::Welcome) && v <= static_cast<uint8_t>(MessageType::Redirect);
}

const char* ToString(CallTarget target) {
  switch (target) {
    case CallTarget::All: return "All";
    case CallTarget::Others: return "Others";
    case CallTarget::MasterClient: return "MasterClient";
    case CallTarget::AllBuffered: return "AllBuffered";
    case CallTarget::OthersBuffered: return "OthersBuffered";
  }
  return "Unknown";
}

// JoinFailedMsg accepts codes up to ShardUnreachable when decoding, so a code added after that one
// needs the bound there raised as well as a case here.
const char* ToString(JoinErrorCode code) {
  switch (code) {
    case JoinErrorCode::Ok: return "Ok";
    case JoinErrorCode::RoomFull: return "RoomFull";
    case JoinErrorCode::RoomClosed: return "RoomClosed";
    case JoinErrorCode::RoomNotFound: return "RoomNotFound";
    case JoinErrorCode::RoomExists: return "RoomExists";
    case JoinErrorCode::TooManyRooms: return "TooManyRooms";
    case JoinErrorCode::InvalidOptions: return "InvalidOptions";
    case JoinErrorCode::AlreadyInRoom: return "AlreadyInRoom";
    case JoinErrorCode::ServerFull: return "ServerFull";
    case JoinErrorCode::ShardUnreachable: return "ShardUnreachable";
  }
  return "Unknown";
}

const char* ToString(Reason reason) {
  switch (reason) {
    case Reason::None: return "None";
    case Reason::MalformedMessage: return "MalformedMessage";
    case Reason::ProtocolMismatch: return "ProtocolMismatch";
    case Reason::NotInRoom: return "NotInRoom";
    case Reason::NotMaster: return "NotMaster";
    case Reason::NotOwner: return "NotOwner";
    case Reason::MasterOnlyCall: return "MasterOnlyCall";
    case Reason::TooManyProperties: return "TooManyProperties";
    case Reason::RateLimited: return "RateLimited";
    case Reason::InvalidViewId: return "InvalidViewId";
    case Reason::UnknownMember: return "UnknownMember";
    case Reason::NotWelcome: return "NotWelcome";
    case Reason::TooManyViolations: return "TooManyViolations";
    case Reason::ServerShutdown: return "ServerShutdown";
    case Reason::Timeout: return "Timeout";
    case Reason::MessageTooLarge: return "MessageTooLarge";
    case Reason::ClientLeft: return "ClientLeft";
    case Reason::CreationOnlyKey: return "CreationOnlyKey";
    case Reason::KeyWriteRule: return "KeyWriteRule";
    case Reason::InvalidName: return "InvalidName";
    case Reason::HelloTimeout: return "HelloTimeout";
    case Reason::SlowReader: return "SlowReader";
    case Reason::CacheFull: return "CacheFull";
    case Reason::TooLarge: return "TooLarge";
    // JoinErrorCode has a ServerFull with the same text, so a log line should also say which kind
    // of code it prints.
    case Reason::ServerFull: return "ServerFull";
  }
  return "Unknown";
}

uint32_t ToStateClock(double roomSeconds) {
  // Rounds to whole microseconds and keeps the low 32 bits, so the clock wraps about every 71.6
  // minutes: 5000 s is 5000000000 microseconds and becomes 705032704. The steps through 64-bit
  // integers matter, since converting an out-of-range double straight to uint32_t is undefined.
  return static_cast<uint32_t>(static_cast<uint64_t>(std::llround(roomSeconds * 1e6)));
}

// The result is right only if the true time lies within about 35.8 minutes (2^31 microseconds) of
// nearRoomSeconds; beyond that it lands a whole wrap away.
double FromStateClock(uint32_t stateClock, double nearRoomSeconds) {
  const int64_t near = std::llround(nearRoomSeconds * 1e6);
  // The difference modulo 2^32, taken as the signed distance from near.
  const auto ahead = static_cast<int32_t>(stateClock - static_cast<uint32_t>(static_cast<uint64_t>(near)));
  // The sum is made in 64 bits, so it carries across a wrap. With near at 4294.9 s and a stamp of
  // 100000, ahead is 167296 and the result 4295.067296 s. A stamp from before near gives a
  // negative ahead and an earlier time.
  return static_cast<double>(near + ahead) / 1e6;
}

}  // namespace net
