// NetClient: the game's client of the multiplayer service.
//
// Connects to a region (or the best one, remembered in the game's RegionStore),
// lists the rooms of its lobby, joins or creates rooms, keeps the room's and the
// members' property tables, sends and receives remote calls, creates and
// destroys networked objects from template names, streams the state of the
// views it owns, and keeps the shared room clock and the round-trip time.
//
// Threading: frame thread only. With an engine, the client services itself in
// the engine's NetworkDispatch stage, and every callback, call handler and state
// read runs there; the owned views' streams are written in the FrameComplete
// stage, after every LateUpdate. Without an engine, the owner calls Service()
// (tools, tests), which also streams.
// Several clients may live in one process (one per engine); NetClient::Of finds
// an engine's client when it was added as the engine's subsystem. A client must
// be destroyed before its engine (a subsystem is).
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "net/client/ClientSettings.h"
#include "net/client/ClientState.h"
#include "net/client/NetCallbacks.h"
#include "net/client/NetPlayer.h"
#include "net/client/NetRoom.h"
#include "net/client/RegionProbe.h"
#include "net/protocol/Messages.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace net {

class NetView;

class NetClient {
 public:
  // engine may be none (no objects then); clock none uses the steady clock.
  NetClient(engine::Engine* engine, ClientSettings settings, const engine::Clock* clock = nullptr);
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  // The client added to an engine with engine.AddSubsystem<NetClient>(...), or none.
  static NetClient* Of(const engine::Engine& engine);

  // Connection ------------------------------------------------------------------
  // Starts connecting from the disconnected state; false otherwise or for an
  // unknown region. The outcome is OnConnectedToMaster or OnConnectionFailed.
  bool ConnectToRegion(const std::string& region, const std::string& appVersion);
  // The remembered best region, or else the region with the lowest round trip
  // among those that answer (which is then remembered).
  bool ConnectToBestRegion(const std::string& appVersion);
  void Disconnect();
  ClientState state() const { return state_; }
  bool isConnected() const { return state_ == ClientState::Connected; }
  bool inRoom() const { return room_ != nullptr; }
  // Smoothed round-trip time to the server in milliseconds (0 before connecting).
  int GetPing() const { return static_cast<int>(rttMs_ + 0.5); }
  const std::string& region() const { return region_; }
  // The remembered best region, empty when there is none.
  std::string bestRegion() const;
  const std::map<std::string, int>& regionPings() const { return regionPings_; }

  // Lobby -----------------------------------------------------------------------
  const std::vector<RoomInfo>& GetRoomList() const { return roomList_; }
  // The server lists only the rooms whose lobby-listed values equal those of match
  // (and, with joinableOnly, that are open and not full); kept across connections.
  void SetRoomListFilter(const PropertyTable& match, bool joinableOnly);
  int countOfPlayers() const { return countOfPlayers_; }
  int countOfRooms() const { return countOfRooms_; }

  // Rooms -----------------------------------------------------------------------
  void SetNickname(const std::string& nickname);
  const std::string& nickname() const { return nickname_; }
  // Joins the room, or creates it with options when there is none of that name.
  // The outcome is OnJoinedRoom (after OnCreatedRoom when created) or
  // OnCreateRoomFailed / OnJoinRoomFailed with the service's code and message.
  bool JoinOrCreateRoom(const std::string& roomName, const RoomOptions& options);
  bool JoinRoom(const std::string& roomName);
  bool CreateRoom(const std::string& roomName, const RoomOptions& options);
  // OnLeftRoom follows; every networked object is then destroyed here. While
  // reconnecting, the client stops trying: OnLeftRoom, then OnDisconnected.
  bool LeaveRoom();
  NetRoom* currentRoom() const { return room_.get(); }
  NetPlayer* localPlayer() const;
  NetPlayer* masterClient() const;
  bool isMasterClient() const;
  // Hands the master role over; only the master may. This client stops being
  // master at once; OnMasterClientSwitched follows when the server confirms.
  bool SetMasterClient(NetPlayer* player);
  // The room's members in the service's order; empty outside a room.
  std::vector<NetPlayer*> playerList() const;
  std::vector<NetPlayer*> otherPlayers() const;
  NetPlayer* FindPlayer(int32_t actorNumber) const;
  // A member reference read from a table or argument: the member, or none when
  // the value is none, not a reference, or the member has left.
  NetPlayer* ResolvePlayer(const Value* value) const;

  // Time ------------------------------------------------------------------------
  // The shared room clock in seconds (the server's clock outside a room).
  double time() const;

  // Networked objects -----------------------------------------------------------
  // Builds the template here at once, owned by the local member, and on every
  // other client (also late joiners, while it exists). None outside a room.
  engine::GameObject* Instantiate(std::string_view templateName, const engine::Vector3& position,
                                  const engine::Quaternion& rotation);
  // Destroys a networked object here and everywhere; its owner or the master only.
  void Destroy(engine::GameObject* object);
  int sendRate() const { return sendRate_; }
  void SetSendRate(int messagesPerSecond);

