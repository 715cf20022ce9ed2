// What a saved-game open or commit led to. A commit made from the stored version is
// written. One made from an older version is a conflict, settled by keeping the
// version with the longest play time; the other one is archived, never dropped.
#pragma once

#include "services/storage/SavedGameRecord.h"

namespace services {

struct CommitOutcome {
  enum class Result {
    Written,            // no conflict: the commit is the new version
    WrittenOverStored,  // conflict, the commit played longer: it is the new version
    KeptStored,         // conflict, the stored version played longer (or as long): it stays
    BadBaseVersion,     // the commit names a version the game never had
    OverNameQuota,      // a new name past the player's quota: nothing was stored
  };
  Result result = Result::Written;
  SavedGameRecord current;  // the saved game as stored after the commit
};

const char* ToString(CommitOutcome::Result result);

}  // namespace services
