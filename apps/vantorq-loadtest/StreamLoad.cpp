// StreamLoad: worker threads of protocol-level clients, each waiting on its sockets
// with epoll and sending at the scheduled instants.
#include "StreamLoad.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "net/protocol/Messages.h"
#include "net/transport/EnetTransport.h"

namespace loadtest {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Loads a server with clients that speak the wire protocol directly, split over worker threads
// with one epoll set each. A Worker opens its connections on construction; Run brings them into
// their rooms, reports in, and waits until the coordinator publishes one measuring window for all.
// During warm-up and window it sends on schedule, then only receives until the drain ends. Only
// Shared is used by several threads at once, and results are read after the threads have joined.
// Send instants travel inside the messages as nanoseconds or fractions of one process-wide clock,
// so latency is a plain difference.
int64_t NowNs() {
  static const auto epoch = SteadyClock::now();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - epoch).count();
}

// The soldier's 33 bytes of values: position, aim point, weapon, firing, movement.
std::vector<uint8_t> SoldierPayload(int index) {
  // Same order and types as the soldier stream in LoadClient.cpp: 12 + 12 + 4 + 1 + 4 = 33 bytes.
  net::WireWriter payload;
  payload.Val(net::Value(engine::Vector3(static_cast<float>(index), 0.0f, 1.0f)));
  payload.Val(net::Value(engine::Vector3(0.0f, 1.6f, 100.0f)));
  payload.Val(net::Value(int32_t{3}));
  payload.Val(net::Value(false));
  payload.Val(net::Value(int32_t{0}));
  return payload.raw().Take();
}

struct Client {
  enum class Phase { Connecting, Greeting, Joining, Ready, Failed };
  std::unique_ptr<net::ClientTransport> transport;
  int index = 0;
  int room = 0;
  Phase phase = Phase::Connecting;
  int32_t viewId = 0;
  int shard = 0;     // the shard its room is on (0 when the server was not sharded)
  int attempts = 0;  // connections tried while setting up
  // The scheduled instant, not the actual one. It is also what the message carries, so a send that
  // runs late shows up in the measured latency.
  int64_t nextStateNs = 0;
  int64_t nextCallNs = 0;
  uint64_t downAtStart = 0, upAtStart = 0, downAtEnd = 0, upAtEnd = 0;
};

// The timeline every worker follows, set by the coordinator once all are ready.
struct Shared {
  std::atomic<int> workersReady{0};
  std::atomic<int64_t> windowStartNs{0};  // 0: not yet known
  // Plain integers: the coordinator writes both before it stores windowStartNs, and workers read
  // them only after loading a non-zero start. That order is what makes the values visible to them.
  int64_t windowEndNs = 0;
  int64_t drainEndNs = 0;
  // Sized once, since atomics cannot be moved when a vector grows. Workers add to it as their
  // clients join, because one room's members can sit in several workers.
  std::vector<std::atomic<int>> readyPerRoom;
  explicit Shared(int rooms) : readyPerRoom(static_cast<size_t>(rooms)) {}
};

struct WorkerResult {
  int ready = 0;
  std::vector<int> readyPerShard;
  std::vector<uint64_t> statesSentPerRoom;
  std::vector<uint64_t> callsSentPerRoom;
  uint64_t statesDelivered = 0, callsDelivered = 0;
  std::vector<float> stateMicros, callMicros, lateMicros;
  double downBytes = 0, upBytes = 0;
};

class Worker {
 public:
  Worker(const StreamOptions& o, Shared& shared, int first, int count)
      : o_(o), shared_(shared), rng_(static_cast<uint32_t>(first * 7919 + 17)) {
    result_.statesSentPerRoom.assign(static_cast<size_t>(o.rooms), 0);
    result_.callsSentPerRoom.assign(static_cast<size_t>(o.rooms), 0);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    for (int i = first; i < first + count; ++i) {
      auto c = std::make_unique<Client>();
      c->index = i;
      // With 1000 clients, 100 rooms and 4 threads, room 0 holds clients 0, 100, 200 and so on,
      // spread over all four workers.
      c->room = i % o.rooms;
      // Added before Open, which reads clients_.front() to work out the epoll index.
      clients_.push_back(std::move(c));
      Open(*clients_.back(), o.address);
    }
  }
  ~Worker() {
    for (auto& c : clients_) {
      // Flushed at once, because the transport is destroyed next and nothing would send the
      // goodbye later.
      if (c->transport) c->transport->Disconnect(), c->transport->Flush();
    }
    close(epoll_);
  }