  // Incoming messages -----------------------------------------------------------
  // While paused, messages wait in order and nothing is delivered or streamed.
  void SetMessageQueueRunning(bool running) { queueRunning_ = running; }
  bool isMessageQueueRunning() const { return queueRunning_; }

  void AddCallbackTarget(NetCallbacks* target);
  void RemoveCallbackTarget(NetCallbacks* target);

  // How long the seat is sought again after the link dropped, the application's
  // time in the background included (the server holds seats as long by default).
  void SetBackgroundTimeout(double seconds) { settings_.reconnectWindowSeconds = std::max(0.0, seconds); }
  double backgroundTimeout() const { return settings_.reconnectWindowSeconds; }

  // Polls the transport, delivers what is due and sends what is due.
  void Service();

  // Used by NetView.
  void RegisterView(NetView& view);
  void UnregisterView(NetView& view);
  NetView* FindView(int32_t viewId) const;
  void SendCall(NetView& view, std::string_view method, CallTarget target, std::vector<Value> args);
  bool SendPropertyUpdate(int32_t targetActor, const PropertyTable& update);
  uint64_t bytesSent() const;
  uint64_t bytesReceived() const;
  // States dropped because a newer one of the same stream had come first.
  uint64_t statesOvertaken() const { return statesOvertaken_; }

 private:
  struct Incoming {
    std::optional<ServerMessage> message;
    bool disconnected = false;
    std::string reason;
    uint32_t connection = 0;     // connectionSerial_ of the connection it came from
    std::vector<uint8_t> bytes;  // what message was decoded from, which it may view
  };
  using Connection = std::unique_ptr<ClientTransport>;

  // NetClient.cpp: connection, clock, sending.
  void SetState(ClientState state);
  bool StartConnection(const std::string& region);
  bool ConnectAgainLater(const std::string& why);
  void ServiceConnectRetry();
  void PollTransport();
  void OnTransportEvent(TransportEvent& event);
  void CheckTimeouts();
  void SendPing();
  void TakeClockSample(int64_t echoClientMicros, int64_t serverMicros);
  int64_t ServerNowMicros() const;
  template <class Msg>
  bool Send(const Msg& msg, Delivery delivery = Delivery::Reliable);
  template <class F>
  void ForEachTarget(F call);
  int64_t now() const { return clock_->NowMicroseconds(); }

  // NetClient_Regions.cpp: best-region probes.
  void StartRegionProbes();
  void ServiceRegionProbes();
  void FinishRegionProbes();
  void ForgetRememberedRegion();
  const RegionAddress* FindRegion(const std::string& code) const;

  // NetClient_Dispatch.cpp: one handler per server message.
  void DeliverQueued();
  void Deliver(Incoming& incoming);
  void Handle(const WelcomeMsg& msg);
  void Handle(const KickMsg& msg);
  void Handle(const PongMsg& msg);
  void Handle(const RegionPongMsg& msg);
  void Handle(const LobbyStateMsg& msg);
  void Handle(const JoinedRoomMsg& msg);
  void Handle(const JoinFailedMsg& msg);
  void Handle(const LeftRoomMsg& msg);
  void Handle(const MemberJoinedMsg& msg);
  void Handle(const MemberLeftMsg& msg);
  void Handle(const PropertiesChangedMsg& msg);
  void Handle(const CallEventMsg& msg);
  void Handle(const InstantiateEventMsg& msg);
  void Handle(const DestroyEventMsg& msg);
  void Handle(const StateEventMsg& msg);
  void Handle(const MasterChangedMsg& msg);
  void Handle(const NicknameChangedMsg& msg);
  void Handle(const RefusalMsg& msg);
  void Handle(const RoomMembersMsg& msg);
  void Handle(const RedirectMsg& msg);
  void OnConnectionLost(const std::string& reason);
  void ClearRoom();
  // NetClient_Reconnect.cpp: returning to the seat after a lost link.
  bool StartReconnecting(const std::string& reason);
  void ServiceReconnect();
  void GiveUpReconnecting(const std::string& reason);
  void FinishJoin();
  void ApplyResumedRoom(const JoinedRoomMsg& snapshot);
  bool TakeReplayed(int32_t objectId, bool isInstantiation);
  void FinishReplay();

  // NetClient_Redirect.cpp: following the server to the shard that holds a room.
  void StartHop(const RedirectMsg& msg);
  void FollowResumeRedirect(const RedirectMsg& msg);
  void PollHop();
  void OnHopEvent(TransportEvent& event);
  void FinishHop();
  void FailHop(const std::string& why);
  void CheckHopTimeout();
  void Adopt(Connection connection, const std::string& address);
  std::string ReconnectAddress() const;

  // NetClient_Objects.cpp: networked objects and streams.
  bool SendJoin(JoinMode mode, const std::string& roomName, const RoomOptions& options);
  int32_t AllocateViewId();
  void BuildRemoteObject(const InstantiateEventMsg& msg);
  void DestroyObjectsOf(int32_t actor);
  void DestroyAllObjects();
  void SendDueStates();
  void SendStreams();
  void PruneDepartedMembers();

