// net_udp_peer: one client process of the over-UDP test. Joins a room on a real
// server, writes a property, sends a call and streams a state, and exits 0 once
// it has seen the other member's property, call and stream (1 after a timeout).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "net/client/NetClient.h"
#include "net/client/NetView.h"
#include "net/transport/EnetTransport.h"

namespace {

class Mover : public engine::Component, public net::NetObserved {
 public:
  int received = 0;
  float x = 0;
  void OnSerializeView(net::NetStream& stream, const net::MessageInfo&) override {
    if (stream.isWriting()) {
      stream.SendNext(engine::Vector3(x, 0, 0));
      stream.SendNext(int32_t{7});
    } else if (stream.ReceiveVector3().x >= 0 && stream.ReceiveInt() == 7) {
      ++received;
    }
  }
};

struct Seen {
  bool property = false;
  bool call = false;
  engine::Handle<Mover> remote;
  int remoteStates = 0;
};

void RegisterSoldier(engine::Engine& engine, Seen& seen) {
  engine.templates().Register("Soldier", [&seen](engine::Engine& e) {
    engine::GameObject* root = e.CreateObject("Soldier");
    auto* view = root->AddComponent<net::NetView>();
    auto* mover = root->AddComponent<Mover>();
    view->SetObserved(mover);
    view->synchronization = net::ViewSynchronization::Unreliable;
    view->RegisterTypedCall<std::string>("Say", [&seen](const std::string& text, const net::MessageInfo& info) {
      if (text.starts_with("hello") && info.senderActor != 0) seen.call = true;
    });
    return root;
  });
}

// Joins a room, says so, and then waits to be stopped and continued (as an
// application sent to the background is): 0 once it is back in its seat with the
// same actor number and its own property.
int WaitForResume(const std::string& server, const std::string& version, double timeoutSeconds) {
  engine::Engine engine;
  net::ClientSettings settings;
  settings.regions = {{"eu", server}};
  settings.transportFactory = [] { return net::CreateEnetClientTransport(5000); };
  settings.nickname = "Away";
  auto& client = engine.AddSubsystem<net::NetClient>(&engine, settings);
  struct Watch : net::NetCallbacks {
    bool interrupted = false, resumed = false;
    void OnConnectionInterrupted(const std::string&) override { interrupted = true; }
    void OnConnectionResumed() override { resumed = true; }
  } watch;
  client.AddCallbackTarget(&watch);
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  int32_t actor = 0;
  client.ConnectToRegion("eu", version);
  while (elapsed() < timeoutSeconds) {
    engine.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (client.isConnected() && !client.inRoom() && actor == 0) client.JoinOrCreateRoom("hold", {});
    if (actor == 0 && client.inRoom()) {
      actor = client.localPlayer()->actorNumber();
      client.localPlayer()->SetCustomProperties({{"Ready", net::Value("yes")}});
      std::cout << "in room as actor " << actor << std::endl;
    }
    if (watch.resumed && client.isConnected()) {
      const bool same = client.localPlayer() != nullptr && client.localPlayer()->actorNumber() == actor &&
                        client.localPlayer()->customProperties().GetString("Ready") == "yes";
      std::cout << (same ? "resumed as actor " : "resumed with another seat, actor ")
                << (client.localPlayer() != nullptr ? client.localPlayer()->actorNumber() : 0) << std::endl;
      return same && watch.interrupted ? 0 : 1;
    }
  }
  std::cout << "not resumed: state " << net::ToString(client.state()) << std::endl;
  return 1;
}

// Connects and expects to be told the server is full: 0 when the failure says so.
int ExpectServerFull(const std::string& server, const std::string& version, double timeoutSeconds) {
  engine::Engine engine;
  net::ClientSettings settings;
  settings.regions = {{"eu", server}};
  settings.transportFactory = [] { return net::CreateEnetClientTransport(5000); };
  auto& client = engine.AddSubsystem<net::NetClient>(&engine, settings);
  struct Watch : net::NetCallbacks {
    std::string failure;
    void OnConnectionFailed(const std::string& reason) override { failure = reason; }
  } watch;
  client.AddCallbackTarget(&watch);
  client.ConnectToRegion("eu", version);
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < timeoutSeconds) {
    engine.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!watch.failure.empty()) break;
  }
  std::cout << "failure: " << watch.failure << std::endl;
  return watch.failure.find("ServerFull") != std::string::npos ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string server = "127.0.0.1:5055";
  std::string name = "peer";
  std::string version = "vantorqV1m-udp-test";
  double timeoutSeconds = 60.0;
  CLI::App app{"net_udp_peer"};
  app.add_option("--server", server);
  app.add_option("--name", name);
  app.add_option("--version", version);
  app.add_option("--timeout", timeoutSeconds);
  bool resume = false;
  app.add_flag("--resume", resume, "join, then expect to come back to the seat after being stopped");
  bool expectFull = false;
  app.add_flag("--expect-full", expectFull, "connect and expect to hear the server is full");
  CLI11_PARSE(app, argc, argv);
  if (expectFull) return ExpectServerFull(server, version, timeoutSeconds);
  if (resume) return WaitForResume(server, version, timeoutSeconds);

  engine::Engine engine;
  net::ClientSettings settings;
  settings.regions = {{"eu", server}};
  settings.transportFactory = [] { return net::CreateEnetClientTransport(5000); };
  settings.rememberBestRegion = false;
  settings.nickname = name;
  auto& client = engine.AddSubsystem<net::NetClient>(&engine, settings);
  Seen seen;
  RegisterSoldier(engine, seen);

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  engine::GameObject* mine = nullptr;
  double doneAt = -1;
  while (elapsed() < timeoutSeconds) {
    engine.Frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Keep serving a little so the other member can finish too; it may leave first.
    if (doneAt >= 0 && elapsed() - doneAt > 2.0) {
      std::cout << name << ": ok, rtt " << client.GetPing() << " ms, states " << seen.remoteStates << std::endl;
      client.LeaveRoom();
      for (int i = 0; i < 20; ++i) engine.Frame(0.01);
      return 0;
    }
    if (client.state() == net::ClientState::Disconnected) client.ConnectToRegion("eu", version);
    if (client.isConnected() && !client.inRoom()) client.JoinOrCreateRoom("udp", {});
    if (!client.inRoom() || client.playerList().size() < 2) continue;
    if (mine == nullptr) {
      client.localPlayer()->SetCustomProperties({{"Ready", net::Value(name)}});
      mine = client.Instantiate("Soldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
      mine->GetComponent<net::NetView>()->RPC("Say", net::CallTarget::Others, "hello from " + name);
    }
    mine->GetComponent<Mover>()->x += 0.1f;
    for (net::NetPlayer* other : client.otherPlayers()) {
      if (other->customProperties().GetString("Ready").has_value()) seen.property = true;
    }
    for (engine::GameObject* root : engine.RootObjects()) {
      if (root != mine && root->name == "Soldier" && !root->isDestroyed()) seen.remote = root->GetComponent<Mover>();
    }
    if (seen.remote) seen.remoteStates = std::max(seen.remoteStates, seen.remote->received);
    const bool streamed = seen.remoteStates >= 5;
    if (seen.property && seen.call && streamed && doneAt < 0) doneAt = elapsed();
  }
  std::cout << name << ": timed out: property " << seen.property << " call " << seen.call << " states "
            << seen.remoteStates << " players " << client.playerList().size() << " state "
            << net::ToString(client.state()) << std::endl;
  return 1;
}
