// The HTTPS server on Boost.Asio and Boost.Beast over OpenSSL: one asynchronous
// session per connection, each phase under its own deadline.
#include "services/server/HttpServer.h"

#include <openssl/ssl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "services/server/ConnectionLimiter.h"
#include "services/server/HttpRequestReader.h"
#include "services/server/LogText.h"

namespace services {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Milliseconds = std::chrono::milliseconds;

namespace {
// TLS 1.2 offers only forward-secret AEAD suites (TLS 1.3 has no others).
constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";
constexpr size_t kReadChunk = 16 * 1024;
constexpr auto kShutdownTimeout = Milliseconds(1000);
constexpr auto kDrainTimeout = Milliseconds(2000);
constexpr size_t kMaxDrainBytes = 256 * 1024;
constexpr auto kStopGrace = std::chrono::seconds(5);

struct RouteEntry {
  std::string method;
  std::string name;  // the pattern as given
  std::regex pattern;
  HttpServer::Handler handler;
  HttpServer::Work work;
};

// The sockets need little CPU each (TLS handshakes the most); handlers that may
// wait for storage run on their own threads, so they never delay a handshake or
// a quick answer.
int IoThreads() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 2, 8); }

// At most one line per interval for a refusal that a flood repeats, with a count.
class ThrottledLog {
 public:
  void Warn(const std::string& line) {
    const int64_t count = ++count_;
    const int64_t now =
        std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    int64_t last = lastMs_.load();
    if (now - last < 1000 || !lastMs_.compare_exchange_strong(last, now)) return;
    engine::Log::Warning(line + " refusedSoFar=" + std::to_string(count));
  }

 private:
  std::atomic<int64_t> count_{0};
  std::atomic<int64_t> lastMs_{-1'000'000};
};
}  // namespace

struct HttpServer::Impl {
  Impl(HttpLimits l, ErrorBody e)
      : limits(l), errorBody(std::move(e)), connections(l.maxConnections, l.maxConnectionsPerAddress) {}

  void Accept();
  void OnAccepted(beast::error_code error, tcp::socket socket);
  const RouteEntry* Find(HttpRequest& request) const;
  void Invoke(const RouteEntry* route, const HttpRequest& request, HttpResponse& response,
              std::chrono::steady_clock::time_point arrived) const;
  void CountRefusal(const std::string& reason) const {
    if (refusalObserver) refusalObserver(reason);
  }

