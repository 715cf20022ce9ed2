// Codec: the bounded encoder and decoder of values, tables and message fields.
//
// WireWriter and WireReader share one field vocabulary, so each message lists its
// fields once (Messages.h, Fields()). The reader never reads past its buffer: a
// truncated, oversized or malformed field fails the reader, and the message is
// answered with a DecodeError. The writer refuses values beyond the limits, so
// our own side never sends what the other side would reject.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "net/protocol/ByteReader.h"
#include "net/protocol/ByteWriter.h"
#include "net/protocol/PropertyTable.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/Value.h"

namespace net {

enum class DecodeError : uint8_t {
  None = 0,
  Truncated,       // the buffer ended inside a field
  Oversized,       // a length or count beyond the limits
  BadVersion,      // the frame's protocol version is not ours
  UnknownType,     // an unknown message type or value tag
  WrongDirection,  // a server message sent by a client, or the reverse
  BadValue,        // a field out of its range (enum, bool, duplicate key)
  TrailingBytes,   // bytes left after the last field
};
const char* ToString(DecodeError error);

// The bytes a table takes on the wire (its count and every key and value).
size_t TableWireBytes(const PropertyTable& table);

class WireWriter {
 public:
  template <class T>
  requires std::is_arithmetic_v<T>
  void operator()(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
      w_.Bool(v);
    else if constexpr (std::is_same_v<T, uint8_t>)
      w_.U8(v);
    else if constexpr (std::is_same_v<T, int16_t>)
      w_.I16(v);
    else if constexpr (std::is_same_v<T, uint16_t>)
      w_.U16(v);
    else if constexpr (std::is_same_v<T, int32_t>)
      w_.I32(v);
    else if constexpr (std::is_same_v<T, uint32_t>)
      w_.U32(v);
    else if constexpr (std::is_same_v<T, int64_t>)
      w_.I64(v);
    else if constexpr (std::is_same_v<T, float>)
      w_.F32(v);
    else if constexpr (std::is_same_v<T, double>)
      w_.F64(v);
    else
      static_assert(sizeof(T) == 0, "no wire form for this type");
  }
  template <class E>
  requires std::is_enum_v<E>
  void Enum(const E& e, E /*maxValue*/) { (*this)(static_cast<std::underlying_type_t<E>>(e)); }
  void Text(const std::string& s, size_t maxBytes = WireLimits::kMaxStringBytes);
  void Name(const std::string& s) { Text(s, WireLimits::kMaxNameBytes); }
  void Blob(std::span<const uint8_t> b, size_t maxBytes);
  // The last field of a message: its bytes without a length (the packet's end
  // bounds them).
  void Rest(std::span<const uint8_t> b, size_t maxBytes);
  // An actor number or view id: a varint of its 32 bits, one or two bytes for
  // the usual ids (a negative one, never valid, takes five).
  void Id(const int32_t& v) { w_.VarU64(static_cast<uint32_t>(v)); }
  // A count of microseconds as a varint.
  void Micros(const uint64_t& v) { w_.VarU64(v); }
  void Ints(const std::vector<int32_t>& v, size_t maxCount);
  void Keys(const std::vector<std::string>& keys);
  void Vec3(const engine::Vector3& v);
  void Quat(const engine::Quaternion& q);
  void Val(const Value& v);
  void Table(const PropertyTable& t);
  void Args(const std::vector<Value>& args);
  template <class T>
  void List(const std::vector<T>& items, size_t maxCount) {
    if (items.size() > maxCount) ok_ = false;
    w_.U16(static_cast<uint16_t>(items.size()));
    for (const T& item : items) const_cast<T&>(item).Fields(*this);
  }

  bool ok() const { return ok_ && w_.size() <= WireLimits::kMaxPacketBytes; }
  ByteWriter& raw() { return w_; }

 private:
  ByteWriter w_;
  bool ok_ = true;
};

class WireReader {
 public:
  explicit WireReader(std::span<const uint8_t> bytes) : r_(bytes) {}

  template <class T>
  requires std::is_arithmetic_v<T>
  void operator()(T& v) {
    if constexpr (std::is_same_v<T, bool>)
      v = r_.Bool();
    else if constexpr (std::is_same_v<T, uint8_t>)
      v = r_.U8();
    else if constexpr (std::is_same_v<T, int16_t>)
      v = r_.I16();
    else if constexpr (std::is_same_v<T, uint16_t>)
      v = r_.U16();
    else if constexpr (std::is_same_v<T, int32_t>)
      v = r_.I32();
    else if constexpr (std::is_same_v<T, uint32_t>)
      v = r_.U32();
    else if constexpr (std::is_same_v<T, int64_t>)
      v = r_.I64();
    else if constexpr (std::is_same_v<T, float>)
      v = r_.F32();
    else if constexpr (std::is_same_v<T, double>)
      v = r_.F64();
    else
      static_assert(sizeof(T) == 0, "no wire form for this type");
  }
  template <class E>
  requires std::is_enum_v<E>
  void Enum(E& e, E maxValue) {
    std::underlying_type_t<E> raw{};
    (*this)(raw);
    if (static_cast<int64_t>(raw) < 0 || raw > static_cast<std::underlying_type_t<E>>(maxValue)) BadValue();
    e = static_cast<E>(raw);
  }
  void Text(std::string& s, size_t maxBytes = WireLimits::kMaxStringBytes) { s = r_.String(maxBytes); }
  void Name(std::string& s) { Text(s, WireLimits::kMaxNameBytes); }
  void Blob(std::vector<uint8_t>& b, size_t maxBytes) { b = r_.Bytes(maxBytes); }
  // A view into the decoded bytes: valid while they are.
  void Rest(std::span<const uint8_t>& b, size_t maxBytes) { b = r_.Rest(maxBytes); }
  void Id(int32_t& v) { v = static_cast<int32_t>(static_cast<uint32_t>(r_.VarU64(32))); }
  void Micros(uint64_t& v) { v = r_.VarU64(64); }
  void Ints(std::vector<int32_t>& v, size_t maxCount);
  void Keys(std::vector<std::string>& keys);
  void Vec3(engine::Vector3& v);
  void Quat(engine::Quaternion& q);
  void Val(Value& v);
  void Table(PropertyTable& t);
  void Args(std::vector<Value>& args);
  template <class T>
  void List(std::vector<T>& items, size_t maxCount) {
    const size_t count = r_.U16();
    if (count > maxCount) return r_.MarkOversized();
    items.clear();
    for (size_t i = 0; i < count && r_.ok(); ++i) items.emplace_back().Fields(*this);
  }

  // The outcome once every field was read.
  DecodeError Finish() const;
  bool ok() const { return r_.ok(); }
  ByteReader& raw() { return r_; }

 private:
  void BadValue() {
    badValue_ = true;
    r_.MarkFailed();
  }
  // Guards a count before any element is read, so no count allocates memory.
  bool CheckCount(size_t count, size_t maxCount) {
    if (count > maxCount) r_.MarkOversized();
    return r_.ok();
  }
  ByteReader r_;
  bool badValue_ = false;
  bool unknownTag_ = false;
};

// Whole values, for tests and the state stream.
std::vector<uint8_t> EncodeValue(const Value& value);
DecodeError DecodeValue(std::span<const uint8_t> bytes, Value& value);

}  // namespace net
