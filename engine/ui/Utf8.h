// UTF-8 helpers of the interface: decoding code points and stepping over them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at byte offset i and moves i past it; a malformed byte
// reads as U+FFFD and is skipped alone.
uint32_t Next(std::string_view text, size_t& i);
// The byte offset of the code point before offset i (0 stays 0).
size_t Previous(std::string_view text, size_t i);
void Append(std::string& out, uint32_t codePoint);
size_t Length(std::string_view text);

}  // namespace engine::utf8