  HttpLimits limits;
  ErrorBody errorBody;
  Logger logger;
  Observer observer;
  RefusalObserver refusalObserver;
  std::vector<RouteEntry> routes;
  ConnectionLimiter connections;
  ThrottledLog refusedConnections;
  std::atomic<int> requestsUnderWay{0};
  std::atomic<bool> running{false};
  int port = 0;
  ssl::context tls{ssl::context::tls_server};
  asio::io_context io;
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> acceptRetry;
  std::vector<std::thread> ioThreads;
  std::optional<asio::thread_pool> handlers;  // after io: its queued work goes first
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, HttpServer::Impl& server, std::string address)
      : stream_(std::move(socket), server.tls),
        server_(server),
        address_(std::move(address)),
        buffer_(server.limits.maxHeaderBytes + kReadChunk),
        reader_(server.limits) {}
  ~Session() {
    if (counted_) server_.requestsUnderWay--;
    server_.connections.Close(address_);
  }

  void Start() {
    Deadline(server_.limits.handshakeTimeoutMs);
    stream_.async_handshake(ssl::stream_base::server, beast::bind_front_handler(&Session::OnHandshake, Self()));
  }

 private:
  std::shared_ptr<Session> Self() { return shared_from_this(); }
  void Deadline(int ms) { beast::get_lowest_layer(stream_).expires_after(Milliseconds(ms)); }

  // A failed or late handshake ends the connection: there is no channel to answer on.
  void OnHandshake(beast::error_code error) {
    if (error) return;
    Deadline(server_.limits.headTimeoutMs);
    Parse();
  }

  void Read() {
    const size_t room = std::min(kReadChunk, buffer_.max_size() - buffer_.size());
    if (room == 0) return Refuse(431, "request head too large");
    stream_.async_read_some(buffer_.prepare(room), beast::bind_front_handler(&Session::OnRead, Self()));
  }

  // A deadline, the peer's end or a reset all end the connection without an answer.
  void OnRead(beast::error_code error, size_t bytes) {
    if (error) return;
    buffer_.commit(bytes);
    Parse();
  }

  void Parse() {
    for (;;) {
      if (buffer_.size() == 0) return Read();
      HttpRequestReader::State state;
      const auto data = buffer_.data();
      const size_t used = reader_.Consume({static_cast<const char*>(data.data()), data.size()}, state);
      buffer_.consume(used);
      switch (state) {
        case HttpRequestReader::State::NeedMore:
          if (used == 0) return Read();
          break;
        case HttpRequestReader::State::HeadDone: Deadline(server_.limits.bodyTimeoutMs); break;
        case HttpRequestReader::State::Complete: return Serve();
        case HttpRequestReader::State::Refused: return Refuse(reader_.refusalStatus(), reader_.refusalReason());
      }
    }
  }

  void Serve() {
    BeginRequest();
    const auto arrived = std::chrono::steady_clock::now();
    HttpRequest request = reader_.TakeRequest(keepAlive_);
    request.remoteAddress = address_;
    const RouteEntry* route = server_.Find(request);
    if (route == nullptr || route->work == HttpServer::Work::Quick) {
      HttpResponse response;
      server_.Invoke(route, request, response, arrived);
      return Write(response, keepAlive_ && server_.running);
    }
    asio::post(*server_.handlers, [self = Self(), route, request = std::move(request), arrived] {
      auto response = std::make_shared<HttpResponse>();
      self->server_.Invoke(route, request, *response, arrived);
      asio::post(self->stream_.get_executor(),
                 [self, response] { self->Write(*response, self->keepAlive_ && self->server_.running); });
    });
  }

  void BeginRequest() {
    if (counted_) return;
    counted_ = true;
    server_.requestsUnderWay++;
  }

  void Refuse(int status, const std::string& reason) {
    BeginRequest();
    engine::Log::Warning("vantorq-services: refused status=" + std::to_string(status) +
                         " reason=" + EscapedForLog(reason) + " from=" + address_);
    server_.CountRefusal("http-" + std::to_string(status));
    HttpResponse response;
    response.status = status;
    response.SetContent(server_.errorBody(status, reason));
    Write(response, false);
  }

  void Write(const HttpResponse& response, bool keepAlive) {
    keepAlive_ = keepAlive;
    answer_ = {};
    answer_.result(static_cast<unsigned>(response.status));
    answer_.version(11);
    answer_.set(http::field::content_type, response.contentType);
    answer_.body() = response.body;
    answer_.keep_alive(keepAlive);
    answer_.prepare_payload();
    Deadline(server_.limits.writeTimeoutMs);
    http::async_write(stream_, answer_, beast::bind_front_handler(&Session::OnWritten, Self()));
  }

  void OnWritten(beast::error_code error, size_t) {
    counted_ = false;
    server_.requestsUnderWay--;
    if (error) return;
    if (!keepAlive_) return Drain(0);
    Deadline(server_.limits.keepAliveIdleMs);
    Parse();  // a pipelined request may be buffered already
  }

  // Before closing, reads (and drops) what the peer is still sending, up to a
  // bound and a deadline: closing with unread bytes resets the connection, and the
  // peer would lose the answer (a refused body is usually still on its way).
  void Drain(size_t drained) {
    if (drained == 0) Deadline(static_cast<int>(kDrainTimeout.count()));
    if (drained > kMaxDrainBytes) return;
    stream_.async_read_some(asio::buffer(scratch_), [self = Self(), drained](beast::error_code error, size_t bytes) {
      if (!error) return self->Drain(drained + bytes);
      if (error != beast::error::timeout) self->CloseNotify();  // the peer has ended its side
    });
  }

  void CloseNotify() {
    Deadline(static_cast<int>(kShutdownTimeout.count()));
    stream_.async_shutdown([self = Self()](beast::error_code) {});
  }

  beast::ssl_stream<beast::tcp_stream> stream_;
  std::array<char, 4096> scratch_;
  HttpServer::Impl& server_;
  std::string address_;
  beast::flat_buffer buffer_;
  HttpRequestReader reader_;
  http::response<http::string_body> answer_;
  bool keepAlive_ = false;
  bool counted_ = false;
};

}  // namespace

void HttpServer::Impl::Accept() {
  acceptor->async_accept(asio::make_strand(io), beast::bind_front_handler(&Impl::OnAccepted, this));
}

void HttpServer::Impl::OnAccepted(beast::error_code error, tcp::socket socket) {
  if (!acceptor->is_open()) return;
  if (error) {
    // Out of descriptors or a like fault of the moment: try again shortly, never spin.
    engine::Log::Warning("vantorq-services: accept failed: " + error.message());
    acceptRetry->expires_after(Milliseconds(50));
    acceptRetry->async_wait([this](beast::error_code) {
      if (acceptor->is_open()) Accept();
    });
    return;
  }
  beast::error_code ignored;
  std::string address = socket.remote_endpoint(ignored).address().to_string();
  if (connections.TryOpen(address)) {
    socket.set_option(tcp::no_delay(true), ignored);  // small answers go out at once
    std::make_shared<Session>(std::move(socket), *this, std::move(address))->Start();
  } else {
    refusedConnections.Warn("vantorq-services: connection refused reason=connection cap from=" + address);
    CountRefusal("connection-cap");
    socket.close(ignored);
  }
  Accept();
}

