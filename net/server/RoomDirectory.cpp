// RoomDirectory: the directory's thread and its Redis commands.
//
// Keys (prefix "vantorq"):
//   <prefix>:nodes                        the set of node ids that registered
//   <prefix>:node:<id>                    a node's rooms (EncodeNodeRooms), with the time-to-live
//   <prefix>:claim:<n>:<lobby key>:<room> who holds the room: "<node id>|<host>|<shard port>",
//                                         with the time-to-live; n is the lobby key's length
// Every name from outside goes to Redis as an argument of its own, never into a
// command's or a script's text.
#include "net/server/RoomDirectory.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "net/protocol/Codec.h"
#include "net/protocol/TextCheck.h"

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 1000;
constexpr int kCommandTimeoutMs = 1000;
constexpr double kRetrySeconds = 1.0;
// The region's rooms are read at least this often, so lobbies hear of a room on
// another node about as soon as of one on another shard.
constexpr double kMaxReadSeconds = 1.0;

// The holder of the name, or the name claimed for the holder in ARGV[1] when
// nobody holds it and ARGV[2] is "1"; nil when nobody holds it otherwise.
constexpr const char* kClaimScript =
    "local v = redis.call('GET', KEYS[1]) "
    "if v then return v end "
    "if ARGV[2] == '1' then redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[3]) return ARGV[1] end "
    "return false";
// Renews the claims of KEYS held by ARGV[1] (or held by nobody, after Redis lost
// them); returns how many another holder has.
constexpr const char* kRenewScript =
    "local lost = 0 "
    "for _, k in ipairs(KEYS) do "
    "  local v = redis.call('GET', k) "
    "  if not v or v == ARGV[1] then redis.call('SET', k, ARGV[1], 'PX', ARGV[2]) else lost = lost + 1 end "
    "end "
    "return lost";
constexpr const char* kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

struct ReplyFree {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// The wire form of a node's rooms: its lobbies with their room counts, listed
// rooms and room names, and its players per application version.
struct StoredRoom {
  ListedRoom* room;
  template <class IO>
  void Fields(IO& io) {
    room->info.Fields(io), io.Keys(room->lobbyKeys), io(room->isFull);
  }
};

constexpr size_t kMaxStoredItems = 65535;
constexpr size_t kMaxKeyBytes = 2 * WireLimits::kMaxNameBytes + 1;

}  // namespace

bool ParseDirectoryUrl(const std::string& url, DirectoryAddress& out, std::string& error) {
  const std::string scheme = "redis://";
  const auto fail = [&](const std::string& why) {
    error = "directory \"" + EscapeForLog(url) + "\": " + why + " (expected redis://HOST:PORT)";
    return false;
  };
  if (!url.starts_with(scheme)) return fail("not a redis:// address");
  const std::string rest = url.substr(scheme.size());
  const size_t colon = rest.rfind(':');
  if (colon == std::string::npos || colon == 0) return fail("no host and port");
  const std::string host = rest.substr(0, colon);
  if (host.find_first_of("/@?# ") != std::string::npos) return fail("a host name with a path, user or option");
  int port = 0;
  const char* begin = rest.data() + colon + 1;
  const char* end = rest.data() + rest.size();
  const auto [stop, ec] = std::from_chars(begin, end, port);
  if (ec != std::errc() || stop != end || begin == end || port < 1 || port > 65535)
    return fail("a port outside 1-65535");
  out = {host, port};
  return true;
}

std::string EncodeNodeRooms(const ShardRoomList& rooms) {
  WireWriter w;
  w.raw().U16(static_cast<uint16_t>(std::min(rooms.lobbies.size(), kMaxStoredItems)));
  size_t lobbies = 0;
  for (const auto& [key, lobby] : rooms.lobbies) {
    if (lobbies++ == kMaxStoredItems) break;
    w.Text(key, kMaxKeyBytes);
    w.raw().I32(lobby.roomCount);
    const size_t listed = std::min(lobby.rooms.size(), kMaxStoredItems);
    w.raw().U16(static_cast<uint16_t>(listed));
    for (size_t i = 0; i < listed; ++i) {
      StoredRoom stored{const_cast<ListedRoom*>(&lobby.rooms[i])};
      stored.Fields(w);
    }
  }
  w.raw().U16(static_cast<uint16_t>(std::min(rooms.playersByVersion.size(), kMaxStoredItems)));
  size_t versions = 0;
  for (const auto& [version, count] : rooms.playersByVersion) {
    if (versions++ == kMaxStoredItems) break;
    w.Name(version);
    w.raw().I32(count);
  }
  const auto& bytes = w.raw().bytes();
  return std::string(bytes.begin(), bytes.end());
}

