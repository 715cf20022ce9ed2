// Outside text made safe for one log line: a peer's path or name can never end
// the line or forge another one.
#pragma once

#include <string>
#include <string_view>

namespace services {

// Printable ASCII but '\\' kept as it is; '\\' and every other byte as \xNN.
// Bounded to maxBytes of input (the rest is marked with "...").
std::string EscapedForLog(std::string_view text, size_t maxBytes = 256);

}  // namespace services
