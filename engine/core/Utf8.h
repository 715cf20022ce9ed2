// UTF-8 in one place: the one decoder of the tree, with the tolerant stepping of
// typed text and the strict check of names from the outside both built on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point the bytes at one offset spell.
struct Sequence {
  // The value the bits carry, even where it is no Unicode scalar value.
  uint32_t codePoint = 0;
  // 1 to 4 bytes; 0 when the lead byte starts no sequence, a continuation byte is
  // missing or the text ends inside the sequence.
  size_t length = 0;
  // The shortest form of a scalar value: no overlong form, no surrogate half,
  // nothing above U+10FFFF. False whenever length is 0.
  bool wellFormed = false;
};

// Decodes the sequence at byte offset i (i < text.size()).
Sequence Decode(std::string_view text, size_t i);

// Decodes the code point at byte offset i and moves i past it; a byte that starts
// no complete sequence reads as U+FFFD and is skipped alone. Overlong forms and
// surrogate halves are read as their bits (typed text is shown, not judged).
uint32_t Next(std::string_view text, size_t& i);
// The byte offset of the code point before offset i (0 stays 0).
size_t Previous(std::string_view text, size_t i);
void Append(std::string& out, uint32_t codePoint);
size_t Length(std::string_view text);

}  // namespace engine::utf8
