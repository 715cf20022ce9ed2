// A stretch of text in one colour, as the rich-text colour tags divide it.
#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  bool operator==(const TextRun&) const = default;
};

}  // namespace engine
