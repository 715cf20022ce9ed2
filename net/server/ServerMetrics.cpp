// ServerMetrics: the text exposition and the shed watch.
#include "net/server/ServerMetrics.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace net {
namespace {

class Exposition {
 public:
  // A metric's HELP and TYPE lines, once, before its samples.
  void Family(const std::string& name, const char* type, const char* help) {
    out_ << "# HELP " << name << " " << help << "\n# TYPE " << name << " " << type << "\n";
  }
  void Sample(const std::string& name, const std::string& labels, double value) {
    out_ << name;
    if (!labels.empty()) out_ << "{" << labels << "}";
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", value);
    out_ << " " << number << "\n";
  }
  std::string str() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

std::string ShardLabel(size_t shard) { return "shard=\"" + std::to_string(shard) + "\""; }

}  // namespace

std::string RenderMetrics(const std::vector<ShardSample>& shards, const DirectorySample& directory) {
  Exposition e;
  struct Simple {
    const char* name;
    const char* type;
    const char* help;
    double (*value)(const ShardSample&);
  };
  static const Simple kSimple[] = {
      {"vantorq_rooms", "gauge", "Rooms held.", [](const ShardSample& s) { return double(s.stats.rooms); }},
      {"vantorq_peers", "gauge", "Connected clients.", [](const ShardSample& s) { return double(s.stats.peers); }},
      {"vantorq_messages_received_total", "counter", "Messages received from clients.",
       [](const ShardSample& s) { return double(s.stats.messagesReceived); }},
      {"vantorq_messages_sent_total", "counter", "Messages sent to clients.",
       [](const ShardSample& s) { return double(s.stats.messagesSent); }},
      {"vantorq_messages_relayed_total", "counter", "Messages delivered to members on another member's behalf.",
       [](const ShardSample& s) { return double(s.stats.messagesRelayed); }},
      {"vantorq_states_offered_total", "counter", "Relayed states handed to the transport, one per recipient.",
       [](const ShardSample& s) { return double(s.stats.statesOffered); }},
      {"vantorq_states_shed_total", "counter", "Relayed states thrown away under overload for a newer one.",
       [](const ShardSample& s) { return double(s.stats.statesShed); }},
      {"vantorq_datagrams_sent_total", "counter", "UDP datagrams sent.",
       [](const ShardSample& s) { return double(s.datagramsSent); }},
      {"vantorq_bytes_sent_total", "counter", "Bytes sent.", [](const ShardSample& s) { return double(s.bytesSent); }},
      {"vantorq_bytes_received_total", "counter", "Bytes received.",
       [](const ShardSample& s) { return double(s.bytesReceived); }},
  };
  for (const Simple& m : kSimple) {
    e.Family(m.name, m.type, m.help);
    for (size_t i = 0; i < shards.size(); ++i) e.Sample(m.name, ShardLabel(i), m.value(shards[i]));
  }
  const auto byReason = [&](const char* name, const char* help, auto member) {
    e.Family(name, "counter", help);
    for (size_t i = 0; i < shards.size(); ++i) {
      for (const auto& [reason, count] : shards[i].stats.*member) {
        e.Sample(name, ShardLabel(i) + ",reason=\"" + reason + "\"", double(count));
      }
    }
  };
  byReason("vantorq_refusals_total", "Requests refused, by reason.", &ServerStats::refusalsByReason);
  byReason("vantorq_drops_total", "Clients dropped, by reason.", &ServerStats::dropsByReason);

  const std::string lateness = "vantorq_tick_lateness_seconds";
  e.Family(lateness, "histogram", "How late the network ticks began.");
  for (size_t i = 0; i < shards.size(); ++i) {
    const ServerStats& s = shards[i].stats;
    for (size_t b = 0; b < ServerStats::kLatenessBounds.size(); ++b) {
      char bound[32];
      std::snprintf(bound, sizeof bound, "%g", ServerStats::kLatenessBounds[b]);
      e.Sample(lateness + "_bucket", ShardLabel(i) + ",le=\"" + bound + "\"", double(s.ticksLateAtMost[b]));
    }
    e.Sample(lateness + "_bucket", ShardLabel(i) + ",le=\"+Inf\"", double(s.ticks));
    e.Sample(lateness + "_sum", ShardLabel(i), s.latenessSeconds);
    e.Sample(lateness + "_count", ShardLabel(i), double(s.ticks));
  }

  if (directory.present) {
    e.Family("vantorq_directory_up", "gauge", "1 while the room directory answers.");
    e.Sample("vantorq_directory_up", "", directory.reachable ? 1 : 0);
    e.Family("vantorq_directory_errors_total", "counter", "Failed room directory commands and connections.");
    e.Sample("vantorq_directory_errors_total", "", double(directory.errors));
  }
  return e.str();
}

std::optional<std::string> ShedWatch::Check(double nowSeconds, uint64_t shed, uint64_t offered) {
  if (periodStart_ < 0) {
    periodStart_ = nowSeconds;
    shedAtStart_ = shed;
    offeredAtStart_ = offered;
    return std::nullopt;
  }
  if (nowSeconds - periodStart_ < periodSeconds_) return std::nullopt;
  const uint64_t shedIn = shed - shedAtStart_;
  const uint64_t offeredIn = offered - offeredAtStart_;
  const double seconds = nowSeconds - periodStart_;
  periodStart_ = nowSeconds;
  shedAtStart_ = shed;
  offeredAtStart_ = offered;
  if (shedIn == 0) return std::nullopt;
  char share[32];
  std::snprintf(share, sizeof share, "%.1f", offeredIn > 0 ? 100.0 * double(shedIn) / double(offeredIn) : 100.0);
  return "shedding states: " + std::string(share) + "% shed (" + std::to_string(shedIn) + " of " +
         std::to_string(offeredIn) + " relayed states in the last " + std::to_string(static_cast<int>(seconds)) +
         " s); the shard is overloaded";
}

}  // namespace net
