// Scenarios: idle connections, a slow reader, and a lobby of many rooms.
#include "Scenarios.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "net/protocol/Messages.h"
#include "net/server/RoomServer.h"
#include "net/transport/EnetTransport.h"
#include "net/transport/LoopbackNetwork.h"
#include "rules/GameMode.h"

namespace loadtest {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point begin) { return std::chrono::duration<double>(Clock::now() - begin).count(); }

// A bare connection: connects, says Hello, and from then on only keeps the link
// alive (answers the transport, sends nothing of its own).
struct Bare {
  std::unique_ptr<net::ClientTransport> transport;
  bool greeted = false;
  bool lost = false;
  void Poll(const std::string& version) {
    std::vector<net::TransportEvent> events;
    transport->Poll(events, 0);
    for (auto& e : events) {
      if (e.kind == net::TransportEvent::Kind::Connected) {
        transport->Send(net::Encode(net::HelloMsg{version, "eu", "Idle", 0, ""}), net::Delivery::Reliable);
        greeted = true;
      }
      if (e.kind == net::TransportEvent::Kind::Disconnected) lost = true;
    }
    transport->Flush();
  }
};

}  // namespace

long ResidentKiB(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

int RunIdle(const ScenarioOptions& o) {
  const std::string version = "vantorq-idle-" + std::to_string(getpid());
  const long before = ResidentKiB(o.serverPid);
  std::vector<Bare> bare(static_cast<size_t>(o.clients));
  for (auto& b : bare) {
    b.transport = net::CreateEnetClientTransport(10000);
    if (!b.transport || !b.transport->Connect(o.server)) b.lost = true;
  }
  const auto begin = Clock::now();
  long peak = before;
  while (Since(begin) < o.seconds) {
    for (auto& b : bare) {
      if (!b.lost) b.Poll(version);
    }
    peak = std::max(peak, ResidentKiB(o.serverPid));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  int alive = 0;
  for (auto& b : bare) alive += b.greeted && !b.lost;
  const long with = ResidentKiB(o.serverPid);
  bare.clear();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  nlohmann::json line;
  line["scenario"] = "idle";
  line["connections"] = o.clients;
  line["greetedAndAlive"] = alive;
  line["seconds"] = o.seconds;
  line["serverRssKiBBefore"] = before;
  line["serverRssKiBWithConnections"] = with;
  line["serverRssKiBPeak"] = peak;
  line["serverRssKiBAfter"] = ResidentKiB(o.serverPid);
  std::cout << line.dump() << std::endl;
  return alive == o.clients ? 0 : 1;
}

namespace {

// A member of the slow-reader room: streams a soldier and calls ten times a second.
struct Member {
  std::unique_ptr<engine::Engine> engine;
  net::NetClient* client = nullptr;
  engine::GameObject* soldier = nullptr;
  Member(const std::string& server, const std::string& name) : engine(std::make_unique<engine::Engine>()) {
    net::ClientSettings settings;
    settings.regions = {{"eu", server}};
    settings.transportFactory = [] { return net::CreateEnetClientTransport(10000); };
    settings.nickname = name;
    client = &engine->AddSubsystem<net::NetClient>(engine.get(), settings);
    engine->templates().Register("Soldier", [](engine::Engine& e) {
      engine::GameObject* root = e.CreateObject("Soldier");
      root->AddComponent<net::NetView>()->RegisterTypedCall<std::string>("Say", [](const std::string&, const auto&) {});
      return root;
    });
  }
  void Frame(const std::string& version, bool stream) {
    engine->Frame(0.01);
    if (client->state() == net::ClientState::Disconnected && soldier == nullptr) {
      client->ConnectToRegion("eu", version);
    }
    if (client->isConnected() && !client->inRoom()) client->JoinOrCreateRoom("slow", {});
    if (!stream || !client->inRoom()) return;
    if (soldier == nullptr)
      soldier = client->Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
  }
};

}  // namespace

int RunSlowReader(const ScenarioOptions& o) {
  const std::string version = "vantorq-slow-" + std::to_string(getpid());
  std::vector<std::unique_ptr<Member>> streamers;
  for (int i = 0; i < o.clients; ++i) streamers.push_back(std::make_unique<Member>(o.server, "S" + std::to_string(i)));
  Member slow(o.server, "Slow");
  // The slow reader's client comes back by itself after each drop; count them.
  struct Watch : net::NetCallbacks {
    int interruptions = 0;
    int rejoins = 0;
    void OnConnectionInterrupted(const std::string&) override { ++interruptions; }
    void OnRoomRejoined() override { ++rejoins; }
  } watch;
  slow.client->AddCallbackTarget(&watch);
  // Everyone in the room first, the slow reader among them.
  const auto joinBegin = Clock::now();
  while (Since(joinBegin) < 30.0) {
    bool all = slow.client->inRoom();
    for (auto& s : streamers) {
      s->Frame(version, true);
      all = all && s->soldier != nullptr;
    }
    slow.Frame(version, false);
    if (all) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const std::string text(600, 'w');
  nlohmann::json samples = nlohmann::json::array();
  const auto begin = Clock::now();
  double nextSample = 0.0, nextSlowFrame = 1.0, nextCall = 0.0;
  while (Since(begin) < o.seconds) {
    const double t = Since(begin);
    for (auto& s : streamers) s->Frame(version, true);
    if (t >= nextCall) {  // each streamer calls the room ten times a second
      for (auto& s : streamers) {
        if (s->soldier != nullptr && s->client->inRoom()) {
          s->soldier->GetComponent<net::NetView>()->RPC("Say", net::CallTarget::Others, text);
        }
      }
      nextCall += 0.1;
    }
    if (t >= nextSlowFrame) {  // the slow reader takes its data once a second
      slow.Frame(version, false);
      nextSlowFrame += 1.0;
    }
    if (t >= nextSample) {
      samples.push_back({{"second", std::round(t)}, {"serverRssKiB", ResidentKiB(o.serverPid)}});
      nextSample += std::max(1.0, o.seconds / 30.0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  nlohmann::json line;
  line["scenario"] = "slow-reader";
  line["streamers"] = o.clients;
  line["callBytes"] = text.size();
  line["callsPerStreamerPerSecond"] = 10;
  line["seconds"] = o.seconds;
  line["slowReaderInterruptions"] = watch.interruptions;
  line["slowReaderRejoins"] = watch.rejoins;
  line["samples"] = samples;
  std::cout << line.dump() << std::endl;
  return 0;
}

namespace {

// The game's own room options: the map, the mode and the rules, all listed.
net::RoomOptions GameRoomOptions(const std::string& mapName) {
  net::RoomOptions options;
  options.maxPlayers = 10;
  options.customProperties = {
      {"MapName", net::Value(mapName)},      {"GameMode", net::Value(std::string(GameMode::kFreeForAll))},
      {"RoundDuration", net::Value(300.0f)}, {"RpgOnly", net::Value(false)},
      {"SniperOnly", net::Value(false)},     {"PistolOnly", net::Value(false)},
      {"IsArms", net::Value(false)},         {"KillLimit", net::Value(25)}};
  options.lobbyKeys = {"MapName",    "GameMode",   "RoundDuration", "RpgOnly",
                       "SniperOnly", "PistolOnly", "IsArms",        "KillLimit"};
  return options;
}

// A room's creator over UDP: says Hello and creates its room; a room of another
// shard is created there after the redirect, as the client library does, and the
// first connection is dropped.
struct Creator {
  std::unique_ptr<net::ClientTransport> first;
  std::unique_ptr<net::ClientTransport> shard;  // after a redirect
  bool created = false;
  bool failed = false;
  // Takes in what arrived on one of the connections; a redirect's address goes to shardAddress.
  void Take(net::ClientTransport& t, const std::string& version, const std::string& name,
            const net::RoomOptions& options, std::string& shardAddress) {
    std::vector<net::TransportEvent> events;
    t.Poll(events, 0);
    for (auto& e : events) {
      if (e.kind == net::TransportEvent::Kind::Connected) {
        t.Send(net::Encode(net::HelloMsg{version, "eu", name, 0, ""}), net::Delivery::Reliable);
        t.Send(net::Encode(net::JoinRoomMsg{net::JoinMode::Create, name, options}), net::Delivery::Reliable);
      }
      if (e.kind == net::TransportEvent::Kind::Disconnected && !created) failed = true;
      if (e.kind != net::TransportEvent::Kind::Received) continue;
      const auto decoded = net::DecodeServerMessage(e.bytes);
      if (!decoded.message) continue;
      if (const auto* redirect = std::get_if<net::RedirectMsg>(&*decoded.message)) {
        shardAddress = "127.0.0.1:" + std::to_string(redirect->port);
      }
      if (std::holds_alternative<net::JoinedRoomMsg>(*decoded.message)) created = true;
      if (std::holds_alternative<net::JoinFailedMsg>(*decoded.message)) failed = true;
    }
    t.Flush();
  }
  void Poll(const std::string& version, const std::string& name, const net::RoomOptions& options) {
    std::string shardAddress;
    if (first) Take(*first, version, name, options, shardAddress);
    if (!shardAddress.empty() && !shard) {
      shard = net::CreateEnetClientTransport(10000);
      if (!shard || !shard->Connect(shardAddress)) failed = true;
    }
    if (shard) {
      std::string ignored;
      Take(*shard, version, name, options, ignored);
      if (created && first) {  // in the room on its shard: the first connection goes
        first->Disconnect();
        first->Flush();
        first.reset();
      }
    }
  }
};

// Over UDP: rooms with long listed values, each held by its creator's connection,
// created in batches (every client enters through the first shard, whose peers
// are bounded); the list is far more than one message and a reader's queue would
// overflow if it came all at once. The server's memory before and with the rooms.
int RunLobbyOverUdp(const ScenarioOptions& o) {
  const std::string version = "vantorq-lobby-" + std::to_string(getpid());
  const net::RoomOptions options = GameRoomOptions(std::string(800, 'm'));
  const long rssBefore = ResidentKiB(o.serverPid);
  std::vector<Creator> creators(static_cast<size_t>(o.rooms));
  const auto createBegin = Clock::now();
  constexpr size_t kBatch = 250;
  size_t started = 0;
  size_t done = 0;
  while (done < creators.size() && Since(createBegin) < 300.0) {
    while (started < creators.size() && started < done + kBatch) {
      Creator& c = creators[started++];
      c.first = net::CreateEnetClientTransport(10000);
      if (!c.first || !c.first->Connect(o.server)) c.failed = true;
    }
    done = 0;
    for (size_t i = 0; i < started; ++i) {
      Creator& c = creators[i];
      if (!c.failed) c.Poll(version, "Room " + std::to_string(i), options);
      done += c.failed || c.created;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  size_t created = 0;
  for (const Creator& c : creators) created += c.created;
  const double createSeconds = Since(createBegin);
  const long rssWithRooms = ResidentKiB(o.serverPid);
  auto keepAlive = [&] {
    for (size_t i = 0; i < creators.size(); ++i) {
      if (!creators[i].failed) creators[i].Poll(version, "Room " + std::to_string(i), options);
    }
  };
  engine::Engine engine;
  net::ClientSettings settings;
  settings.regions = {{"eu", o.server}};
  settings.transportFactory = [] { return net::CreateEnetClientTransport(10000); };
  auto& client = engine.AddSubsystem<net::NetClient>(&engine, settings);
  std::string failure;
  struct Watch : net::NetCallbacks {
    std::string* failure;
    void OnDisconnected(const std::string& r) override { *failure = r; }
    void OnConnectionFailed(const std::string& r) override { *failure = r; }
  } watch;
  watch.failure = &failure;
  client.AddCallbackTarget(&watch);
  client.ConnectToRegion("eu", version);
  const auto listBegin = Clock::now();
  while (Since(listBegin) < 120.0 && client.GetRoomList().size() < created && failure.empty()) {
    engine.Frame(0.01);
    keepAlive();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const bool listedAll = client.GetRoomList().size() == created;
  const double listSeconds = Since(listBegin);
  // What stays: the rooms, once the creators' first connections and the lists on
  // their way are gone (a dropped connection is let go after the link time-out).
  const long rssAfterList = ResidentKiB(o.serverPid);
  const auto settleBegin = Clock::now();
  while (Since(settleBegin) < 12.0) {
    engine.Frame(0.01);
    keepAlive();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const long rssSettled = ResidentKiB(o.serverPid);
  nlohmann::json line;
  line["scenario"] = "lobby";
  line["over"] = "udp";
  line["rooms"] = o.rooms;
  line["roomsCreated"] = created;
  line["roomsListed"] = client.GetRoomList().size();
  line["countOfRooms"] = client.countOfRooms();
  line["createSeconds"] = std::round(createSeconds * 100) / 100;
  line["listSeconds"] = std::round(listSeconds * 100) / 100;
  line["bytesReceived"] = client.bytesReceived();
  line["clientFailure"] = failure;
  line["serverRssKiBBefore"] = rssBefore;
  line["serverRssKiBWithRooms"] = rssWithRooms;
  line["serverRssKiBAfterList"] = rssAfterList;
  line["serverRssKiBSettled"] = rssSettled;
  const auto perRoom = [&](long rss) {
    return created > 0 ? std::round(static_cast<double>(rss - rssBefore) / static_cast<double>(created) * 10) / 10
                       : 0.0;
  };
  line["serverKiBPerRoom"] = perRoom(rssWithRooms);
  line["serverKiBPerRoomSettled"] = perRoom(rssSettled);
  std::cout << line.dump() << std::endl;
  return static_cast<int>(created) == o.rooms && listedAll ? 0 : 1;
}

}  // namespace

int RunLobby(const ScenarioOptions& o) {
  if (!o.server.empty()) return RunLobbyOverUdp(o);
  engine::SteadyClock clock;
  net::LoopbackNetwork network(clock);
  auto transport = network.Listen("lobby");
  net::ServerConfig config;
  config.regions = {"eu"};
  config.limits.maxPeers = o.rooms + 16;
  net::RoomServer server(*transport, clock, config);
  std::vector<std::unique_ptr<net::ClientTransport>> creators;
  const net::RoomOptions options = GameRoomOptions("Downtown");
  std::vector<net::TransportEvent> events;
  const auto createBegin = Clock::now();
  for (int i = 0; i < o.rooms; ++i) {
    creators.push_back(network.CreateClient());
    creators.back()->Connect("lobby");
    creators.back()->Send(net::Encode(net::HelloMsg{"vantorqV1m", "eu", "C" + std::to_string(i), 0, ""}),
                          net::Delivery::Reliable);
    creators.back()->Send(net::Encode(net::JoinRoomMsg{net::JoinMode::Create, "Room " + std::to_string(i), options}),
                          net::Delivery::Reliable);
    if (i % 100 == 99) {
      server.Service();
      for (auto& c : creators) {
        events.clear();
        c->Poll(events, 0);
      }
    }
  }
  server.Service();
  const double createSeconds = Since(createBegin);
  engine::Engine engine;
  net::ClientSettings settings;
  settings.regions = {{"eu", "lobby"}};
  settings.transportFactory = [&] { return network.CreateClient(); };
  auto& client = engine.AddSubsystem<net::NetClient>(&engine, settings);
  client.ConnectToRegion("eu", "vantorqV1m");
  const auto listBegin = Clock::now();
  while (Since(listBegin) < 60.0 && static_cast<int>(client.GetRoomList().size()) < o.rooms) {
    server.Service();
    engine.Frame(0.01);
    for (auto& c : creators) {
      events.clear();
      c->Poll(events, 0);
    }
  }
  nlohmann::json line;
  line["scenario"] = "lobby";
  line["rooms"] = o.rooms;
  line["roomsListed"] = client.GetRoomList().size();
  line["countOfRooms"] = client.countOfRooms();
  line["createSeconds"] = std::round(createSeconds * 100) / 100;
  line["listSeconds"] = std::round(Since(listBegin) * 100) / 100;
  line["bytesReceived"] = client.bytesReceived();
  line["processRssKiB"] = ResidentKiB(getpid());
  std::cout << line.dump() << std::endl;
  return static_cast<int>(client.GetRoomList().size()) == o.rooms ? 0 : 1;
}

namespace {

// Milliseconds from the first step's Connected event to its Welcome; -1 when none came.
double OneWelcome(const std::string& server, const std::string& version) {
  auto transport = net::CreateEnetClientTransport(10000);
  if (!transport || !transport->Connect(server)) return -1.0;
  std::vector<net::TransportEvent> events;
  Clock::time_point greeted{};
  const auto begin = Clock::now();
  while (Since(begin) < 10.0) {
    events.clear();
    transport->Poll(events, 1);
    for (auto& e : events) {
      if (e.kind == net::TransportEvent::Kind::Disconnected) return -1.0;
      if (e.kind == net::TransportEvent::Kind::Connected) {
        // Sent at once, so it shares its datagram with the handshake's acknowledgement.
        transport->Send(net::Encode(net::HelloMsg{version, "eu", "W", 0, ""}), net::Delivery::Reliable);
        transport->Flush();
        greeted = Clock::now();
      }
      if (e.kind != net::TransportEvent::Kind::Received) continue;
      const auto decoded = net::DecodeServerMessage(e.bytes);
      if (decoded.message && std::holds_alternative<net::WelcomeMsg>(*decoded.message)) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - greeted).count();
        transport->Disconnect();
        transport->Flush();
        return ms;
      }
    }
  }
  return -1.0;
}

}  // namespace

int RunWelcome(const ScenarioOptions& o) {
  const std::string version = "vantorq-welcome-" + std::to_string(getpid());
  std::vector<double> ms;
  int missing = 0;
  for (int i = 0; i < o.clients; ++i) {
    const double wait = OneWelcome(o.server, version);
    if (wait < 0) {
      ++missing;
    } else {
      ms.push_back(wait);
    }
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double q) {
    return ms.empty() ? -1.0 : std::round(ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))] * 100) / 100;
  };
  nlohmann::json line;
  line["scenario"] = "welcome";
  line["connections"] = o.clients;
  line["welcomed"] = ms.size();
  line["missing"] = missing;
  line["helloToWelcomeP50Ms"] = at(0.5);
  line["helloToWelcomeP99Ms"] = at(0.99);
  line["helloToWelcomeMaxMs"] = at(1.0);
  std::cout << line.dump() << std::endl;
  return missing == 0 ? 0 : 1;
}

}  // namespace loadtest
