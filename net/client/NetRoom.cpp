// NetRoom: the client's copy of the room it is in.
#include "net/client/NetRoom.h"

#include <algorithm>

#include "net/client/NetClient.h"

namespace net {

// Holds the room's name, options, master and members, the members in two lists: players_ for those
// present, departed_ for those who left. RemovePlayer moves ownership from one list to the other,
// so pointers held by the game outlive the departure until PruneDeparted frees the member.
NetRoom::NetRoom(NetClient& client, const JoinedRoomMsg& joined)
    : client_(client), name_(joined.roomName), options_(joined.options), masterActor_(joined.masterActor) {
  for (const auto& member : joined.members) AddPlayer(member);
}

// Actor number 0 addresses the room's own table. The local copy changes only if the update was
// sent, and then at once.
bool NetRoom::SetCustomProperties(const PropertyTable& update) {
  if (!client_.SendPropertyUpdate(0, update)) return false;
  options_.customProperties.Merge(update);
  return true;
}

// A separate list of pointers, so a caller may remove members while going through it.
std::vector<NetPlayer*> NetRoom::players() const {
  std::vector<NetPlayer*> list;
  for (const auto& p : players_) list.push_back(p.get());
  return list;
}

NetPlayer* NetRoom::GetPlayer(int32_t actorNumber) const {
  for (const auto& p : players_) {
    if (p->actorNumber() == actorNumber) return p.get();
  }
  return nullptr;
}

// For an actor already present the existing member is returned unchanged, and the new nickname and
// properties are ignored.
NetPlayer& NetRoom::AddPlayer(const MemberInfo& member) {
  if (NetPlayer* existing = GetPlayer(member.actorNumber)) return *existing;
  players_.push_back(std::make_unique<NetPlayer>(client_, member.actorNumber, member.nickname, member.properties));
  return *players_.back();
}

NetPlayer* NetRoom::RemovePlayer(int32_t actorNumber) {
  auto it =
      std::find_if(players_.begin(), players_.end(), [&](const auto& p) { return p->actorNumber() == actorNumber; });
  if (it == players_.end()) return nullptr;
  NetPlayer* player = it->get();
  player->MarkLeft();
  departed_.push_back(std::move(*it));
  players_.erase(it);
  return player;
}

// Frees each departed member the predicate rejects, after which pointers to it dangle. Members
// still present are not touched.
void NetRoom::PruneDeparted(const std::function<bool(int32_t actorNumber)>& stillReferred) {
  std::erase_if(departed_, [&](const auto& p) { return !stillReferred(p->actorNumber()); });
}

}  // namespace net