  void Run() {
    // Setup ends when every client is Ready or Failed, or after 60 s; a client still under way
    // then is left out of the ready count.
    const int64_t setupDeadline = NowNs() + 60'000'000'000;
    while (NowNs() < setupDeadline && !AllSettled()) Wait(5'000'000);
    for (auto& c : clients_) {
      if (c->phase != Client::Phase::Ready) continue;
      ++result_.ready;
      // Shards turn up in any order: meeting shard 2 first grows the list to three entries, the
      // other two at zero.
      if (result_.readyPerShard.size() <= static_cast<size_t>(c->shard)) result_.readyPerShard.resize(c->shard + 1);
      ++result_.readyPerShard[static_cast<size_t>(c->shard)];
    }
    // Every worker reports exactly once, even with no client ready, because the coordinator waits
    // for all of them.
    ++shared_.workersReady;
    while (shared_.windowStartNs.load() == 0) Wait(2'000'000);
    const int64_t start = shared_.windowStartNs.load();
    // At 10 Hz the period is 100,000,000 ns. The state rate must be above zero, while a call rate
    // of zero turns calls off.
    const int64_t period = static_cast<int64_t>(1e9 / o_.stateHz);
    const int64_t callPeriod = o_.callsPerSecond > 0 ? static_cast<int64_t>(1e9 / o_.callsPerSecond) : 0;
    std::uniform_int_distribution<int64_t> phase(0, period - 1);
    const int64_t now = NowNs();
    for (auto& c : clients_) {
      // A random offset within one period keeps the clients from sending in step. Sending starts
      // right away, during the warm-up, and only instants inside the window are counted.
      c->nextStateNs = now + phase(rng_);
      if (callPeriod > 0) c->nextCallNs = now + std::uniform_int_distribution<int64_t>(0, callPeriod - 1)(rng_);
    }
    bool started = false, ended = false;
    for (;;) {
      const int64_t t = NowNs();
      // The comma puts both actions under the if, so the byte counters are marked once, in the
      // first pass at or after the instant.
      if (!started && t >= start) started = true, MarkBytes(true);
      if (!ended && t >= shared_.windowEndNs) ended = true, MarkBytes(false);
      if (t >= shared_.drainEndNs) break;
      int64_t nextDue = shared_.drainEndNs;
      // After the window nothing more is sent, but Wait goes on receiving until the drain ends, so
      // messages still in flight are counted.
      if (!ended) {
        for (auto& c : clients_) {
          if (c->phase != Client::Phase::Ready) continue;
          if (c->nextStateNs <= t) SendState(*c, period);
          if (callPeriod > 0 && c->nextCallNs <= t) SendCall(*c, callPeriod);
          nextDue = std::min(nextDue, c->nextStateNs);
          if (callPeriod > 0) nextDue = std::min(nextDue, c->nextCallNs);
        }
      }
      // The clock is read again because the sends took time; a due time already past becomes a
      // zero timeout, not a negative one.
      Wait(std::max<int64_t>(0, nextDue - NowNs()));
    }
    for (auto& c : clients_) {
      result_.downBytes += static_cast<double>(c->downAtEnd - c->downAtStart);
      result_.upBytes += static_cast<double>(c->upAtEnd - c->upAtStart);
    }
  }
  WorkerResult& result() { return result_; }

 private:
  // A connection to address for client c, waited on with the others.
  void Open(Client& c, const std::string& address) {
    ++c.attempts;
    c.transport = net::CreateEnetClientTransport(10000);
    if (!c.transport || !c.transport->Connect(address)) {
      c.phase = Client::Phase::Failed;
      return;
    }
    c.phase = Client::Phase::Connecting;
    epoll_event ev{};
    ev.events = EPOLLIN;
    // Indices within a worker are consecutive, so the offset is the position in clients_: in a
    // worker starting at 250, client 253 stores 3, which Wait uses to find it.
    ev.data.u32 = static_cast<uint32_t>(c.index - clients_.front()->index);
    epoll_ctl(epoll_, EPOLL_CTL_ADD, c.transport->WaitHandle(), &ev);
  }

  bool AllSettled() const {
    return std::all_of(clients_.begin(), clients_.end(),
                       [](auto& c) { return c->phase == Client::Phase::Ready || c->phase == Client::Phase::Failed; });
  }
  bool InWindow(int64_t ns) const {
    const int64_t start = shared_.windowStartNs.load();
    // Half open: an instant equal to the end is outside. Sender and receiver both test the send
    // instant, so expected and delivered counts follow one rule.
    return start != 0 && ns >= start && ns < shared_.windowEndNs;
  }
  void MarkBytes(bool atStart) {
    for (auto& c : clients_) {
      if (!c->transport) continue;
      (atStart ? c->downAtStart : c->downAtEnd) = c->transport->bytesReceived();
      (atStart ? c->upAtStart : c->upAtEnd) = c->transport->bytesSent();
    }
  }

