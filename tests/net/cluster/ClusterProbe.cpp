// net_cluster_probe: the players' side of the cluster test (scripts/cluster-test).
// Clients of the real client library, in one process, against three room-server
// nodes of one region that share a room directory; the script runs the nodes and
// Redis in network namespaces and hands the probe the commands that kill a node
// and restart Redis. Each step waits for its condition with a deadline and says
// what it saw; the exit code is the number of failed checks.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetRoom.h"
#include "net/transport/EnetTransport.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRooms = 6;
constexpr int kPlayersPerRoom = 4;
constexpr double kReconnectWindowSeconds = 15.0;
const std::string kVersion = "vantorq-cluster";

struct Bot : net::NetCallbacks {
  std::string name;
  int home = 0;  // the node it was given as the region's address
  engine::Engine engine;
  net::NetClient* client = nullptr;
  std::string lastFailure;
  Bot(std::string nickname, const std::string& address, int node) : name(std::move(nickname)), home(node) {
    net::ClientSettings settings;
    settings.regions = {{"eu", address}};
    settings.transportFactory = [] { return net::CreateEnetClientTransport(3000); };
    settings.nickname = name;
    // A player who cannot get back hears so within this (the game's default is longer).
    settings.reconnectWindowSeconds = kReconnectWindowSeconds;
    client = &engine.AddSubsystem<net::NetClient>(&engine, settings);
    client->AddCallbackTarget(this);
    client->ConnectToRegion("eu", kVersion);
  }
  void OnConnectionFailed(const std::string& reason) override { lastFailure = reason; }
  void OnDisconnected(const std::string& reason) override { lastFailure = reason; }
  std::set<std::string> listed() const {
    std::set<std::string> names;
    for (const auto& room : client->GetRoomList()) names.insert(room.name);
    return names;
  }
  bool inLobby() const { return client->isConnected() && !client->inRoom(); }
};

class Probe {
 public:
  explicit Probe(std::vector<std::string> nodes) : nodes_(std::move(nodes)) {}

  Bot& Add(const std::string& name, int node) {
    bots_.push_back(std::make_unique<Bot>(name, nodes_[static_cast<size_t>(node)], node));
    return *bots_.back();
  }
  void Frame() {
    for (auto& bot : bots_) bot->engine.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Services every client until done() holds; false on the deadline.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
  }
  void Check(bool ok, const std::string& what) {
    std::cout << (ok ? "cluster: ok   " : "cluster: FAIL ") << what << std::endl;
    if (!ok) ++failures_;
  }
  int failures() const { return failures_; }
  std::vector<std::unique_ptr<Bot>>& bots() { return bots_; }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }

 private:
  std::vector<std::string> nodes_;
  std::vector<std::unique_ptr<Bot>> bots_;
  int failures_ = 0;
};

