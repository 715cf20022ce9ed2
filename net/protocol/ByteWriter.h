// ByteWriter: appends little-endian fixed-width fields to a growing buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace net {

// Seven bits a byte, least significant first, the top bit set on every byte but
// the last: small numbers take one or two bytes.
inline void AppendVarU64(std::vector<uint8_t>& bytes, uint64_t v) {
  while (v >= 0x80) {
    bytes.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes.push_back(static_cast<uint8_t>(v));
}

class ByteWriter {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void U16(uint16_t v) { Raw(&v, sizeof v); }
  void I16(int16_t v) { Raw(&v, sizeof v); }
  void I32(int32_t v) { Raw(&v, sizeof v); }
  void U32(uint32_t v) { Raw(&v, sizeof v); }
  void I64(int64_t v) { Raw(&v, sizeof v); }
  void F32(float v) { Raw(&v, sizeof v); }
  void F64(double v) { Raw(&v, sizeof v); }
  void VarU64(uint64_t v) { AppendVarU64(bytes_, v); }
  // A string as a 16-bit length and its bytes (callers keep it within limits).
  void String(std::string_view s) {
    U16(static_cast<uint16_t>(s.size()));
    Raw(s.data(), s.size());
  }
  void Bytes(std::span<const uint8_t> b) {
    U16(static_cast<uint16_t>(b.size()));
    Raw(b.data(), b.size());
  }
  // Bytes as they are, with no length: the rest of a message.
  void Append(std::span<const uint8_t> b) { Raw(b.data(), b.size()); }
  void Reserve(size_t bytes) { bytes_.reserve(bytes); }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  size_t size() const { return bytes_.size(); }

 private:
  // The wire is little-endian, as every machine we build for is.
  void Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace net
