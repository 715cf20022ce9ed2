// TextCheck: names from the outside checked at the edge, and any text made safe
// for one log line.
#pragma once

#include <string>
#include <string_view>

namespace net {

// True for valid UTF-8 without control characters (below 0x20, 0x7f), at most
// maxBytes long; room names and nicknames must pass before they are taken.
bool IsCleanName(std::string_view text, size_t maxBytes);

// The text with backslash, double quote, control characters and bytes that are
// not valid UTF-8 written as escapes (\\, \", \n, \xNN), so that a logged value can
// neither end its line, nor forge another, nor be cut short.
std::string EscapeForLog(std::string_view text);

// The text cut to at most maxBytes (at least 3), never inside a UTF-8 sequence,
// ending in "..." when it was cut: a reason that echoes a long key or value
// still fits the message that carries it.
std::string ShortenText(std::string_view text, size_t maxBytes);

}  // namespace net