bool DecodeNodeRooms(const std::string& bytes, ShardRoomList& rooms) {
  WireReader r(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  rooms = {};
  const size_t lobbies = r.raw().U16();
  for (size_t l = 0; l < lobbies && r.ok(); ++l) {
    std::string key;
    r.Text(key, kMaxKeyBytes);
    ShardRoomList::Lobby& lobby = rooms.lobbies[key];
    lobby.roomCount = r.raw().I32();
    const size_t listed = r.raw().U16();
    for (size_t i = 0; i < listed && r.ok(); ++i) {
      StoredRoom stored{&lobby.rooms.emplace_back()};
      stored.Fields(r);
    }
  }
  const size_t versions = r.raw().U16();
  for (size_t v = 0; v < versions && r.ok(); ++v) {
    std::string version;
    r.Name(version);
    rooms.playersByVersion[version] = r.raw().I32();
  }
  return r.Finish() == DecodeError::None;
}

// One connection to Redis, used by the directory's thread only.
class RoomDirectory::Link {
 public:
  Link(DirectoryAddress address, std::string password) : address_(std::move(address)), password_(std::move(password)) {}
  ~Link() { Close(); }

  bool Connect(std::string& error) {
    Close();
    const timeval connectTimeout{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, connectTimeout);
    if (context_ == nullptr || context_->err != 0) {
      error = context_ != nullptr ? context_->errstr : "out of memory";
      Close();
      return false;
    }
    const timeval commandTimeout{kCommandTimeoutMs / 1000, (kCommandTimeoutMs % 1000) * 1000};
    redisSetTimeout(context_, commandTimeout);
    if (!password_.empty()) {
      Reply auth = Command({"AUTH", password_}, false);
      if (!auth || auth->type == REDIS_REPLY_ERROR) {
        error = auth ? std::string(auth->str, auth->len) : LastError();
        Close();
        return false;
      }
    }
    Reply pong = Command({"PING"}, false);
    if (!pong || pong->type == REDIS_REPLY_ERROR) {
      error = pong ? std::string(pong->str, pong->len) : LastError();
      Close();
      return false;
    }
    return true;
  }
  bool connected() const { return context_ != nullptr; }
  void Close() {
    if (context_ != nullptr) redisFree(context_);
    context_ = nullptr;
  }
  std::string LastError() const {
    return context_ != nullptr && context_->err != 0 ? context_->errstr : "no connection";
  }

  // None when the link failed (it is closed then); an error reply is a reply.
  Reply Command(const std::vector<std::string>& args, bool retry = true) {
    if (context_ == nullptr) return nullptr;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    void* reply = redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
    if (reply == nullptr && !retry) {
      lastError_ = LastError();
      Close();
      return nullptr;
    }
    if (reply == nullptr) {
      // A connection Redis closed (a restart) fails its next command: one more
      // try on a fresh connection, which the directory then registers again on.
      lastError_ = LastError();
      std::string why;
      if (!Connect(why)) {
        lastError_ += "; " + why;
        return nullptr;
      }
      renewed_ = true;
      reply = redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
      if (reply == nullptr) {
        lastError_ = LastError();
        Close();
      }
    }
    return Reply(static_cast<redisReply*>(reply));
  }
  // True once after a command had to connect afresh.
  bool TakeRenewed() { return std::exchange(renewed_, false); }
  const std::string& lastError() const { return lastError_; }

 private:
  DirectoryAddress address_;
  std::string password_;  // never logged
  redisContext* context_ = nullptr;
  bool renewed_ = false;
  std::string lastError_;
};

std::unique_ptr<RoomDirectory> RoomDirectory::Open(Options options, std::vector<int> shardPorts, std::string& error) {
  auto link = std::make_unique<Link>(options.redis, options.password);
  std::string why;
  if (!link->Connect(why)) {
    error = "cannot reach the directory at redis://" + options.redis.host + ":" + std::to_string(options.redis.port) +
            ": " + why;
    return nullptr;
  }
  return std::unique_ptr<RoomDirectory>(new RoomDirectory(std::move(options), std::move(shardPorts), std::move(link)));
}

RoomDirectory::RoomDirectory(Options options, std::vector<int> shardPorts, std::unique_ptr<Link> link)
    : options_(std::move(options)),
      shardPorts_(std::move(shardPorts)),
      nodeId_(options_.publicHost + ":" + std::to_string(shardPorts_.empty() ? 0 : shardPorts_.front())),
      link_(std::move(link)),
      published_(shardPorts_.size()) {
  thread_ = std::thread([this] { Work(); });
}

RoomDirectory::~RoomDirectory() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // Out of every lobby at once rather than at the end of the time-to-live.
  if (!link_->connected()) return;
  link_->Command({"DEL", options_.keyPrefix + ":node:" + nodeId_});
  link_->Command({"SREM", options_.keyPrefix + ":nodes", nodeId_});
  for (size_t shard = 0; shard < published_.size(); ++shard) {
    if (!published_[shard]) continue;
    for (const auto& [key, lobby] : published_[shard]->lobbies) {
      for (const auto& name : lobby.names) {
        link_->Command({"EVAL", kReleaseScript, "1", ClaimKey(key, name), Holder(static_cast<int>(shard))});
      }
    }
  }
}

