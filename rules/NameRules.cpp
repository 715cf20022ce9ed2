// The check of a typed name.
#include "rules/NameRules.h"

#include "rules/ProfanityCheck.h"
#include "rules/ProfanityFilter.h"

namespace NameRules {

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0u) != 0x80u ? 1 : 0;
  return count;
}

std::string Refusal(std::string_view name, const ProfanityFilter& filter, std::string_view what) {
  const size_t length = CharacterCount(name);
  if (length < kShortestName) return std::string(what) + " is too short";
  if (length > kLongestName) return std::string(what) + " is too long";
  if (!filter.FindMatches(name, kAllProfanityChecks).empty()) return "Bad words detected";
  return "";
}

}  // namespace NameRules