std::string RoomName(int room) { return "room-" + std::to_string(room); }

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"net_cluster_probe: the players' side of the cluster test"};
  std::vector<std::string> nodes;
  double ttl = 3.0;
  std::string killCommand, restartRedisCommand;
  app.add_option("--node", nodes, "HOST:PORT of a node; three, in order")->required();
  app.add_option("--ttl", ttl, "the nodes' directoryTtlSeconds");
  app.add_option("--kill-last-node", killCommand, "shell command that kills the last node")->required();
  app.add_option("--restart-redis", restartRedisCommand, "shell command that restarts Redis (empty)")->required();
  CLI11_PARSE(app, argc, argv);
  if (nodes.size() != 3) {
    std::cerr << "net_cluster_probe: three --node please\n";
    return 2;
  }
  Probe probe(nodes);
  const int last = 2;

  // Six rooms, each made on node (room % 3) by its first player; the three others
  // ask the next node, which does not hold it, and are sent on to the room's.
  std::vector<std::vector<Bot*>> rooms(kRooms);
  for (int r = 0; r < kRooms; ++r) {
    const int node = r % probe.nodeCount();
    for (int p = 0; p < kPlayersPerRoom; ++p) {
      const int asks = p == 0 ? node : (node + 1) % probe.nodeCount();
      rooms[r].push_back(&probe.Add(RoomName(r) + "-bot" + std::to_string(p), asks));
    }
  }
  probe.Check(probe.RunUntil(
                  [&] {
                    for (auto& bot : probe.bots())
                      if (!bot->client->isConnected()) return false;
                    return true;
                  },
                  20),
              "24 bots connected to three nodes");
  for (int r = 0; r < kRooms; ++r) rooms[r][0]->client->CreateRoom(RoomName(r), {});
  probe.RunUntil(
      [&] {
        for (int r = 0; r < kRooms; ++r)
          if (!rooms[r][0]->client->inRoom()) return false;
        return true;
      },
      20);
  for (int r = 0; r < kRooms; ++r) {
    for (int p = 1; p < kPlayersPerRoom; ++p) rooms[r][p]->client->JoinRoom(RoomName(r));
  }
  const bool joined = probe.RunUntil(
      [&] {
        for (int r = 0; r < kRooms; ++r) {
          for (Bot* bot : rooms[r]) {
            if (!bot->client->inRoom() || bot->client->currentRoom()->playerCount() != kPlayersPerRoom) return false;
          }
        }
        return true;
      },
      30);
  probe.Check(joined, "joins asked of the wrong node landed: every room has its four players");

  // A watcher in each node's lobby.
  std::vector<Bot*> watchers;
  for (int n = 0; n < probe.nodeCount(); ++n) watchers.push_back(&probe.Add("watch" + std::to_string(n), n));
  std::set<std::string> all;
  for (int r = 0; r < kRooms; ++r) all.insert(RoomName(r));
  const auto listsOn = [&](const std::vector<int>& on, const std::set<std::string>& names) {
    for (int n : on)
      if (!watchers[static_cast<size_t>(n)]->inLobby() || watchers[static_cast<size_t>(n)]->listed() != names)
        return false;
    return true;
  };
  const bool allListed = probe.RunUntil([&] { return listsOn({0, 1, 2}, all); }, 20);
  probe.Check(allListed, "every node's lobby lists all six rooms: " + Join(watchers[0]->listed()));

  // Two creators of one name on two nodes at once.
  Bot& one = probe.Add("meet-a", 0);
  Bot& two = probe.Add("meet-b", 1);
  probe.RunUntil([&] { return one.client->isConnected() && two.client->isConnected(); }, 20);
  one.client->JoinOrCreateRoom("meet", {});
  two.client->JoinOrCreateRoom("meet", {});
  probe.Check(probe.RunUntil(
                  [&] {
                    return one.client->inRoom() && two.client->inRoom() &&
                           one.client->currentRoom()->playerCount() == 2 &&
                           two.client->currentRoom()->playerCount() == 2;
                  },
                  20),
              "two creators of \"meet\" on two nodes met in one room");

  // The last node dies mid-round. Its rooms leave the other lobbies within the
  // time-to-live (a room of the same name made again on a live node since then
  // has fewer than four players).
  const auto killedAt = Clock::now();
  probe.Check(std::system(killCommand.c_str()) == 0, "killed the last node");
  const auto deadRoomsGone = [&] {
    for (int n : {0, 1}) {
      Bot* watcher = watchers[static_cast<size_t>(n)];
      if (!watcher->inLobby()) return false;
      for (const auto& room : watcher->client->GetRoomList()) {
        const bool dead = room.name == RoomName(last) || room.name == RoomName(last + probe.nodeCount());
        if (dead && room.playerCount == kPlayersPerRoom) return false;
      }
    }
    return true;
  };
  const bool gone = probe.RunUntil(deadRoomsGone, ttl + 5.0);
  const double goneAfter = std::chrono::duration<double>(Clock::now() - killedAt).count();
  std::ostringstream goneText;
  goneText.precision(2);
  goneText << std::fixed << goneAfter;
  probe.Check(gone, "the dead node's rooms left the other lobbies after " + goneText.str() + " s (time-to-live " +
                        std::to_string(static_cast<int>(ttl)) + " s)");
  // Its players who reach the region through a live node find their seat gone
  // there and join their room's name again: made afresh on a live node, they are
  // together again. Those whose only address is the dead node are told the
  // connection is gone.
  std::vector<Bot*> stranded, returning;
  for (int r = 0; r < kRooms; ++r) {
    if (r % probe.nodeCount() != last) continue;
    for (Bot* bot : rooms[r]) (bot->home == last ? stranded : returning).push_back(bot);
  }
  const bool together = probe.RunUntil(
      [&] {
        for (int r = 0; r < kRooms; ++r) {
          if (r % probe.nodeCount() != last) continue;
          for (Bot* bot : rooms[r]) {
            if (bot->home == last) continue;
            if (!bot->client->inRoom() || bot->client->currentRoom()->name() != RoomName(r) ||
                bot->client->currentRoom()->playerCount() != kPlayersPerRoom - 1) {
              return false;
            }
          }
        }
        return true;
      },
      60);
  probe.Check(together, std::to_string(returning.size()) +
                            " players of the dead node are together again in their rooms, made afresh on a live node");
  const bool told = probe.RunUntil(
      [&] {
        for (Bot* bot : stranded)
          if (bot->client->inRoom() || bot->lastFailure.empty()) return false;
        return true;
      },
      kReconnectWindowSeconds + 15.0);
  probe.Check(told, std::to_string(stranded.size()) + " players who knew only the dead node were told: " +
                        (stranded.empty() ? std::string() : stranded[0]->lastFailure));
  bool kept = true;
  for (int r = 0; r < kRooms; ++r) {
    if (r % probe.nodeCount() == last) continue;
    for (Bot* bot : rooms[r]) {
      kept = kept && bot->client->inRoom() && bot->client->currentRoom()->playerCount() == kPlayersPerRoom;
    }
  }
  probe.Check(kept, "the other rooms played on with all their players");
  std::set<std::string> survivors = all;
  survivors.insert("meet");
  const bool listed = probe.RunUntil([&] { return listsOn({0, 1}, survivors); }, 10);
  probe.Check(listed, "the live nodes' lobbies list every room again: " + Join(watchers[0]->listed()));

  // Redis restarts empty: the live nodes register again.
  probe.Check(std::system(restartRedisCommand.c_str()) == 0, "restarted Redis");
  const bool again = probe.RunUntil([&] { return listsOn({0, 1}, survivors); }, 20);
  probe.Check(again, "the live nodes registered again: " + Join(watchers[1]->listed()));
  Bot& late = probe.Add("late", 1);
  probe.RunUntil([&] { return late.client->isConnected(); }, 20);
  late.client->JoinRoom(RoomName(0));
  probe.Check(probe.RunUntil([&] { return late.client->inRoom(); }, 20),
              "a join on the wrong node after the restart still lands");
  return probe.failures();
}
