// ServicesRoundReporter: sends each finished round to vantorq-services over
// HTTPS with the room server's own key, so that the services credit the players'
// leader points from what the room server saw.
//
// Threads: Report is called by every room shard's thread and only queues (the
// worker thread sends); Pump runs the answers' logging on the caller's thread.
// The key is held in memory only and never logged.
#pragma once

#include <string>

#include "net/server/RoundResultSink.h"
#include "services/client/HttpsWorker.h"

class ServicesRoundReporter : public net::RoundResultSink {
 public:
  ServicesRoundReporter(services::HttpsEndpoint endpoint, std::string roomServerKey);

  void Report(const net::RoundResult& result) override;
  // Logs the answers that have arrived. One thread.
  void Pump() { worker_.DeliverCompletions(); }
  int outstanding() const { return worker_.outstanding(); }

 private:
  services::HttpsWorker worker_;
  std::string key_;
};
