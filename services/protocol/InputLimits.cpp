// Checks of names, keys and free text against the input limits.
#include "services/protocol/InputLimits.h"

namespace services::limits {

namespace {
bool IsAsciiWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

bool IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  for (char c : name) {
    if (!IsAsciiWordChar(c) && c != '.') return false;
  }
  return name != "." && name != "..";
}

bool IsValidDeviceKey(std::string_view key) {
  if (key.size() < kMinDeviceKeyLength || key.size() > kMaxDeviceKeyLength) return false;
  for (char c : key) {
    if (!IsAsciiWordChar(c)) return false;
  }
  return true;
}

bool IsValidText(std::string_view text, size_t maxLength) {
  if (text.size() > maxLength) return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;  // UTF-8 continuation bytes are >= 0x80 and pass
  }
  return true;
}

}  // namespace services::limits
