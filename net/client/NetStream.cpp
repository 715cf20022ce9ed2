// NetStream: a state-stream payload as a sequence of typed values.
#include "net/client/NetStream.h"

#include "net/protocol/Codec.h"

namespace net {

// Holds one state message as a list of typed values, filled by SendNext and turned into bytes by
// Encode, or decoded whole from a payload here. Decoding up front means that an error in a late
// value also discards the earlier ones, so the receiver gets nulls and fallbacks instead of half a
// state. The typed reads go through ReceiveNext, which steps past a value even when its type is
// wrong, so reads must follow the order of the writes.
NetStream::NetStream(std::span<const uint8_t> payload) : writing_(false) {
  WireReader reader(payload);
  while (reader.ok() && reader.raw().remaining() > 0 && values_.size() < WireLimits::kMaxCallArgs * 4) {
    Value value;
    reader.Val(value);
    if (reader.ok()) values_.push_back(std::move(value));
  }
  if (!reader.ok()) values_.clear();
}

void NetStream::SendNext(const Value& value) { values_.push_back(value); }

// Past the end next_ stays put, so further reads keep returning null.
Value NetStream::ReceiveNext() { return next_ < values_.size() ? values_[next_++] : Value(); }

engine::Vector3 NetStream::ReceiveVector3(const engine::Vector3& fallback) {
  const Value v = ReceiveNext();
  return v.AsVector3() != nullptr ? *v.AsVector3() : fallback;
}

engine::Quaternion NetStream::ReceiveQuaternion() {
  const Value v = ReceiveNext();
  return v.AsQuaternion() != nullptr ? *v.AsQuaternion() : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

int32_t NetStream::ReceiveInt(int32_t fallback) {
  const Value v = ReceiveNext();
  return v.AsInt() != nullptr ? *v.AsInt() : fallback;
}

float NetStream::ReceiveFloat(float fallback) {
  const Value v = ReceiveNext();
  double number = 0;
  return v.ToNumber(number) ? static_cast<float>(number) : fallback;
}

bool NetStream::ReceiveBool(bool fallback) {
  const Value v = ReceiveNext();
  return v.AsBool() != nullptr ? *v.AsBool() : fallback;
}

std::string NetStream::ReceiveString() {
  const Value v = ReceiveNext();
  return v.AsString() != nullptr ? *v.AsString() : std::string();
}

std::vector<uint8_t> NetStream::Encode() const {
  WireWriter writer;
  for (const Value& v : values_) writer.Val(v);
  return writer.raw().Take();
}

}  // namespace net