  void SendState(Client& c, int64_t period) {
    const int64_t t = NowNs();
    if (InWindow(c.nextStateNs)) {
      result_.lateMicros.push_back(static_cast<float>(t - c.nextStateNs) / 1e3f);
      ++result_.statesSentPerRoom[static_cast<size_t>(c.room)];
    }
    // The send instant rides in the state's time field (to the microsecond), read
    // back on delivery.
    const net::StateMsg msg{c.viewId, net::ToStateClock(static_cast<double>(c.nextStateNs) / 1e9), payload_};
    c.transport->Send(net::Encode(msg), net::Delivery::Unreliable);
    c.transport->Flush();
    c.nextStateNs += period;
    // With a 100 ms period, a state due at 1000 ms and sent at 1050 is followed by one at 1100.
    // Sent at 1250, the next would already be past, so it moves to 1350.
    if (c.nextStateNs < t) c.nextStateNs = t + period;  // far behind: skip, do not burst
  }
  void SendCall(Client& c, int64_t period) {
    if (InWindow(c.nextCallNs)) ++result_.callsSentPerRoom[static_cast<size_t>(c.room)];
    net::CallMsg call;
    call.viewId = c.viewId;
    call.target = net::CallTarget::Others;
    call.method = "Shot";
    // The scheduled instant in seconds; the CallEventMsg handler reads this first argument back to
    // get the latency.
    call.args = {net::Value(static_cast<double>(c.nextCallNs) / 1e9)};
    c.transport->Send(net::Encode(call), net::Delivery::Reliable);
    c.transport->Flush();
    c.nextCallNs += period;
    if (c.nextCallNs < NowNs()) c.nextCallNs = NowNs() + period;
  }

  // Waits for datagrams up to timeoutNs and takes in what came.
  void Wait(int64_t timeoutNs) {
    // Up to 64 sockets per wait; the set is level-triggered, so the rest are reported again by the
    // next call.
    epoll_event ready[64];
    // Seconds and remainder are split because tv_nsec must stay below a billion: 2,500,000,000 ns
    // becomes 2 s and 500,000,000 ns.
    const timespec ts{static_cast<time_t>(timeoutNs / 1'000'000'000), static_cast<long>(timeoutNs % 1'000'000'000)};
    // Takes a nanosecond timeout, where epoll_wait offers only milliseconds, so a send due sooner
    // is not overslept. On error n is -1 and the loop does nothing.
    const int n = epoll_pwait2(epoll_, ready, 64, &ts, nullptr);
    for (int i = 0; i < n; ++i) Take(*clients_[ready[i].data.u32]);
    if (shared_.windowStartNs.load() == 0) {
      // Setting up: connection handshakes and retries need servicing without traffic.
      for (auto& c : clients_) {
        if (c->phase != Client::Phase::Ready && c->phase != Client::Phase::Failed) Take(*c);
      }
    }
  }

  void Take(Client& c) {
    events_.clear();
    c.transport->Poll(events_, 0);
    // One arrival time for the whole batch, taken before decoding, so the work on earlier messages
    // is not added to the latency of later ones.
    const int64_t received = NowNs();
    for (auto& e : events_) {
      if (e.kind == net::TransportEvent::Kind::Disconnected) {
        // Retry has replaced the transport by now; the remaining events belong to the old
        // connection and must not touch the new one.
        if (Retry(c)) return;
        c.phase = Client::Phase::Failed;
        continue;
      }
      if (e.kind == net::TransportEvent::Kind::Connected) {
        c.phase = Client::Phase::Greeting;
        c.transport->Send(net::Encode(net::HelloMsg{o_.appVersion, "eu", "Load " + std::to_string(c.index), 0, ""}),
                          net::Delivery::Reliable);
        continue;
      }
      auto decoded = net::DecodeServerMessage(e.bytes);
      // Bytes that do not decode are passed over and the connection carries on.
      if (!decoded.message) continue;
      if (auto* redirect = std::get_if<net::RedirectMsg>(&*decoded.message)) {
        Redirect(c, *redirect);
        return;  // what the old connection had left is of no use
      }
      std::visit([&](auto& m) { OnMessage(c, m, received); }, *decoded.message);
    }
    c.transport->Flush();  // acknowledgements go out now, not with the next state
  }

