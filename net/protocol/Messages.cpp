// Messages: frame checks and decoding into the message variants.
#include "net/protocol/Messages.h"

#include <utility>

namespace net {
namespace {

// Reads the alternative of Variant whose kType equals type; false when none has it.
template <class Variant, size_t I = 0>
bool DecodeAlternative(MessageType type, WireReader& reader, std::optional<Variant>& out) {
  if constexpr (I == std::variant_size_v<Variant>) {
    // Nothing matched and the reader is untouched, so the caller decides why the type is refused.
    return false;
  } else {
    using Msg = std::variant_alternative_t<I, Variant>;
    if (Msg::kType != type) return DecodeAlternative<Variant, I + 1>(type, reader, out);
    Msg msg;
    msg.Fields(reader);
    // A message that failed to read in full is dropped, yet the return is still true: it only says
    // the type was found, and the caller asks the reader for the error.
    if (reader.Finish() == DecodeError::None) out.emplace(std::move(msg));
    return true;
  }
}

template <class Variant>
Decoded<Variant> DecodeFrame(std::span<const uint8_t> bytes, bool (*rightDirection)(MessageType)) {
  Decoded<Variant> result;
  if (bytes.size() > WireLimits::kMaxPacketBytes) {
    result.error = DecodeError::Oversized;
    return result;
  }
  // Both header bytes must exist before bytes[1] and subspan(2) are used; exactly two is enough
  // for a message without fields, such as LeaveRoom.
  if (bytes.size() < 2) {
    result.error = DecodeError::Truncated;
    return result;
  }
  if (bytes[0] != kProtocolVersion) {
    result.error = DecodeError::BadVersion;
    return result;
  }
  result.type = static_cast<MessageType>(bytes[1]);
  WireReader reader(bytes.subspan(2));
  if (!DecodeAlternative<Variant>(result.type, reader, result.message)) {
    // A Welcome byte given to the client decoder ends here as WrongDirection, because the type
    // exists but belongs to the other variant.
    result.error = (IsClientMessage(result.type) || IsServerMessage(result.type)) ? DecodeError::WrongDirection
                                                                                  : DecodeError::UnknownType;
    return result;
  }
  result.error = reader.Finish();
  if (!rightDirection(result.type)) result.error = DecodeError::WrongDirection;
  if (result.error != DecodeError::None) result.message.reset();
  return result;
}

}  // namespace

Decoded<ClientMessage> DecodeClientMessage(std::span<const uint8_t> bytes) {
  return DecodeFrame<ClientMessage>(bytes, &IsClientMessage);
}

Decoded<ServerMessage> DecodeServerMessage(std::span<const uint8_t> bytes) {
  return DecodeFrame<ServerMessage>(bytes, &IsServerMessage);
}

void EncodeRelayedState(std::span<const uint8_t> stateBytes, int32_t senderActor, std::vector<uint8_t>& out) {
  out.clear();
  out.push_back(kProtocolVersion);
  out.push_back(static_cast<uint8_t>(MessageType::StateEvent));
  AppendVarU64(out, static_cast<uint32_t>(senderActor));
  // Skips the state's own version and type bytes, so stateBytes must hold at least those two and
  // must not view out, cleared above. A 12-byte state from actor 3 becomes 13 bytes.
  out.insert(out.end(), stateBytes.begin() + 2, stateBytes.end());
}

}  // namespace net
