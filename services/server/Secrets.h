// Random bearer tokens and the hashes under which tokens and device keys are
// stored: the database never holds either in the clear.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// 32 bytes from the system's secure generator, as 64 lower-case hex digits; none
// when the generator fails.
std::optional<std::string> NewBearerToken();
// True for text of the form NewBearerToken gives.
bool LooksLikeBearerToken(std::string_view text);
// The credentials of an Authorization header "Bearer <token>" (the scheme in
// any case), or "" when the header is of another scheme.
std::string BearerTokenOf(std::string_view header);
// SHA-256 as 64 lower-case hex digits. Tokens and device keys carry 128 bits of
// randomness or more, so a plain hash suffices (no password stretching).
std::string Sha256Hex(std::string_view text);
// The room server's key from its file (one line, at least 32 characters, the
// line end dropped) as its SHA-256; false with error when the file does not read
// or holds too short a key. The key itself is never kept or logged.
bool LoadRoomServerKey(const std::filesystem::path& file, std::string& keyHash, std::string& error);

}  // namespace services
