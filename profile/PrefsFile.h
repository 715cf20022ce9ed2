// The file the game keeps its preferences in, inside the data folder: every stored
// profile is in it, so the name stays.
#pragma once

inline constexpr char kPrefsFileName[] = "prefs.json";
