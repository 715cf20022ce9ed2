// MetricsEndpoint: one route; every other path is 404.
#include "MetricsEndpoint.h"

#include <httplib.h>

#include "net/server/ServerMetrics.h"
#include "net/server/ShardedServer.h"

std::unique_ptr<MetricsEndpoint> MetricsEndpoint::Start(const net::ShardedServer& server, const std::string& address,
                                                        int port, std::string& error) {
  std::unique_ptr<MetricsEndpoint> endpoint(new MetricsEndpoint());
  endpoint->http_ = std::make_unique<httplib::Server>();
  endpoint->http_->Get("/metrics", [&server](const httplib::Request&, httplib::Response& response) {
    response.set_content(net::RenderMetrics(server.samples(), server.directorySample()),
                         "text/plain; version=0.0.4; charset=utf-8");
  });
  if (!endpoint->http_->bind_to_port(address, port)) {
    error = "cannot listen for metrics on " + address + ":" + std::to_string(port) + " (TCP)";
    return nullptr;
  }
  endpoint->thread_ = std::thread([http = endpoint->http_.get()] { http->listen_after_bind(); });
  return endpoint;
}

MetricsEndpoint::~MetricsEndpoint() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
}
