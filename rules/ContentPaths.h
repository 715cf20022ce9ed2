// Where the game's data (maps, weapon tables, word lists) is read from:
// $VANTORQ_CONTENT_DIR when set, else the content/ folder of the source tree.
#pragma once

#include <filesystem>
#include <string_view>

std::filesystem::path ContentPath(std::string_view relative);
