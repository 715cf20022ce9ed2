// ByteReader: bounded reads of little-endian fields. Every read checks the bytes
// left first; after the first failure the reader stays failed and every later
// read yields zero, so a decoder checks ok() once at the end of a field group.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace net {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t U8() { return Fixed<uint8_t>(); }
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) failed_ = true;
    return v == 1;
  }
  uint16_t U16() { return Fixed<uint16_t>(); }
  int16_t I16() { return Fixed<int16_t>(); }
  int32_t I32() { return Fixed<int32_t>(); }
  uint32_t U32() { return Fixed<uint32_t>(); }
  int64_t I64() { return Fixed<int64_t>(); }
  float F32() { return Fixed<float>(); }
  double F64() { return Fixed<double>(); }
  // A varint of at most maxBits bits in its shortest form; a longer form, or one
  // beyond maxBits, fails the reader with badValue() set.
  uint64_t VarU64(int maxBits = 64) {
    uint64_t v = 0;
    for (int shift = 0; shift < maxBits; shift += 7) {
      if (!Ensure(1)) return 0;
      const uint8_t byte = bytes_[offset_++];
      const uint64_t bits = byte & 0x7f;
      if (maxBits - shift < 7 && (bits >> (maxBits - shift)) != 0) break;  // beyond maxBits
      if (shift > 0 && byte == 0) break;                                   // not the shortest form
      v |= bits << shift;
      if ((byte & 0x80) == 0) return v;
    }
    badValue_ = true;
    failed_ = true;
    return 0;
  }
  // A 16-bit length and its bytes; fails when longer than maxBytes or truncated.
  std::string String(size_t maxBytes) {
    const size_t size = U16();
    if (size > maxBytes) return Oversized<std::string>();
    if (!Ensure(size)) return Fail<std::string>();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + offset_), size);
    offset_ += size;
    return s;
  }
  std::vector<uint8_t> Bytes(size_t maxBytes) {
    const size_t size = U16();
    if (size > maxBytes) return Oversized<std::vector<uint8_t>>();
    if (!Ensure(size)) return Fail<std::vector<uint8_t>>();
    std::vector<uint8_t> b(bytes_.begin() + static_cast<ptrdiff_t>(offset_),
                           bytes_.begin() + static_cast<ptrdiff_t>(offset_ + size));
    offset_ += size;
    return b;
  }
  // The bytes left, as a view into the buffer (no copy); fails above maxBytes.
  std::span<const uint8_t> Rest(size_t maxBytes) {
    if (failed_) return {};
    const size_t size = bytes_.size() - offset_;
    if (size > maxBytes) return Oversized<std::span<const uint8_t>>();
    const auto rest = bytes_.subspan(offset_);
    offset_ = bytes_.size();
    return rest;
  }

  bool ok() const { return !failed_; }
  bool oversized() const { return oversized_; }
  bool badValue() const { return badValue_; }
  void MarkOversized() {
    oversized_ = true;
    failed_ = true;
  }
  void MarkFailed() { failed_ = true; }
  size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }
  bool atEnd() const { return !failed_ && offset_ == bytes_.size(); }

 private:
  bool Ensure(size_t size) {
    if (failed_ || bytes_.size() - offset_ < size) {
      failed_ = true;
      return false;
    }
    return true;
  }
  template <class T>
  T Fail() {
    failed_ = true;
    return T{};
  }
  template <class T>
  T Oversized() {
    MarkOversized();
    return T{};
  }
  template <class T>
  T Fixed() {
    if (!Ensure(sizeof(T))) return T{};
    T v;
    std::memcpy(&v, bytes_.data() + offset_, sizeof(T));
    offset_ += sizeof(T);
    return v;
  }

  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
  bool failed_ = false;
  bool oversized_ = false;
  bool badValue_ = false;
};

}  // namespace net
