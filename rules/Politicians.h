// The politicians a player can be: soldier template per politician index. Index 1
// is the locked politician, bought in the leader shop.
#pragma once

#include <array>
#include <string_view>

struct Politician {
  std::string_view name;          // shown in the character selection
  std::string_view templateName;  // soldier template created at each spawn
};

inline constexpr std::array<Politician, 4> kPoliticians = {{
    {"Senator Varga", "SoldierVarga"},
    {"Chancellor Oduya", "SoldierOduya"},
    {"Mayor Quill", "SoldierQuill"},
    {"Governor Brandt", "SoldierBrandt"},
}};
