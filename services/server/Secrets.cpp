// Tokens and hashes on OpenSSL.
#include "services/server/Secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <fstream>

namespace services {

namespace {
std::string Hex(const unsigned char* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}
}  // namespace

std::optional<std::string> NewBearerToken() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
  return Hex(bytes, sizeof bytes);
}

bool LooksLikeBearerToken(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string BearerTokenOf(std::string_view header) {
  constexpr std::string_view kScheme = "bearer";
  if (header.size() <= kScheme.size() || header[kScheme.size()] != ' ') return {};
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) return {};
  }
  header.remove_prefix(kScheme.size());
  while (!header.empty() && header.front() == ' ') header.remove_prefix(1);
  return std::string(header);
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(digest, length);
}

bool LoadRoomServerKey(const std::filesystem::path& file, std::string& keyHash, std::string& error) {
  constexpr size_t kMinKeyLength = 32;
  std::ifstream in(file);
  std::string key;
  if (!in || !std::getline(in, key)) {
    error = "cannot read the room server key file " + file.string();
    return false;
  }
  while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
  if (key.size() < kMinKeyLength) {
    error =
        "the room server key in " + file.string() + " is shorter than " + std::to_string(kMinKeyLength) + " characters";
    return false;
  }
  keyHash = Sha256Hex(key);
  return true;
}

}  // namespace services
