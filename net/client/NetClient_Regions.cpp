// NetClient: picking the best region by round trip, and remembering it.
#include <algorithm>

#include "engine/core/Log.h"
#include "net/client/NetClient.h"

namespace net {

// Chooses the region with the shortest round trip and connects to it, skipping the measurement
// when the remembered choice is still configured. Otherwise StartRegionProbes opens a transport to
// each configured region, apart from connection_. ServiceRegionProbes has to be called repeatedly
// while the state is Initialising; once each probe is done, FinishRegionProbes picks the winner,
// saves it if so configured and starts the real connection.
const RegionAddress* NetClient::FindRegion(const std::string& code) const {
  for (const auto& region : settings_.regions) {
    if (region.code == code) return &region;
  }
  return nullptr;
}

// True means an attempt or a measurement has begun; a failure to find a region comes later through
// OnConnectionFailed. A remembered code no longer in the settings leads to a new measurement.
bool NetClient::ConnectToBestRegion(const std::string& appVersion) {
  if (state_ != ClientState::Disconnected) return false;
  appVersion_ = appVersion;
  const std::string remembered = bestRegion();
  if (!remembered.empty() && FindRegion(remembered) != nullptr) {
    viaRememberedRegion_ = StartConnection(remembered);
    return viaRememberedRegion_;
  }
  if (settings_.regions.empty()) {
    engine::Log::Error("net: no regions to choose from");
    return false;
  }
  StartRegionProbes();
  return true;
}

// A remembered best region that cannot be reached is forgotten, so the next
// connection to the best region measures them all again.
void NetClient::ForgetRememberedRegion() {
  // Cleared at once, so one failed attempt forgets the region once, and a region just chosen by
  // measurement is not forgotten here.
  if (!viaRememberedRegion_) return;
  viaRememberedRegion_ = false;
  engine::Log::Warning("net: the remembered best region " + region_ + " did not answer; forgetting it");
  if (settings_.regionStore != nullptr) settings_.regionStore->Forget();
}

void NetClient::StartRegionProbes() {
  probes_.clear();
  regionPings_.clear();
  for (const auto& region : settings_.regions) {
    RegionProbe probe;
    probe.code = region.code;
    probe.transport = settings_.transportFactory ? settings_.transportFactory() : nullptr;
    probe.startMicros = now();
    // A probe that cannot start counts as done, so it does not hold up the others. If none can
    // start, the next service call reports the failure.
    probe.done = !probe.transport || !probe.transport->Connect(region.address);
    probes_.push_back(std::move(probe));
  }
  SetState(ClientState::Initialising);
}

void NetClient::ServiceRegionProbes() {
  if (state_ != ClientState::Initialising) return;
  const auto timeout = static_cast<int64_t>(settings_.connectTimeoutSeconds * 1e6);
  for (auto& probe : probes_) {
    if (probe.done) continue;
    std::vector<TransportEvent> events;
    probe.transport->Poll(events, 0);
    for (auto& event : events) {
      if (event.kind == TransportEvent::Kind::Disconnected) probe.done = true;
      if (event.kind == TransportEvent::Kind::Connected) {
        probe.connected = true;
        probe.transport->Send(Encode(RegionPingMsg{now()}), Delivery::Reliable);
      }
      if (event.kind != TransportEvent::Kind::Received) continue;
      auto decoded = DecodeServerMessage(event.bytes);
      const auto* pong = decoded.message ? std::get_if<RegionPongMsg>(&*decoded.message) : nullptr;
      if (pong == nullptr) continue;
      // The server echoes this client's own send time, so its clock plays no part: sent at 1000000
      // and back at 1042500 gives 42.5 ms.
      const double rtt = (now() - pong->echoClientTimeMicros) / 1000.0;
      // Below zero means no sample yet. The smallest is kept, since delays on the way only add:
      // 48, 42.5 and 60 leave 42.5.
      probe.bestRttMs = probe.bestRttMs < 0 ? rtt : std::min(probe.bestRttMs, rtt);
      // Each pong triggers the next ping, so one is under way at a time.
      if (++probe.pongs >= settings_.regionPingCount) {
        probe.done = true;
      } else {
        probe.transport->Send(Encode(RegionPingMsg{now()}), Delivery::Reliable);
      }
    }
    // The limit covers connecting and all pings together. A probe cut off after some pongs still
    // competes with its best so far.
    if (now() - probe.startMicros > timeout) probe.done = true;
    probe.transport->Flush();
  }
  if (std::all_of(probes_.begin(), probes_.end(), [](const RegionProbe& p) { return p.done; })) FinishRegionProbes();
}

void NetClient::FinishRegionProbes() {
  const RegionProbe* best = nullptr;
  for (const auto& probe : probes_) {
    if (probe.bestRttMs < 0) continue;
    regionPings_[probe.code] = static_cast<int>(probe.bestRttMs + 0.5);
    // Compares unrounded times; on a tie the region listed first in the settings wins.
    if (best == nullptr || probe.bestRttMs < best->bestRttMs) best = &probe;
  }
  // Copied out because best points into probes_, which is cleared below.
  const std::string chosen = best != nullptr ? best->code : std::string();
  for (auto& probe : probes_) {
    if (probe.transport) probe.transport->Disconnect();
  }
  probes_.clear();
  // Set before the callbacks, so a game that calls ConnectToBestRegion from OnConnectionFailed is
  // not turned away.
  SetState(ClientState::Disconnected);
  if (chosen.empty()) {
    engine::Log::Warning("net: no region answered");
    ForEachTarget([](NetCallbacks& t) { t.OnConnectionFailed("no region answered"); });
    return;
  }
  engine::Log::Info("net: best region " + chosen + " (" + std::to_string(regionPings_[chosen]) + " ms)");
  if (settings_.rememberBestRegion && settings_.regionStore != nullptr) settings_.regionStore->Save(chosen);
  if (!StartConnection(chosen)) ForEachTarget([](NetCallbacks& t) { t.OnConnectionFailed("cannot connect"); });
}

}  // namespace net
