// One finding of the room-name filter: which check fired and on what.
#pragma once

#include <string>

#include "rules/ProfanityCheck.h"

struct ProfanityMatch {
  ProfanityCheck kind = ProfanityCheck::BadWords;
  std::string what;  // the word-list entry, the address, or the offending part of the name
};
