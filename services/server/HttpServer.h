// The HTTPS server under vantorq-services: TLS 1.2 or later with AEAD suites only,
// routes of a method and a path pattern, and the bounds of HttpLimits. Every
// connection is served without a thread of its own (asynchronous reads and
// writes on a few socket threads), so a slow or silent peer holds a connection
// slot until its deadline, never a thread; handlers that may wait (storage) run
// on a pool of handler threads, so they never delay a handshake either.
//
// Refusals of the framing (400, 413, 414, 431) and of unknown routes (404) get
// errorBody's answer and a log line; connections past a cap are closed at once.
//
// Threads: Route before Start; Start returns once the port is bound and the
// workers run; Stop stops accepting, lets the requests under way finish (up to a
// few seconds) and joins the workers. The logger and handlers run on workers.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/server/HttpLimits.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpResponse.h"

namespace services {

class HttpServer {
 public:
  using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
  using Logger = std::function<void(const HttpRequest&, const HttpResponse&)>;
  // The body of an answer the layer itself gives (status, reason).
  using ErrorBody = std::function<std::string(int status, const std::string& reason)>;
  // Sees every answered request: the pattern of its route ("" when none matched)
  // and the seconds from its arrival (a wait for a handler thread included) to its
  // answer. Runs on the thread that answered.
  using Observer =
      std::function<void(const std::string& route, const HttpRequest&, const HttpResponse&, double seconds)>;
  // Sees every refusal of the layer itself: "http-400", "http-413", "http-414",
  // "http-431" for the framing, "connection-cap" for a connection past a cap.
  using RefusalObserver = std::function<void(const std::string& reason)>;

  HttpServer(HttpLimits limits, ErrorBody errorBody);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Quick handlers answer at once from memory and run on the threads of the
  // sockets; the others (storage) run on the handler threads.
  enum class Work { Quick, MayWait };

  // pattern: an ECMAScript regular expression the whole path must match; its
  // groups become HttpRequest::matches.
  void Route(const std::string& method, const std::string& pattern, Handler handler, Work work = Work::MayWait);
  void SetLogger(Logger logger);
  // Before Start, like Route.
  void SetObservers(Observer requests, RefusalObserver refusals);

  // Loads the pair, binds address:port (0: any free port) without sharing it with
  // another listener and starts threads handler threads and the socket threads;
  // false (with error) when any fails.
  bool Start(const std::string& address, int port, const std::filesystem::path& certificateFile,
             const std::filesystem::path& privateKeyFile, int threads, std::string& error);
  void Stop();
  int port() const;
  bool running() const;
  int openConnections() const;

  struct Impl;  // the sockets and sessions, in HttpServer.cpp

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace services
