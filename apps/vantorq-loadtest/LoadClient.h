// LoadClient: one simulated player of the load tool: its own engine and network
// client, a soldier streaming its 33-byte state, and a few calls a second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "net/client/NetClient.h"

namespace loadtest {

struct LoadSettings {
  std::string serverAddress;
  std::string appVersion;
  int rooms = 1;
  double callsPerSecond = 3.0;
  int sendRate = 10;
};

class LoadClient {
 public:
  LoadClient(int index, const LoadSettings& settings, std::vector<double>& latenciesMs, uint64_t& received);
  // One frame: connect, join, stream and call as due.
  void Frame(double nowSeconds, double deltaSeconds);
  bool ready() const;
  int ping() const { return client_->GetPing(); }
  uint64_t bytes() const { return client_->bytesSent() + client_->bytesReceived(); }
  uint64_t callsSent() const { return callsSent_; }
  void Leave();

 private:
  int index_;
  LoadSettings settings_;
  std::unique_ptr<engine::Engine> engine_;
  net::NetClient* client_ = nullptr;
  engine::GameObject* soldier_ = nullptr;
  double nextCall_ = 0;
  uint64_t callsSent_ = 0;
};

// Microseconds of the process's steady clock, shared by every client of the tool.
double SteadyMillis();

}  // namespace loadtest
