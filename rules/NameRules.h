// The check of a name a player types: a room name or a nickname is 4 to 24
// characters (characters, not bytes, so a name in another script is as long as
// it looks) and holds no word the profanity filter finds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ProfanityFilter;

namespace NameRules {

inline constexpr size_t kShortestName = 4;
inline constexpr size_t kLongestName = 24;

// UTF-8 characters in text.
size_t CharacterCount(std::string_view text);
// Why the name is refused ("Room name is too short", "Bad words detected"), with
// `what` naming the field; empty when the name is fine.
std::string Refusal(std::string_view name, const ProfanityFilter& filter, std::string_view what);

}  // namespace NameRules
