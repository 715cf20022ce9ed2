// TextCheck: UTF-8 validation and log escaping.
#include "net/protocol/TextCheck.h"

#include <cstdint>

#include "engine/core/Utf8.h"

namespace net {
namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
size_t Utf8Length(std::string_view text, size_t i) {
  const engine::utf8::Sequence sequence = engine::utf8::Decode(text, i);
  return sequence.wellFormed ? sequence.length : 0;
}

bool IsControl(uint8_t c) { return c < 0x20 || c == 0x7f; }

}  // namespace

bool IsCleanName(std::string_view text, size_t maxBytes) {
  if (text.size() > maxBytes) return false;
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8Length(text, i);
    if (length == 0 || (length == 1 && IsControl(static_cast<uint8_t>(text[i])))) return false;
    i += length;
  }
  return true;
}

std::string EscapeForLog(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    const size_t length = Utf8Length(text, i);
    if (length > 1) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (length == 1 && !IsControl(c)) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string ShortenText(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  static constexpr std::string_view kCut = "...";
  size_t keep = maxBytes > kCut.size() ? maxBytes - kCut.size() : 0;
  // Back to the start of a sequence: continuation bytes are 10xxxxxx.
  while (keep > 0 && (static_cast<uint8_t>(text[keep]) & 0xc0) == 0x80) --keep;
  return std::string(text.substr(0, keep)) + std::string(kCut);
}

}  // namespace net
