// The limits every input of vantorq-services is held to, shared by the server
// (which refuses what breaks them) and the client (which never sends it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace services::limits {

inline constexpr size_t kMaxBodyBytes = 64 * 1024;       // any request body
inline constexpr size_t kMaxSavedGameBytes = 32 * 1024;  // decoded contents of one saved game
inline constexpr size_t kMaxNameLength = 64;             // saved game, achievement and leaderboard names
inline constexpr size_t kMaxDescriptionLength = 256;     // saved game description
inline constexpr size_t kMinDeviceKeyLength = 16;
inline constexpr size_t kMaxDeviceKeyLength = 128;
inline constexpr size_t kMaxPlayerNameLength = 32;
inline constexpr int kMaxJsonDepth = 8;
inline constexpr int kMaxLeaderboardTop = 100;
inline constexpr int kMaxIncrementSteps = 1'000'000;
inline constexpr int64_t kMaxPlayedTimeSeconds = int64_t{1} << 40;
inline constexpr int64_t kMaxScore = int64_t{1} << 53;  // exact in every JSON reader

// Letters, digits, '_', '-' and '.', 1 to kMaxNameLength long: names of saved
// games, achievements, leaderboards and ad units.
bool IsValidName(std::string_view name);
// Letters, digits, '_' and '-', of the device-key lengths.
bool IsValidDeviceKey(std::string_view key);
// Printable text without control characters, up to maxLength bytes of UTF-8.
bool IsValidText(std::string_view text, size_t maxLength);

}  // namespace services::limits
