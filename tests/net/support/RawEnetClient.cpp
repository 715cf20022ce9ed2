// RawEnetClient: one ENet host with one peer, serviced on the caller's thread.
#include "tests/net/support/RawEnetClient.h"

#include <enet/enet.h>

#include <chrono>

namespace net::test {

namespace {
// The transport's channels (net/transport/EnetTransport.cpp): 0 reliable, 1 unreliable.
constexpr size_t kChannelCount = 2;
// A packet size above anything the protocol allows, so that the server, not this
// side, decides what is too large.
constexpr size_t kMaxPacketBytes = 4 * 1024 * 1024;
}  // namespace

struct RawEnetClient::Enet {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
};

RawEnetClient::RawEnetClient() : enet_(std::make_unique<Enet>()) {
  enet_initialize();
  enet_->host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (enet_->host != nullptr) enet_->host->maximumPacketSize = kMaxPacketBytes;
}

RawEnetClient::~RawEnetClient() {
  if (enet_->host != nullptr) {
    if (enet_->peer != nullptr && !disconnected) enet_peer_disconnect_now(enet_->peer, 0);
    enet_host_destroy(enet_->host);
  }
  enet_deinitialize();
}

bool RawEnetClient::Connect(int port, double timeoutSeconds) {
  if (enet_->host == nullptr) return false;
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = static_cast<enet_uint16>(port);
  enet_->peer = enet_host_connect(enet_->host, &address, kChannelCount, 0);
  if (enet_->peer == nullptr) return false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    ENetEvent e;
    // The connect event comes out of the round that took in the server's
    // handshake, before that round sends anything: the acknowledgement waits.
    if (enet_host_service(enet_->host, &e, 10) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) return true;
      if (e.type == ENET_EVENT_TYPE_DISCONNECT) break;
    }
  }
  disconnected = true;
  return false;
}

bool RawEnetClient::handshakeAcknowledgementWaiting() const {
  return enet_->peer != nullptr && !enet_list_empty(&enet_->peer->acknowledgements);
}

void RawEnetClient::NeverResend() {
  if (enet_->peer == nullptr) return;
  enet_->peer->roundTripTime = 3600 * 1000;
  enet_->peer->roundTripTimeVariance = 0;
  // Nor does the peer give up on the link because of that.
  enet_peer_timeout(enet_->peer, 0, 3600 * 1000, 3600 * 1000);
}

void RawEnetClient::SendBytes(const std::vector<uint8_t>& bytes, bool reliable) {
  if (enet_->peer == nullptr || disconnected) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  enet_peer_send(enet_->peer, reliable ? 0 : 1, packet);
  enet_host_flush(enet_->host);
}

void RawEnetClient::ServiceOnce(int timeoutMs) {
  ENetEvent e;
  int result = enet_host_service(enet_->host, &e, static_cast<enet_uint32>(timeoutMs));
  while (result > 0) {
    if (e.type == ENET_EVENT_TYPE_RECEIVE) {
      auto decoded = DecodeServerMessage(std::span<const uint8_t>(e.packet->data, e.packet->dataLength));
      if (decoded.message) {
        received.push_back(std::move(*decoded.message));
      } else {
        ++undecodable;
      }
      enet_packet_destroy(e.packet);
    } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
      disconnected = true;
      enet_->peer = nullptr;
    }
    result = enet_host_check_events(enet_->host, &e);
  }
}

bool RawEnetClient::PumpUntil(const std::function<bool()>& done, double timeoutSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    if (disconnected) return done();
    ServiceOnce(5);
  }
  return done();
}

bool RawEnetClient::WaitUntilDisconnected(double timeoutSeconds) {
  return PumpUntil([&] { return disconnected; }, timeoutSeconds);
}

void RawEnetClient::Disconnect() {
  if (enet_->peer == nullptr || disconnected) return;
  enet_peer_disconnect(enet_->peer, 1);
  enet_host_flush(enet_->host);
}

}  // namespace net::test
