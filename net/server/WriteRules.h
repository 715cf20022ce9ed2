// WriteRules: who may write each key of the room's and the members' property
// tables, as data from the server config (the game's table lives there, not in
// the server's code).
//
// A key named in no list keeps the per-table rule: room keys are the master's
// after creation; member keys are written by the member itself or the master.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "net/protocol/Protocol.h"
#include "net/protocol/Value.h"

namespace net {

struct WriteRules {
  // Room keys set by the room's options at creation and refused afterwards from everyone.
  std::vector<std::string> roomAtCreationOnly;
  // Room keys only the master client writes (the per-table rule, listed for the reader).
  std::vector<std::string> roomByMaster;
  // Member keys the master writes with any value; the member itself may write only
  // the values listed for the key; other members nothing.
  std::map<std::string, std::vector<Value>> memberByMaster;
  // Member keys only the member itself writes: refused from everyone else, the
  // master included.
  std::vector<std::string> memberByOwnerOnly;

  bool empty() const {
    return roomAtCreationOnly.empty() && roomByMaster.empty() && memberByMaster.empty() && memberByOwnerOnly.empty();
  }
};

// Who is writing, relative to the table written.
struct Writer {
  bool isMaster = false;
  bool isOwner = false;  // writes its own member table (false for the room's)
};

// Reason::None when writer may set key of the room's table (room true) or of a
// member's table to value (null: removal); else the reason, with why filled.
Reason CheckKeyWrite(const WriteRules& rules, bool room, const std::string& key, const Value& value, Writer writer,
                     std::string& why);

}  // namespace net
