// ServerCore: the room server's state and one handler per message. Internal to
// net/server; RoomServer.h is the public face.
//
// Every request is decoded and validated before its handler runs; every refusal
// goes through Refuse() and every drop through DropPeer(), each with a reason.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "net/protocol/Messages.h"
#include "net/protocol/TextCheck.h"
#include "net/server/RoomDirectory.h"
#include "net/server/RoomServer.h"
#include "net/server/ServerPeer.h"
#include "net/server/ServerRoom.h"
#include "net/server/ShardLink.h"
#include "net/server/ShardRoomList.h"

namespace net {

class ServerCore {
 public:
  ServerCore(ServerTransport& transport, const engine::Clock& clock, ServerConfig config, ShardLink shard = {});

  void Service(int timeoutMs);
  void Shutdown();
  ServerStats stats() const;
  const ServerConfig& config() const { return config_; }

 private:
  struct Lobby {
    std::vector<std::unique_ptr<ServerRoom>> rooms;  // creation order
    bool dirty = false;
    int64_t lastPushMicros = -1;
    uint64_t generation = 0;  // moves on with every change of the list
    // The unfiltered list as encoded at encodedGeneration (at encodedMicros),
    // shared by every peer that is being sent it; kept for one lobby interval.
    std::shared_ptr<const EncodedRoomList> encoded;
    uint64_t encodedGeneration = 0;
    int64_t encodedMicros = -1;
    uint64_t localChanges = 0;  // changes of this shard's own rooms and clients
    void Touch() {
      ++localChanges;
      TouchFromShards();
    }
    // Another shard's part of the list changed.
    void TouchFromShards() {
      dirty = true;
      ++generation;
    }
  };

  // ServerCore.cpp: events, decoding, sending, refusals and drops.
  void HandleEvent(TransportEvent& event);
  void HandleConnect(PeerId id);
  void HandlePacket(ServerPeer& peer, const TransportEvent& event);
  void Dispatch(ServerPeer& peer, ClientMessage& message);
  bool Admit(ServerPeer& peer, MessageType type);
  void CheckDeadlines();
  void SweepDropped();
  void CountLateness(double seconds);
  template <class Msg>
  void Send(PeerId peer, const Msg& msg, Delivery delivery = Delivery::Reliable);
  template <class Msg>
  void SendToRoom(ServerRoom& room, const Msg& msg, int32_t exceptActor, Delivery delivery = Delivery::Reliable);
  void SendBytesToRoom(ServerRoom& room, const std::vector<uint8_t>& bytes, int32_t exceptActor, Delivery delivery);
  void CollectRecipients(const ServerRoom& room, int32_t exceptActor);
  void Refuse(ServerPeer& peer, MessageType request, Reason reason, const std::string& detail, bool tellPeer = true);
  void LogRefusal(ServerPeer& peer, const std::string& line);
  void DropPeer(ServerPeer& peer, Reason reason, const std::string& detail);
  void ForgetPeer(PeerId id, const std::string& why, bool linkLost = false);
  void LeaveEverything(ServerPeer& peer, const std::string& why);
  std::string Describe(const ServerPeer& peer) const;
  int64_t now() const { return clock_.NowMicroseconds(); }

  // ServerCore_Lobby.cpp: hello, pings, nicknames, room lists.
  void Handle(ServerPeer& peer, const HelloMsg& msg);
  void Handle(ServerPeer& peer, const PingMsg& msg);
  void Handle(ServerPeer& peer, const RegionPingMsg& msg);
  void Handle(ServerPeer& peer, const SetNicknameMsg& msg);
  void Handle(ServerPeer& peer, const SetLobbyFilterMsg& msg);
  void PushLobbies(bool force);
  void SendLobbyState(ServerPeer& peer, bool current = false);
  void PumpRoomList(ServerPeer& peer);
  void ReleaseOldRoomLists();
  std::vector<LobbyStateMsg> BuildLobbyState(const ServerPeer& peer);
  bool Resume(ServerPeer& peer, const std::string& token);
  void MarkVersionDirty(const std::string& appVersion);

  // ServerCore_Rooms.cpp: join, leave, master client.
  void Handle(ServerPeer& peer, const JoinRoomMsg& msg);
  void JoinHere(ServerPeer& peer, const JoinRoomMsg& msg);
  void Handle(ServerPeer& peer, const LeaveRoomMsg& msg);
  void Handle(ServerPeer& peer, const SetMasterMsg& msg);
  JoinErrorCode CheckJoin(const ServerPeer& peer, const JoinRoomMsg& msg, ServerRoom* room) const;
  ServerRoom& CreateRoom(ServerPeer& peer, const JoinRoomMsg& msg);
  void AddMember(ServerPeer& peer, ServerRoom& room, bool created);
  void SendRoomTo(ServerPeer& peer, ServerRoom& room, RoomMember& member, bool created, bool resumed);
  void PumpBacklog(ServerPeer& peer);
  void QueueBehindReplay(PeerId id, const std::vector<uint8_t>& bytes);
  void RemoveMember(ServerPeer& peer, const std::string& why);
  void RemoveActor(ServerRoom& room, int32_t actor, const std::string& why);
  void HoldSeat(ServerPeer& peer);
  void ReleaseExpiredSeats();
  void PickPresentMaster(ServerRoom& room, const std::string& why);
  void RemoveMemberCache(ServerRoom& room, int32_t actor);
  template <class Pred>
  void EraseCached(ServerRoom& room, Pred pred);
  bool MakeCacheRoom(ServerRoom& room, RoomMember& member, size_t bytes);
  void CloseRoom(ServerRoom& room);
  ServerRoom* FindRoom(const std::string& lobbyKey, const std::string& name);
  bool IsFull(const ServerRoom& room) const {
    return room.isFull(static_cast<size_t>(config_.limits.maxMembersPerRoom));
  }
  ServerRoom* RoomOf(const ServerPeer& peer);

