// Random bearer tokens and the hashes under which tokens and device keys are
// stored: the database never holds either in the clear.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// 32 bytes from the system's secure generator, as 64 lower-case hex digits; none
// when the generator fails.
std::optional<std::string> NewBearerToken();
// True for text of the form NewBearerToken gives.
bool LooksLikeBearerToken(std::string_view text);
// SHA-256 as 64 lower-case hex digits. Tokens and device keys carry 128 bits of
// randomness or more, so a plain hash suffices (no password stretching).
std::string Sha256Hex(std::string_view text);

}  // namespace services