  void OnMessage(Client& c, const net::StateEventMsg& m, int64_t received) {
    const double sentSeconds = net::FromStateClock(m.state.sendClock, static_cast<double>(received) / 1e9);
    // Rounds to whole microseconds, then scales to nanoseconds: 1.2345678 s becomes 1,234,568 us
    // and 1,234,568,000 ns.
    const auto sent = static_cast<int64_t>(std::llround(sentSeconds * 1e6)) * 1000;
    // Decided by the send instant, not the arrival: a warm-up state arriving inside the window is
    // left out, one sent inside it and arriving during the drain counts.
    if (!InWindow(sent)) return;
    ++result_.statesDelivered;
    result_.stateMicros.push_back(static_cast<float>(received - sent) / 1e3f);
    (void)c;
  }
  void OnMessage(Client&, const net::CallEventMsg& m, int64_t received) {
    const double* sentSeconds = m.args.empty() ? nullptr : m.args[0].AsDouble();
    // A call without arguments, or whose first one is not a double, carries no send time and is
    // ignored.
    if (sentSeconds == nullptr) return;
    const auto sent = static_cast<int64_t>(*sentSeconds * 1e9 + 0.5);
    if (!InWindow(sent)) return;
    ++result_.callsDelivered;
    result_.callMicros.push_back(static_cast<float>(received - sent) / 1e3f);
  }
  void OnMessage(Client& c, const net::WelcomeMsg&, int64_t) {
    // Handled only while waiting for it, so a repeated Welcome does not send a second join.
    if (c.phase != Client::Phase::Greeting) return;
    c.phase = Client::Phase::Joining;
    net::JoinRoomMsg join;
    join.roomName = "load " + std::to_string(c.room);
    c.transport->Send(net::Encode(join), net::Delivery::Reliable);
  }
  void OnMessage(Client& c, const net::JoinedRoomMsg& m, int64_t) {
    if (c.phase != Client::Phase::Joining) return;
    // Each actor has its own block of view ids: with a block of 1000, actor 3 would take 3001.
    // Members of a room thus do not collide.
    c.viewId = m.localActor * net::kViewIdsPerActor + 1;
    c.transport->Send(net::Encode(net::InstantiateMsg{"LoadSoldier", {}, {1, 0, 0, 0}, {c.viewId}}),
                      net::Delivery::Reliable);
    // Ready as soon as the instantiate is sent, without an answer. The room count raised next
    // decides how many deliveries the coordinator expects.
    c.phase = Client::Phase::Ready;
    ++shared_.readyPerRoom[static_cast<size_t>(c.room)];
  }
  // A burst of thousands of handshakes at once loses some of them; while setting
  // up, a client whose connection failed starts again (a few times at most).
  bool Retry(Client& c) {
    // No fresh start once the window is published, the attempts are used up or the client was
    // Ready; Take then marks it Failed.
    if (shared_.windowStartNs.load() != 0 || c.attempts >= kMaxAttempts || c.phase == Client::Phase::Ready)
      return false;
    // Must come before Open, which replaces the transport whose handle is being removed.
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.transport->WaitHandle(), nullptr);
    c.shard = 0;
    Open(c, o_.address);
    return true;
  }
  static constexpr int kMaxAttempts = 6;  // the redirect counts as one

  // The room is on another shard: the client goes there, as the client library does.
  void Redirect(Client& c, const net::RedirectMsg& m) {
    // A redirect answers a join, so it is ignored in any other phase.
    if (c.phase != Client::Phase::Joining) return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.transport->WaitHandle(), nullptr);
    c.transport->Disconnect();
    c.transport->Flush();
    c.shard = m.shard;
    // Cuts at the last colon and keeps the host: "host:7000" with port 7002 leads to "host:7002".
    const std::string host = o_.address.substr(0, o_.address.rfind(':'));
    Open(c, host + ":" + std::to_string(m.port));
  }
  void OnMessage(Client& c, const net::JoinFailedMsg&, int64_t) { c.phase = Client::Phase::Failed; }
  void OnMessage(Client& c, const net::KickMsg& m, int64_t) {
    // A slot or a Hello deadline missed in the setup burst: the disconnect that
    // follows starts the client again; any other reason ends it.
    if (m.reason == net::Reason::ServerFull || m.reason == net::Reason::HelloTimeout) return;
    c.phase = Client::Phase::Failed;
  }
  // Catches the message types the load has no use for; the plain overloads win over this template
  // wherever they match.
  template <class Other>
  void OnMessage(Client&, const Other&, int64_t) {}

  const StreamOptions& o_;
  Shared& shared_;
  std::mt19937 rng_;
  int epoll_ = -1;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<net::TransportEvent> events_;
  std::vector<uint8_t> payload_ = SoldierPayload(0);
  WorkerResult result_;
};