  // ServerCore_Shards.cpp: the rooms of the other shards, and sending clients there.
  bool RedirectJoin(ServerPeer& peer, const JoinRoomMsg& msg);
  bool RedirectResume(ServerPeer& peer, const std::string& token);
  void ExchangeRoomLists();
  // ServerCore_Directory.cpp: the rooms of the region's other nodes, and sending clients there.
  bool AskDirectory(ServerPeer& peer, const JoinRoomMsg& msg);
  void TakeDirectoryAnswers();
  void TakeRegionRooms();
  void ReleaseName(const ServerRoom& room);
  int RegionPlayers(const std::string& appVersion) const;
  std::shared_ptr<const ShardRoomList> BuildShardRoomList() const;
  std::string TokenPrefix() const;
  int OtherShardsPlayers(const std::string& appVersion) const;
  const ShardRoomList::Lobby* OtherShardLobby(int shard, const std::string& lobbyKey) const;

  // ServerCore_Relay.cpp: properties, calls, objects, streams.
  void Handle(ServerPeer& peer, const SetPropertiesMsg& msg);
  void Handle(ServerPeer& peer, const CallMsg& msg);
  void Handle(ServerPeer& peer, const InstantiateMsg& msg);
  void Handle(ServerPeer& peer, const DestroyMsg& msg);
  void Handle(ServerPeer& peer, const StateMsg& msg);
  Reason CheckPropertyWrite(const ServerPeer& peer, ServerRoom& room, const SetPropertiesMsg& msg,
                            std::string& why) const;
  void SendCorrection(ServerPeer& peer, ServerRoom& room, const SetPropertiesMsg& msg);
  bool IsMasterOnly(const std::string& method) const;
  double RoomTime(const ServerRoom& room) const;
  uint64_t RoomTimeMicros(const ServerRoom& room) const;
  ServerRoom* RoomForRequest(ServerPeer& peer, MessageType request);

  // ServerCore_Results.cpp: a finished round, told to the config's round result sink.
  void ReportRoundIfEnded(ServerRoom& room, std::optional<int32_t> statusBefore);

  ServerTransport& transport_;
  const engine::Clock& clock_;
  ServerConfig config_;
  std::map<PeerId, ServerPeer> peers_;
  std::map<std::string, Lobby> lobbies_;
  std::vector<TransportEvent> events_;
  ServerStats stats_;
  std::map<std::string, std::pair<std::string, std::string>> seats_;  // resume token -> lobby key, room
  int64_t lastQueueCheckMicros_ = 0;
  int64_t nextSliceMicros_ = 0;             // the next flush of a part of the peers
  int64_t slice_ = 0;                       // which part of the tick that is
  bool anyDropped_ = false;                 // some peer in peers_ is marked dropped
  std::vector<PeerId> recipients_;          // of the message being sent to a room
  std::vector<PeerId> catchingUp_;          // members of that room whose replay is on its way
  std::span<const uint8_t> currentPacket_;  // the bytes of the message being handled
  std::vector<uint8_t> relayBuffer_;        // a relayed state's bytes, kept for the next
  ShardLink shard_;
  // The latest room list of every other shard (none for this one), by shard index.
  std::vector<std::shared_ptr<const ShardRoomList>> otherShards_;
  // The rooms of the region's other nodes, as the directory last read them.
  std::shared_ptr<const RegionRooms> region_;
  // Joins waiting for the directory's word on who holds the room, by peer.
  struct PendingJoin {
    uint64_t serial = 0;
    std::string lobbyKey;
    JoinRoomMsg msg;
  };
  std::map<PeerId, PendingJoin> pendingJoins_;
  uint64_t nextClaimSerial_ = 0;
  int64_t lastShareMicros_ = -1;
  uint64_t sharedChanges_ = 0;  // the sum of the lobbies' localChanges when last shared
};

template <class Msg>
inline void ServerCore::Send(PeerId peer, const Msg& msg, Delivery delivery) {
  const auto bytes = Encode(msg);
  if (bytes.empty()) {
    engine::Log::Error(std::string("room-server: cannot encode ") + ToString(Msg::kType));
    return;
  }
  ++stats_.messagesSent;
  transport_.Send(peer, bytes, delivery);
}

template <class Msg>
inline void ServerCore::SendToRoom(ServerRoom& room, const Msg& msg, int32_t exceptActor, Delivery delivery) {
  const auto bytes = Encode(msg);
  if (bytes.empty()) {
    engine::Log::Error(std::string("room-server: cannot encode ") + ToString(Msg::kType) + " for room \"" +
                       EscapeForLog(room.name) + "\"");
    return;
  }
  SendBytesToRoom(room, bytes, exceptActor, delivery);
}

// Erases the cached events that pred selects, keeping the byte counts right.
template <class Pred>
inline void ServerCore::EraseCached(ServerRoom& room, Pred pred) {
  std::erase_if(room.cache, [&](const CachedEvent& e) {
    if (!pred(e)) return false;
    room.cacheBytes -= e.bytes;
    if (RoomMember* owner = room.FindMember(e.senderActor)) owner->cacheBytes -= e.bytes;
    return true;
  });
}

}  // namespace net