  engine::Engine* engine_;
  ClientSettings settings_;
  engine::SteadyClock steadyClock_;
  const engine::Clock* clock_;
  int hookId_ = 0;
  int streamHookId_ = 0;

  ClientState state_ = ClientState::Disconnected;
  Connection connection_;
  std::string address_;            // where connection_ goes
  uint32_t connectionSerial_ = 0;  // moves on whenever connection_ is replaced
  // The connection to the shard that holds the room being joined, until it
  // welcomes this client; then it takes the place of connection_.
  Connection hop_;
  std::string hopAddress_;
  int64_t hopStartMicros_ = 0;
  std::optional<JoinRoomMsg> lastJoin_;  // the join under way, to send on to another shard
  int64_t joinStartMicros_ = 0;          // when that join was asked for
  uint64_t statesOvertaken_ = 0;
  std::optional<RedirectMsg> hopRedirect_;  // the shard being reached, for another attempt
  int64_t nextHopMicros_ = -1;              // another attempt is due then (-1: none)
  double hopRetrySeconds_ = 0.0;
  std::string roomAddress_;  // the shard that holds the room (and the seat)
  int reconnectAttempts_ = 0;
  std::string appVersion_;
  std::string region_;
  std::string nickname_;
  std::string pendingFailure_;         // the server's kick reason, reported with the disconnect
  int64_t connectStartMicros_ = 0;     // when the attempt under way started
  int64_t connectDeadlineMicros_ = 0;  // the first connection is tried until then
  int64_t nextConnectMicros_ = -1;     // the next attempt is due then (-1: none)
  double connectRetrySeconds_ = 0.0;
  int64_t lastPingMicros_ = 0;
  double rttMs_ = 0.0;
  bool rttMeasured_ = false;
  int64_t clockOffsetMicros_ = 0;  // server clock minus local clock
  double bestSampleRttMs_ = 1e9;
  int clockSamples_ = 0;
  mutable double lastRoomTime_ = 0.0;

  std::vector<RegionProbe> probes_;
  std::map<std::string, int> regionPings_;
  bool viaRememberedRegion_ = false;  // the connection under way goes to the remembered region

  std::vector<RoomInfo> roomList_;
  int countOfPlayers_ = 0;
  int countOfRooms_ = 0;

  std::unique_ptr<NetRoom> room_;
  std::unique_ptr<NetRoom> lastRoom_;  // keeps players alive for late readers
  int32_t localActor_ = 0;
  int64_t roomEpochServerMicros_ = 0;
  bool joining_ = false;
  bool leaving_ = false;
  bool masterSwitchPending_ = false;  // handed the master role over, not yet confirmed
  std::string resumeToken_;           // returns to the seat after a lost link; never logged
  bool shutdownHeard_ = false;        // the server's last word was that it shuts down
  int64_t reconnectStartMicros_ = 0;
  int64_t nextAttemptMicros_ = 0;
  double retrySeconds_ = 0.0;
  std::string lostReason_;
  bool rejoining_ = false;  // the seat was gone: joining the room by name again
  enum class JoinKind { Joined, Resumed, Rejoined };
  JoinKind joinKind_ = JoinKind::Joined;
  bool joinCreated_ = false;
  int pendingMembers_ = 0;                       // members of a JoinedRoom still to come
  std::optional<JoinedRoomMsg> resumeSnapshot_;  // the room as the server has it, on a resume
  int replayLeft_ = 0;                           // cached events of a resume still to come
  std::set<int32_t> unconfirmedObjects_;         // kept through a resume, not yet named by its replay
  std::set<int32_t> rebuiltObjects_;             // built anew by a resume's replay
  std::vector<RoomInfo> roomListParts_;          // a room list arriving in parts
  SetLobbyFilterMsg roomListFilter_;

  std::deque<Incoming> queue_;
  std::vector<uint8_t> statePayload_;  // the state being sent, kept for the next
  bool queueRunning_ = true;
  std::vector<NetCallbacks*> targets_;

  std::map<int32_t, NetView*> views_;
  std::map<int32_t, engine::Handle<engine::GameObject>> objects_;  // instantiation id -> root
  int32_t nextLocalView_ = 1;
  int sendRate_ = 10;
  int64_t lastStateSendMicros_ = 0;
};

template <class Msg>
inline bool NetClient::Send(const Msg& msg, Delivery delivery) {
  if (!connection_) return false;
  const auto bytes = Encode(msg);
  if (bytes.empty()) {
    engine::Log::Error(std::string("net: ") + ToString(Msg::kType) + " not sent: a value breaks the protocol limits");
    return false;
  }
  connection_->Send(bytes, delivery);
  return true;
}

template <class F>
inline void NetClient::ForEachTarget(F call) {
  // A callback may add or remove targets: walk a copy, skip the removed.
  const auto snapshot = targets_;
  for (NetCallbacks* target : snapshot) {
    if (std::find(targets_.begin(), targets_.end(), target) != targets_.end()) call(*target);
  }
}

}  // namespace net