void RoomDirectory::Publish(std::shared_ptr<const ShardRoomList> list) {
  std::lock_guard lock(mutex_);
  if (list->shard >= 0 && list->shard < static_cast<int>(published_.size())) {
    published_[static_cast<size_t>(list->shard)] = std::move(list);
  }
}

std::shared_ptr<const RegionRooms> RoomDirectory::region() const {
  std::lock_guard lock(mutex_);
  return region_;
}

void RoomDirectory::Claim(DirectoryClaim claim) {
  {
    std::lock_guard lock(mutex_);
    claims_.push_back(std::move(claim));
  }
  wake_.notify_all();
}

std::vector<DirectoryAnswer> RoomDirectory::TakeAnswers(int shard) {
  std::vector<DirectoryAnswer> taken;
  std::lock_guard lock(mutex_);
  auto it = answers_.find(shard);
  if (it != answers_.end()) taken.swap(it->second);
  return taken;
}

void RoomDirectory::Release(int shard, const std::string& lobbyKey, const std::string& roomName) {
  {
    std::lock_guard lock(mutex_);
    releases_.emplace_back(shard, ClaimKey(lobbyKey, roomName));
  }
  wake_.notify_all();
}

std::string RoomDirectory::ClaimKey(const std::string& lobbyKey, const std::string& roomName) const {
  return options_.keyPrefix + ":claim:" + std::to_string(lobbyKey.size()) + ":" + lobbyKey + ":" + roomName;
}

std::string RoomDirectory::Holder(int shard) const {
  const int port = shard >= 0 && shard < static_cast<int>(shardPorts_.size()) ? shardPorts_[shard] : 0;
  return nodeId_ + "|" + options_.publicHost + "|" + std::to_string(port);
}

// Any failure closes the link: the next round connects afresh, and says so.
void RoomDirectory::Failed(const std::string& what) {
  ++errors_;
  link_->Close();
  if (reachable_.exchange(false)) {
    // The other nodes' rooms cannot be told apart from gone ones now: the lobbies
    // list this node's own until the directory is back.
    regionBytes_.clear();
    {
      std::lock_guard lock(mutex_);
      region_ = std::make_shared<RegionRooms>();
    }
    engine::Log::Warning("room-server: directory unreachable (" + EscapeForLog(what) +
                         "); serving this node's rooms only until it is back");
  }
}

