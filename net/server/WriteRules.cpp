// WriteRules: the per-key check of a property write.
#include "net/server/WriteRules.h"

#include <algorithm>

namespace net {
namespace {

bool Lists(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string Describe(const std::vector<Value>& values) {
  std::string text;
  for (const Value& v : values) text += (text.empty() ? "" : " or ") + v.Describe();
  return text;
}

}  // namespace

Reason CheckKeyWrite(const WriteRules& rules, bool room, const std::string& key, const Value& value, Writer writer,
                     std::string& why) {
  if (room) {
    if (Lists(rules.roomAtCreationOnly, key)) {
      why = "room key " + key + ": written at room creation only";
      return Reason::CreationOnlyKey;
    }
    if (!writer.isMaster) {
      why = "room key " + key + ": written by the master client only";
      return Reason::NotMaster;
    }
    return Reason::None;
  }
  if (Lists(rules.memberByOwnerOnly, key)) {
    if (writer.isOwner) return Reason::None;
    why = "member key " + key + ": written by the member itself only";
    return Reason::KeyWriteRule;
  }
  if (auto rule = rules.memberByMaster.find(key); rule != rules.memberByMaster.end()) {
    if (writer.isMaster) return Reason::None;
    const auto& allowed = rule->second;
    if (writer.isOwner && std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return Reason::None;
    why = "member key " + key + ": written by the master client" +
          (writer.isOwner ? "; the member itself writes only " + Describe(allowed) : std::string());
    return writer.isOwner ? Reason::KeyWriteRule : Reason::NotMaster;
  }
  if (writer.isOwner || writer.isMaster) return Reason::None;
  why = "member key " + key + " of another member: written by the master client only";
  return Reason::NotMaster;
}

}  // namespace net
