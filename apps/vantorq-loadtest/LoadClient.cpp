// LoadClient: a simulated player streaming a soldier's state and sending calls.
#include "LoadClient.h"

#include <chrono>

#include "net/client/NetView.h"
#include "net/transport/EnetTransport.h"

namespace loadtest {

// Simulates one player on an engine of its own. The constructor adds the network client and
// registers the soldier template, then every Frame takes the connection as far as its state
// allows: connect, join, spawn, call. A call carries the sender's clock reading and the receiving
// copy subtracts it from its own, so both ends must read the same steady clock. The latency vector
// and the received counter belong to the caller and must outlive the client, because the
// template's lambdas keep pointers to them.
double SteadyMillis() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// The soldier's stream: position, aim point, weapon index, firing flag, movement
// state (33 bytes of values).
class LoadSoldier : public engine::Component, public net::NetObserved {
 public:
  float phase = 0;
  uint64_t* received = nullptr;
  void OnSerializeView(net::NetStream& stream, const net::MessageInfo&) override {
    if (!stream.isWriting()) {
      // The writing branch sends its position first, with z at 1, so a state counts only when that
      // marker comes back. The other four values are left unread.
      if (stream.ReceiveVector3().z == 1.0f) ++*received;
      return;
    }
    phase += 0.1f;
    stream.SendNext(engine::Vector3(phase, 0.0f, 1.0f));
    stream.SendNext(engine::Vector3(phase, 1.6f, 100.0f));
    stream.SendNext(int32_t{3});
    stream.SendNext(false);
    stream.SendNext(int32_t{0});
  }
};

}  // namespace

LoadClient::LoadClient(int index, const LoadSettings& settings, std::vector<double>& latenciesMs, uint64_t& received)
    : index_(index), settings_(settings), engine_(std::make_unique<engine::Engine>()) {
  net::ClientSettings cs;
  cs.regions = {{"eu", settings.serverAddress}};
  cs.transportFactory = [] { return net::CreateEnetClientTransport(10000); };
  cs.rememberBestRegion = false;
  cs.nickname = "Load " + std::to_string(index);
  cs.sendRate = settings.sendRate;
  client_ = &engine_->AddSubsystem<net::NetClient>(engine_.get(), cs);
  auto* latencies = &latenciesMs;
  auto* count = &received;
  engine_->templates().Register("LoadSoldier", [latencies, count](engine::Engine& e) {
    engine::GameObject* root = e.CreateObject("LoadSoldier");
    auto* view = root->AddComponent<net::NetView>();
    auto* soldier = root->AddComponent<LoadSoldier>();
    soldier->received = count;
    view->synchronization = net::ViewSynchronization::Unreliable;
    view->SetObserved(soldier);
    view->RegisterTypedCall<double>("Shot", [latencies, count](double sentMs, const net::MessageInfo&) {
      latencies->push_back(SteadyMillis() - sentMs);
      ++*count;
    });
    return root;
  });
}

bool LoadClient::ready() const { return soldier_ != nullptr; }

void LoadClient::Frame(double nowSeconds, double deltaSeconds) {
  engine_->Frame(deltaSeconds);
  if (client_->state() == net::ClientState::Disconnected) client_->ConnectToRegion("eu", settings_.appVersion);
  if (client_->isConnected() && !client_->inRoom()) {
    net::RoomOptions options;
    options.maxPlayers = 0;
    // Clients are dealt to rooms by remainder: with 4 rooms, clients 1, 5 and 9 meet in "load 1".
    // The room count is a divisor and must not be zero.
    client_->JoinOrCreateRoom("load " + std::to_string(index_ % settings_.rooms), options);
  }
  if (!client_->inRoom()) return;
  if (soldier_ == nullptr) {
    soldier_ = client_->Instantiate("LoadSoldier", engine::Vector3(0), engine::Quaternion(1, 0, 0, 0));
    // Staggers the first calls over one call period: at 3 calls a second, client 4 starts 4 / 30 =
    // 0.133 s from now.
    nextCall_ = nowSeconds + (index_ % 10) / (10.0 * settings_.callsPerSecond);
  }
  if (nowSeconds >= nextCall_ && settings_.callsPerSecond > 0) {
    // Stepping from the due time, not from now, keeps the average rate: after a long frame the
    // overdue calls go out one per frame.
    nextCall_ += 1.0 / settings_.callsPerSecond;
    soldier_->GetComponent<net::NetView>()->RPC("Shot", net::CallTarget::Others, SteadyMillis());
    ++callsSent_;
  }
}

void LoadClient::Leave() {
  client_->LeaveRoom();
  client_->Disconnect();
  for (int i = 0; i < 5; ++i) engine_->Frame(0.01);
}

}  // namespace loadtest