const RouteEntry* HttpServer::Impl::Find(HttpRequest& request) const {
  for (const RouteEntry& route : routes) {
    std::smatch match;
    if (route.method != request.method || !std::regex_match(request.path, match, route.pattern)) continue;
    request.matches.assign(match.begin(), match.end());
    return &route;
  }
  return nullptr;
}

void HttpServer::Impl::Invoke(const RouteEntry* route, const HttpRequest& request, HttpResponse& response,
                              std::chrono::steady_clock::time_point arrived) const {
  if (route == nullptr) {
    response.status = 404;
    response.SetContent(errorBody(404, "no such path"));
  } else {
    try {
      route->handler(request, response);
    } catch (const std::exception&) {
      response = {};
      response.status = 500;
      response.SetContent(errorBody(500, "internal error"));
    }
  }
  if (logger) logger(request, response);
  if (observer)
    observer(route ? route->name : std::string(), request, response,
             std::chrono::duration<double>(std::chrono::steady_clock::now() - arrived).count());
}

HttpServer::HttpServer(HttpLimits limits, ErrorBody errorBody)
    : impl_(std::make_unique<Impl>(limits, std::move(errorBody))) {}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Route(const std::string& method, const std::string& pattern, Handler handler, Work work) {
  impl_->routes.push_back({method, pattern, std::regex(pattern), std::move(handler), work});
}

void HttpServer::SetLogger(Logger logger) { impl_->logger = std::move(logger); }

void HttpServer::SetObservers(Observer requests, RefusalObserver refusals) {
  impl_->observer = std::move(requests);
  impl_->refusalObserver = std::move(refusals);
}

bool HttpServer::Start(const std::string& address, int port, const std::filesystem::path& certificateFile,
                       const std::filesystem::path& privateKeyFile, int threads, std::string& error) {
  Impl& impl = *impl_;
  beast::error_code code;
  impl.tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                       ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
  SSL_CTX_set_min_proto_version(impl.tls.native_handle(), TLS1_2_VERSION);
  SSL_CTX_set_cipher_list(impl.tls.native_handle(), kTls12Suites);
  impl.tls.use_certificate_chain_file(certificateFile.string(), code);
  if (!code) impl.tls.use_private_key_file(privateKeyFile.string(), ssl::context::pem, code);
  if (code || SSL_CTX_check_private_key(impl.tls.native_handle()) != 1) {
    error = "cannot load the certificate " + certificateFile.string() + " and key " + privateKeyFile.string();
    return false;
  }
  const asio::ip::address ip = asio::ip::make_address(address, code);
  if (code) {
    error = "not an IP address: " + address;
    return false;
  }
  const std::string where = address + ":" + std::to_string(port);
  impl.acceptor.emplace(impl.io);
  impl.acceptRetry.emplace(impl.io);
  const tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
  // Reusing an address lets a restart bind beside connections still closing; it
  // never lets a second listener share a port that one already listens on.
  impl.acceptor->open(endpoint.protocol(), code);
  if (!code) impl.acceptor->set_option(asio::socket_base::reuse_address(true), code);
  if (!code) impl.acceptor->bind(endpoint, code);
  if (!code) impl.acceptor->listen(asio::socket_base::max_listen_connections, code);
  if (code) {
    error = "cannot listen on " + where + ": " + code.message();
    impl.acceptor.reset();
    return false;
  }
  impl.port = impl.acceptor->local_endpoint().port();
  impl.running = true;
  impl.Accept();
  impl.handlers.emplace(static_cast<size_t>(std::max(1, threads)));
  for (int i = 0; i < IoThreads(); ++i) impl.ioThreads.emplace_back([&impl] { impl.io.run(); });
  return true;
}

void HttpServer::Stop() {
  Impl& impl = *impl_;
  if (impl.ioThreads.empty()) return;
  impl.running = false;
  asio::post(impl.io, [&impl] {
    beast::error_code ignored;
    impl.acceptor->close(ignored);
    impl.acceptRetry->cancel();
  });
  const auto giveUp = std::chrono::steady_clock::now() + kStopGrace;
  while (impl.requestsUnderWay > 0 && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(Milliseconds(5));
  impl.handlers->stop();
  impl.handlers->join();
  impl.io.stop();
  for (std::thread& thread : impl.ioThreads) thread.join();
  impl.ioThreads.clear();
}

int HttpServer::port() const { return impl_->port; }

bool HttpServer::running() const { return impl_->running; }

int HttpServer::openConnections() const { return impl_->connections.open(); }

}  // namespace services