void RoomDirectory::Work() {
  Link& link = *link_;
  auto nextBeat = Clock::now();
  auto nextConnect = Clock::now();
  const double beatSeconds = std::min(options_.ttlSeconds / 3.0, kMaxReadSeconds);
  const auto beat = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(beatSeconds));
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (!link.connected() && Clock::now() >= nextConnect) {
      lock.unlock();
      std::string why;
      const bool back = link.Connect(why);
      nextConnect = Clock::now() + std::chrono::milliseconds(static_cast<int>(kRetrySeconds * 1000));
      if (back) {
        reachable_ = true;
        engine::Log::Info("room-server: directory back at redis://" + options_.redis.host + ":" +
                          std::to_string(options_.redis.port) + "; registering this node's rooms again");
        nextBeat = Clock::now();
      } else {
        Failed(why);
      }
      lock.lock();
    }
    auto claims = std::move(claims_);
    claims_.clear();
    auto releases = std::move(releases_);
    releases_.clear();
    lock.unlock();

    std::vector<DirectoryAnswer> answered;
    for (const auto& claim : claims) {
      DirectoryAnswer answer{claim.serial, DirectoryAnswer::Owner::Unreachable, "", 0};
      const Reply reply =
          link.Command({"EVAL", kClaimScript, "1", ClaimKey(claim.lobbyKey, claim.roomName), Holder(claim.shard),
                        claim.create ? "1" : "0", std::to_string(static_cast<int64_t>(options_.ttlSeconds * 1000))});
      if (!reply || reply->type == REDIS_REPLY_ERROR) {
        Failed(reply ? std::string(reply->str, reply->len) : link.lastError());
      } else if (reply->type != REDIS_REPLY_STRING) {
        answer.owner = DirectoryAnswer::Owner::Nobody;
      } else {
        const std::string holder(reply->str, reply->len);
        const size_t bar = holder.rfind('|');
        const size_t first = holder.find('|');
        int port = 0;
        if (bar != std::string::npos && first < bar) {
          std::from_chars(holder.data() + bar + 1, holder.data() + holder.size(), port);
        }
        if (holder.substr(0, first) == nodeId_ || port <= 0 || port > 65535) {
          answer.owner = DirectoryAnswer::Owner::Here;
        } else {
          answer.owner = DirectoryAnswer::Owner::Elsewhere;
          answer.host = holder.substr(first + 1, bar - first - 1);
          answer.port = port;
        }
      }
      answered.push_back(std::move(answer));
    }
    for (const auto& [shard, key] : releases) {
      if (!link.connected()) break;  // the claim runs out with its time-to-live
      link.Command({"EVAL", kReleaseScript, "1", key, Holder(shard)});
    }
    if (link.TakeRenewed()) {
      engine::Log::Info("room-server: directory connection lost and made again; registering this node's rooms again");
      nextBeat = Clock::now();
    }
    if (link.connected() && Clock::now() >= nextBeat) {
      Heartbeat(link);
      if (link.connected()) ReadRegion(link);
      nextBeat = Clock::now() + beat;
    }

    lock.lock();
    for (size_t i = 0; i < claims.size(); ++i) answers_[claims[i].shard].push_back(std::move(answered[i]));
    if (!claims_.empty() || !releases_.empty() || stop_) continue;
    const auto until = link.connected() ? nextBeat : nextConnect;
    wake_.wait_until(lock, until, [this] { return stop_ || !claims_.empty() || !releases_.empty(); });
  }
}

