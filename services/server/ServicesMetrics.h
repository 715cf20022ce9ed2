// What operators of vantorq-services watch, in the Prometheus text format:
// requests by route, method and status, their latencies by route (a histogram),
// refusals by reason, failed storage calls and open connections. Counts start at
// the process's start; a scraper takes the rates from them. Thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace services {

class ServicesMetrics {
 public:
  // The upper bounds (seconds) of the latency buckets; +Inf follows.
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

  // route: a route's pattern, or "" for a path that matched none.
  void ObserveRequest(const std::string& route, const std::string& method, int status, double seconds);
  void CountRefusal(const std::string& reason);
  void CountStorageError();
  // The whole text of a scrape.
  std::string Render(int openConnections) const;

 private:
  struct Latency {
    std::array<uint64_t, kBuckets.size()> buckets{};  // each one counts its own range only
    uint64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::tuple<std::string, std::string, int>, uint64_t> requests_;  // route, method, status
  std::map<std::string, Latency> latency_;                                  // by route
  std::map<std::string, uint64_t> refusals_;
  uint64_t storageErrors_ = 0;
};

// A label value in the text format: backslash, double quote and line feed escaped.
std::string PrometheusLabel(const std::string& value);

}  // namespace services
