// RichText: the markup of interface texts. <color=#RRGGBB>…</color> (or
// #RRGGBBAA) colours what it encloses, nested tags stack; <b>, <i> and their
// closing tags are accepted and dropped. Anything else that looks like a tag,
// a malformed colour or a closing tag without an opening one is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/TextRun.h"

namespace engine {

class RichText {
 public:
  // Runs in order; neighbours of the same colour are merged, empty runs dropped.
  static std::vector<TextRun> Parse(std::string_view markup, const Color& baseColor);
  // The text without its tags.
  static std::string Strip(std::string_view markup);
  // "#RRGGBB" or "#RRGGBBAA"; false (and out untouched) for anything else.
  static bool ParseHexColor(std::string_view hex, Color& out);
};

}  // namespace engine
