// Counting and writing the metrics of vantorq-services.
#include "services/server/ServicesMetrics.h"

#include <cstdio>

namespace services {

namespace {
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}
std::string RouteLabel(const std::string& route) { return route.empty() ? "unmatched" : route; }
}  // namespace

std::string PrometheusLabel(const std::string& value) {
  std::string out;
  for (const char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

void ServicesMetrics::ObserveRequest(const std::string& route, const std::string& method, int status, double seconds) {
  std::lock_guard lock(mutex_);
  // Only routes of ours and the methods they take become labels: the path of
  // an unmatched request never does, so a scan cannot grow the table.
  const std::string label = RouteLabel(route);
  const std::string methodLabel = route.empty() ? "other" : method;
  ++requests_[{label, methodLabel, status}];
  Latency& latency = latency_[label];
  size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  if (bucket < kBuckets.size()) ++latency.buckets[bucket];
  ++latency.count;
  latency.sum += seconds;
}

void ServicesMetrics::CountRefusal(const std::string& reason) {
  std::lock_guard lock(mutex_);
  ++refusals_[reason];
}

void ServicesMetrics::CountStorageError() {
  std::lock_guard lock(mutex_);
  ++storageErrors_;
}

std::string ServicesMetrics::Render(int openConnections) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP vantorq_services_requests_total Requests answered, by route, method and HTTP status.\n";
  out += "# TYPE vantorq_services_requests_total counter\n";
  for (const auto& [key, count] : requests_) {
    const auto& [route, method, status] = key;
    out += "vantorq_services_requests_total{route=\"" + PrometheusLabel(route) + "\",method=\"" +
           PrometheusLabel(method) + "\",code=\"" + std::to_string(status) + "\"} " + std::to_string(count) + "\n";
  }
  out += "# HELP vantorq_services_request_duration_seconds From a request's arrival to its answer, by route.\n";
  out += "# TYPE vantorq_services_request_duration_seconds histogram\n";
  for (const auto& [route, latency] : latency_) {
    const std::string label = "route=\"" + PrometheusLabel(route) + "\"";
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBuckets.size(); ++i) {
      cumulative += latency.buckets[i];
      out += "vantorq_services_request_duration_seconds_bucket{" + label + ",le=\"" + Number(kBuckets[i]) + "\"} " +
             std::to_string(cumulative) + "\n";
    }
    out += "vantorq_services_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " +
           std::to_string(latency.count) + "\n";
    out += "vantorq_services_request_duration_seconds_sum{" + label + "} " + Number(latency.sum) + "\n";
    out += "vantorq_services_request_duration_seconds_count{" + label + "} " + std::to_string(latency.count) + "\n";
  }
  out += "# HELP vantorq_services_refusals_total Requests and connections refused, by reason.\n";
  out += "# TYPE vantorq_services_refusals_total counter\n";
  for (const auto& [reason, count] : refusals_)
    out +=
        "vantorq_services_refusals_total{reason=\"" + PrometheusLabel(reason) + "\"} " + std::to_string(count) + "\n";
  out +=
      "# HELP vantorq_services_storage_errors_total Storage calls that failed (the database refused or was "
      "unreachable).\n";
  out += "# TYPE vantorq_services_storage_errors_total counter\n";
  out += "vantorq_services_storage_errors_total " + std::to_string(storageErrors_) + "\n";
  out += "# HELP vantorq_services_open_connections Client connections open now.\n";
  out += "# TYPE vantorq_services_open_connections gauge\n";
  out += "vantorq_services_open_connections " + std::to_string(openConnections) + "\n";
  return out;
}

}  // namespace services
