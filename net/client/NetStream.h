// NetStream: the values of one state-stream message of a view, written by the
// owner's client in order and read back in the same order by every other client.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/Value.h"

namespace net {

class NetStream {
 public:
  // A stream to write into.
  NetStream() = default;
  // A stream to read a received payload from; a malformed payload reads as empty.
  explicit NetStream(std::span<const uint8_t> payload);

  bool isWriting() const { return writing_; }
  bool isReading() const { return !writing_; }

  void SendNext(const Value& value);
  // The next value, or null when the stream has no more.
  Value ReceiveNext();
  // Typed reads; the fallback when the next value is missing or of another type.
  engine::Vector3 ReceiveVector3(const engine::Vector3& fallback = engine::Vector3(0.0f));
  engine::Quaternion ReceiveQuaternion();
  int32_t ReceiveInt(int32_t fallback = 0);
  float ReceiveFloat(float fallback = 0.0f);
  bool ReceiveBool(bool fallback = false);
  std::string ReceiveString();
  size_t count() const { return values_.size(); }

  // The payload of a written stream.
  std::vector<uint8_t> Encode() const;

 private:
  bool writing_ = true;
  std::vector<Value> values_;
  size_t next_ = 0;
};

}  // namespace net
