// The kinds of check the room-name filter makes; combine them as bit flags.
#pragma once

enum class ProfanityCheck : unsigned {
  BadWords = 1u,     // entries of the word lists
  Domains = 2u,      // web addresses: "name.com", "www", "http"
  Caps = 4u,         // a name shouted in capitals
  Punctuation = 8u,  // runs or floods of punctuation marks
  Hidden = 16u,      // zero-width, direction and control characters
};

inline constexpr unsigned kAllProfanityChecks = 31u;

inline constexpr unsigned operator|(ProfanityCheck a, ProfanityCheck b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