// Picks the nearest rank with a partial sort, takes microseconds and returns milliseconds. With
// 101 values, p = 0.99 gives index 99, and p = 1.0 gives the maximum. The values are reordered,
// which does not matter to a later call, and an empty list gives 0.
double Percentile(std::vector<float>& values, double p) {
  if (values.empty()) return 0.0;
  const auto index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return values[index] / 1e3;
}

}  // namespace

StreamResult RunStreamLoad(const StreamOptions& o, const std::function<void()>& windowBegins,
                           const std::function<void()>& windowEnds) {
  Shared shared(o.rooms);
  // No more threads than clients, so that with at least one client no worker is left empty.
  const int threads = std::max(1, std::min(o.threads, o.clients));
  std::vector<std::unique_ptr<Worker>> workers;
  for (int t = 0; t < threads; ++t) {
    // Splits without gaps or overlap: 10 clients on 3 threads give 0 to 2, 3 to 5 and 6 to 9.
    const int first = o.clients * t / threads;
    const int last = o.clients * (t + 1) / threads;
    workers.push_back(std::make_unique<Worker>(o, shared, first, last - first));
  }
  std::vector<std::thread> running;
  for (auto& w : workers) running.emplace_back([&w] { w->Run(); });
  while (shared.workersReady.load() < threads) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  const int64_t start = NowNs() + static_cast<int64_t>(o.warmupSeconds * 1e9);
  shared.windowEndNs = start + static_cast<int64_t>(o.seconds * 1e9);
  shared.drainEndNs = shared.windowEndNs + 1'000'000'000;  // a second for what is in flight
  // Stored last, because this is what releases the workers and they read both end times right
  // after.
  shared.windowStartNs = start;
  std::this_thread::sleep_for(std::chrono::nanoseconds(start - NowNs()));
  windowBegins();
  // Measured against the fixed end, so time spent in windowBegins shortens this sleep and does not
  // move the window.
  std::this_thread::sleep_for(std::chrono::nanoseconds(std::max<int64_t>(0, shared.windowEndNs - NowNs())));
  windowEnds();
  // Joined before any result is read, as the workers fill them without a lock.
  for (auto& t : running) t.join();

  StreamResult r;
  r.windowSeconds = o.seconds;
  std::vector<float> states, calls, late;
  double down = 0, up = 0;
  for (auto& w : workers) {
    WorkerResult& wr = w->result();
    r.clientsInRooms += wr.ready;
    if (r.clientsPerShard.size() < wr.readyPerShard.size()) r.clientsPerShard.resize(wr.readyPerShard.size());
    for (size_t i = 0; i < wr.readyPerShard.size(); ++i) r.clientsPerShard[i] += wr.readyPerShard[i];
    for (int room = 0; room < o.rooms; ++room) {
      // A message should reach the room's other ready members: 500 states in a room of 10 expect
      // 4,500 deliveries. The max keeps a room nobody reached at 0 instead of -1.
      const auto others = static_cast<uint64_t>(std::max(0, shared.readyPerRoom[static_cast<size_t>(room)] - 1));
      r.statesSent += wr.statesSentPerRoom[static_cast<size_t>(room)];
      r.statesExpected += wr.statesSentPerRoom[static_cast<size_t>(room)] * others;
      r.callsExpected += wr.callsSentPerRoom[static_cast<size_t>(room)] * others;
    }
    r.statesDelivered += wr.statesDelivered;
    r.callsDelivered += wr.callsDelivered;
    states.insert(states.end(), wr.stateMicros.begin(), wr.stateMicros.end());
    calls.insert(calls.end(), wr.callMicros.begin(), wr.callMicros.end());
    late.insert(late.end(), wr.lateMicros.begin(), wr.lateMicros.end());
    down += wr.downBytes;
    up += wr.upBytes;
  }
  r.stateP50Ms = Percentile(states, 0.50);
  r.stateP99Ms = Percentile(states, 0.99);
  r.stateP999Ms = Percentile(states, 0.999);
  r.stateMaxMs = Percentile(states, 1.0);
  r.callP50Ms = Percentile(calls, 0.50);
  r.callP99Ms = Percentile(calls, 0.99);
  r.sendLateP99Ms = Percentile(late, 0.99);
  // Counts at least one client, so a run in which none got ready does not divide by zero.
  const double clientSeconds = std::max(1, r.clientsInRooms) * o.seconds;
  r.downBytesPerClientPerSecond = down / clientSeconds;
  r.upBytesPerClientPerSecond = up / clientSeconds;
  workers.clear();  // goodbyes
  return r;
}

}  // namespace loadtest
