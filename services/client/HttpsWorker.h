// The game's HTTPS client of vantorq-services: requests run one after another on
// a worker thread, so the frame thread never waits for the network; their
// completions queue up and run on the frame thread when it calls
// DeliverCompletions (once a frame).
//
// Ownership: the worker owns its thread; destroying it finishes the request under
// way (bounded by the timeouts), drops the rest and never runs their completions.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "services/client/HttpRequest.h"
#include "services/client/HttpResult.h"
#include "services/client/HttpsEndpoint.h"

namespace services {

class HttpsWorker {
 public:
  using Completion = std::function<void(const HttpResult&)>;

  explicit HttpsWorker(HttpsEndpoint endpoint);
  ~HttpsWorker();
  HttpsWorker(const HttpsWorker&) = delete;
  HttpsWorker& operator=(const HttpsWorker&) = delete;

  // Queues a request; done runs later on the frame thread. Frame thread.
  void Send(HttpRequest request, Completion done);
  // Runs the completions that have arrived, in the order their requests were
  // sent; returns how many ran. Frame thread.
  int DeliverCompletions();
  // Requests sent whose completions have not run yet.
  int outstanding() const;
  const HttpsEndpoint& endpoint() const { return endpoint_; }

 private:
  struct Job {
    HttpRequest request;
    Completion done;
  };
  struct Finished {
    HttpResult result;
    Completion done;
  };
  void Work();

  HttpsEndpoint endpoint_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<Finished> finished_;
  int outstanding_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace services
