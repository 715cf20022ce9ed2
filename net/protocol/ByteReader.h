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
  int64_t I64() { return Fixed<int64_t>(); }
  float F32() { return Fixed<float>(); }
  double F64() { return Fixed<double>(); }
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

  bool ok() const { return !failed_; }
  bool oversized() const { return oversized_; }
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
};

}  // namespace net
