// FindOversizedFragment: a walk over the commands of one datagram.
#include "net/transport/EnetOversizedFragments.h"

#include <cstddef>
#include <cstring>

namespace net {
namespace {

// The peer a datagram names in its header, when that peer is connected from the
// datagram's address (ENet's own check, before it takes the datagram in).
ENetPeer* SenderOf(const ENetHost& host, enet_uint16 peerId) {
  if (peerId >= host.peerCount) return nullptr;
  ENetPeer* peer = &host.peers[peerId];
  if (peer->state != ENET_PEER_STATE_CONNECTED) return nullptr;
  if (peer->address.host != host.receivedAddress.host || peer->address.port != host.receivedAddress.port) {
    return nullptr;
  }
  return peer;
}

// The data bytes that follow a command of the given number in the datagram.
size_t DataLengthOf(const ENetProtocol& command, enet_uint8 number) {
  switch (number) {
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: return ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: return ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: return ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: return ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
    default: return 0;
  }
}

}  // namespace

OversizedFragment FindOversizedFragment(const ENetHost& host) {
  const enet_uint8* data = host.receivedData;
  const size_t length = host.receivedDataLength;
  const size_t shortHeader = offsetof(ENetProtocolHeader, sentTime);
  if (data == nullptr || length < shortHeader) return {};
  enet_uint16 peerField = 0;
  std::memcpy(&peerField, data, sizeof peerField);
  peerField = ENET_NET_TO_HOST_16(peerField);
  const enet_uint16 flags = peerField & ENET_PROTOCOL_HEADER_FLAG_MASK;
  const auto peerId =
      static_cast<enet_uint16>(peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
  if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0 || peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID) return {};
  ENetPeer* peer = SenderOf(host, peerId);
  if (peer == nullptr) return {};
  size_t offset = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : shortHeader;
  if (host.checksum != nullptr) offset += sizeof(enet_uint32);
  while (offset + sizeof(ENetProtocolCommandHeader) <= length) {
    const auto number = static_cast<enet_uint8>(data[offset] & ENET_PROTOCOL_COMMAND_MASK);
    if (number >= ENET_PROTOCOL_COMMAND_COUNT) break;
    const size_t size = enet_protocol_command_size(number);
    if (size == 0 || size > sizeof(ENetProtocol) || offset + size > length) break;
    ENetProtocol command;
    std::memcpy(&command, data + offset, size);  // commands are not aligned in a datagram
    offset += size;
    if (number == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT || number == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT) {
      const size_t total = ENET_NET_TO_HOST_32(command.sendFragment.totalLength);
      if (total > host.maximumPacketSize) return {peer, total};
    }
    offset += DataLengthOf(command, number);
  }
  return {};
}

}  // namespace net
