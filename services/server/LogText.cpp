// Escaping of outside text for log lines.
#include "services/server/LogText.h"

namespace services {

std::string EscapedForLog(std::string_view text, size_t maxBytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  const size_t count = std::min(text.size(), maxBytes);
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
  }
  if (count < text.size()) out += "...";
  return out;
}

}  // namespace services
