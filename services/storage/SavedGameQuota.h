// What one player may keep of saved games: the names, and per name the losing
// versions of conflicts kept in the archive (the oldest go beyond).
#pragma once

namespace services {

struct SavedGameQuota {
  int maxNames = 20;
  int maxArchivedVersions = 10;
};

}  // namespace services
