// The achievement table.
#include "profile/AchievementTable.h"

#include "profile/GameServiceIds.h"

namespace {
using Ids = GameServiceIds;
// Holds the fixed list of achievements and finds entries by number, by id or by position. The
// third column is null or the id of another row, which links rows into chains such as 2, 3, 4, 5.
// The lookups return pointers or references into this constant table, so callers own nothing and
// the results stay valid.
constexpr AchievementEntry kEntries[] = {
    {1, Ids::achievement_first_fall, nullptr, "First fall"},
    {2, Ids::achievement_first_blood, Ids::achievement_20_kills, "First blood"},
    {3, Ids::achievement_20_kills, Ids::achievement_50_kills, "20 kills"},
    {4, Ids::achievement_50_kills, Ids::achievement_100_kills, "50 kills"},
    {5, Ids::achievement_100_kills, nullptr, "100 kills"},
    {6, Ids::achievement_first_win_ffa, Ids::achievement_win_5_ffa, "First FFA win"},
    {7, Ids::achievement_first_win_tdm, Ids::achievement_win_5_tdm, "First TDM win"},
    {8, Ids::achievement_first_win_rpg, Ids::achievement_win_5_rpg_only, "First RPG ONLY win"},
    {9, Ids::achievement_win_5_ffa, nullptr, "Win 5 FFA"},
    {10, Ids::achievement_win_5_tdm, nullptr, "Win 5 TDM"},
    {11, Ids::achievement_2_straight_wins, nullptr, "2 straight wins"},
    {12, Ids::achievement_3_straight_wins, nullptr, "3 straight wins"},
    {13, Ids::achievement_4_straight_wins, nullptr, "4 straight wins"},
    {14, Ids::achievement_5_straight_wins, nullptr, "5 straight wins"},
    {15, Ids::achievement_small_fry, nullptr, "Small fry"},
    {16, Ids::achievement_on_the_news, nullptr, "On the news"},
    {17, Ids::achievement_controversial, nullptr, "Controversial"},
    {18, Ids::achievement_mascot, nullptr, "Mascot"},
    {19, Ids::achievement_king_of_the_land, nullptr, "King of the land"},
    {20, Ids::achievement_king_of_their_land, nullptr, "King of their land"},
    {21, Ids::achievement_world_leader, nullptr, "World leader"},
    {22, Ids::achievement_international_icon, nullptr, "International icon"},
    {23, Ids::achievement_win_5_rpg_only, nullptr, "Win 5 RPG ONLY"},
};
}  // namespace

const AchievementEntry* FindAchievement(int number) {
  // Matches the stored number rather than the position, so reordering rows does not change the
  // result. An unknown number gives null.
  for (const AchievementEntry& entry : kEntries) {
    if (entry.number == number) return &entry;
  }
  return nullptr;
}

const AchievementEntry* FindAchievementById(std::string_view id) {
  for (const AchievementEntry& entry : kEntries) {
    // Compares the text, not the address, so an id from any source can match.
    if (id == entry.unlock) return &entry;
  }
  return nullptr;
}

// Taken from the table itself, so an added row is counted without further edits.
int AchievementCount() { return static_cast<int>(std::size(kEntries)); }

// The index is a position from 0 to AchievementCount() - 1 and is not checked. It is not the
// achievement number: index 0 holds number 1.
const AchievementEntry& AchievementAt(int index) { return kEntries[index]; }