// Writes this node's rooms and renews the claims of every room it holds.
void RoomDirectory::Heartbeat(Link& link) {
  std::vector<std::shared_ptr<const ShardRoomList>> published;
  {
    std::lock_guard lock(mutex_);
    published = published_;
  }
  ShardRoomList node;
  for (const auto& shard : published) {
    if (!shard) continue;
    for (const auto& [key, lobby] : shard->lobbies) {
      ShardRoomList::Lobby& into = node.lobbies[key];
      into.roomCount += lobby.roomCount;
      into.rooms.insert(into.rooms.end(), lobby.rooms.begin(), lobby.rooms.end());
    }
    for (const auto& [version, count] : shard->playersByVersion) node.playersByVersion[version] += count;
  }
  const std::string ttl = std::to_string(static_cast<int64_t>(options_.ttlSeconds * 1000));
  const auto ok = [&](const Reply& reply) {
    if (reply && reply->type != REDIS_REPLY_ERROR) return true;
    Failed(reply ? std::string(reply->str, reply->len) : link.lastError());
    return false;
  };
  if (!ok(link.Command({"SET", options_.keyPrefix + ":node:" + nodeId_, EncodeNodeRooms(node), "PX", ttl}))) return;
  if (!ok(link.Command({"SADD", options_.keyPrefix + ":nodes", nodeId_}))) return;
  for (size_t shard = 0; shard < published.size(); ++shard) {
    if (!published[shard]) continue;
    std::vector<std::string> args{"EVAL", kRenewScript, ""};
    for (const auto& [key, lobby] : published[shard]->lobbies) {
      for (const auto& name : lobby.names) args.push_back(ClaimKey(key, name));
    }
    const size_t keys = args.size() - 3;
    if (keys == 0) continue;
    args[2] = std::to_string(keys);
    args.push_back(Holder(static_cast<int>(shard)));
    args.push_back(ttl);
    const Reply reply = link.Command(args);
    if (!ok(reply)) return;
    if (reply->type == REDIS_REPLY_INTEGER && reply->integer > 0) {
      engine::Log::Warning("room-server: directory names " + std::to_string(reply->integer) + " room(s) of shard " +
                           std::to_string(shard) + " as held by another node (made while the directory was away)");
    }
  }
}

// Reads every other node's rooms; the shards see a new RegionRooms only when
// one of them changed. A node whose entry ran out is gone from the set.
void RoomDirectory::ReadRegion(Link& link) {
  const std::string nodesKey = options_.keyPrefix + ":nodes";
  const Reply members = link.Command({"SMEMBERS", nodesKey});
  if (!members || members->type != REDIS_REPLY_ARRAY) {
    Failed(members && members->type == REDIS_REPLY_ERROR ? std::string(members->str, members->len) : link.lastError());
    return;
  }
  std::vector<std::string> ids;
  for (size_t i = 0; i < members->elements; ++i) {
    const redisReply* m = members->element[i];
    if (m->type != REDIS_REPLY_STRING) continue;
    std::string id(m->str, m->len);
    if (id != nodeId_) ids.push_back(std::move(id));
  }
  std::map<std::string, std::string> bytes;
  if (!ids.empty()) {
    std::vector<std::string> args{"MGET"};
    for (const auto& id : ids) args.push_back(options_.keyPrefix + ":node:" + id);
    const Reply values = link.Command(args);
    if (!values || values->type != REDIS_REPLY_ARRAY || values->elements != ids.size()) {
      Failed(values && values->type == REDIS_REPLY_ERROR ? std::string(values->str, values->len) : link.lastError());
      return;
    }
    for (size_t i = 0; i < ids.size(); ++i) {
      const redisReply* v = values->element[i];
      if (v->type == REDIS_REPLY_STRING) {
        bytes[ids[i]] = std::string(v->str, v->len);
      } else {
        link.Command({"SREM", nodesKey, ids[i]});
      }
    }
  }
  if (bytes == regionBytes_) return;
  auto region = std::make_shared<RegionRooms>();
  for (const auto& [id, entry] : bytes) {
    auto rooms = std::make_shared<ShardRoomList>();
    if (!DecodeNodeRooms(entry, *rooms)) {
      ++errors_;
      engine::Log::Warning("room-server: directory entry of node " + EscapeForLog(id) + " cannot be read; skipped");
      continue;
    }
    region->nodes.push_back(std::move(rooms));
  }
  regionBytes_ = std::move(bytes);
  std::lock_guard lock(mutex_);
  region_ = std::move(region);
}

}  // namespace net
