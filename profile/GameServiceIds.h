// The games-service identifiers of the achievements and the leaderboard. They
// are settings of the games-service project; vantorq-services accepts any valid
// name, so these are the names it keeps them under.
#pragma once

struct GameServiceIds {
  static constexpr const char* achievement_first_fall = "achievement_first_fall";
  static constexpr const char* achievement_first_blood = "achievement_first_blood";
  static constexpr const char* achievement_20_kills = "achievement_20_kills";
  static constexpr const char* achievement_50_kills = "achievement_50_kills";
  static constexpr const char* achievement_100_kills = "achievement_100_kills";
  static constexpr const char* achievement_first_win_ffa = "achievement_first_win_ffa";
  static constexpr const char* achievement_first_win_tdm = "achievement_first_win_tdm";
  static constexpr const char* achievement_first_win_rpg = "achievement_first_win_rpg";
  static constexpr const char* achievement_win_5_ffa = "achievement_win_5_ffa";
  static constexpr const char* achievement_win_5_tdm = "achievement_win_5_tdm";
  static constexpr const char* achievement_win_5_rpg_only = "achievement_win_5_rpg_only";
  static constexpr const char* achievement_2_straight_wins = "achievement_2_straight_wins";
  static constexpr const char* achievement_3_straight_wins = "achievement_3_straight_wins";
  static constexpr const char* achievement_4_straight_wins = "achievement_4_straight_wins";
  static constexpr const char* achievement_5_straight_wins = "achievement_5_straight_wins";
  static constexpr const char* achievement_small_fry = "achievement_small_fry";
  static constexpr const char* achievement_on_the_news = "achievement_on_the_news";
  static constexpr const char* achievement_controversial = "achievement_controversial";
  static constexpr const char* achievement_mascot = "achievement_mascot";
  static constexpr const char* achievement_king_of_the_land = "achievement_king_of_the_land";
  static constexpr const char* achievement_king_of_their_land = "achievement_king_of_their_land";
  static constexpr const char* achievement_world_leader = "achievement_world_leader";
  static constexpr const char* achievement_international_icon = "achievement_international_icon";
  static constexpr const char* leaderboard_leader_points = "leaderboard_leader_points";
};
