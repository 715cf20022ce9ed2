// The worker thread and its connection.
#include "services/client/HttpsWorker.h"

#include <httplib.h>

#include <charconv>
#include <csignal>

namespace services {

bool HttpsEndpoint::Parse(const std::string& hostPort, HttpsEndpoint& endpoint) {
  const size_t colon = hostPort.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  int port = 0;
  const char* begin = hostPort.data() + colon + 1;
  const char* end = hostPort.data() + hostPort.size();
  const auto [stop, error] = std::from_chars(begin, end, port);
  if (error != std::errc() || stop != end || port < 1 || port > 65535) return false;
  endpoint.host = hostPort.substr(0, colon);
  endpoint.port = port;
  return true;
}

HttpsWorker::HttpsWorker(HttpsEndpoint endpoint) : endpoint_(std::move(endpoint)) {
  // A write to a connection the service has just closed must fail as an error,
  // not end the game with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  thread_ = std::thread([this] { Work(); });
}

HttpsWorker::~HttpsWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void HttpsWorker::Send(HttpRequest request, Completion done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), std::move(done)});
    ++outstanding_;
  }
  wake_.notify_all();
}

int HttpsWorker::DeliverCompletions() {
  std::deque<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    outstanding_ -= static_cast<int>(ready.size());
  }
  // Completions may send new requests; they join the queue behind these.
  for (Finished& finished : ready) {
    if (finished.done) finished.done(finished.result);
  }
  return static_cast<int>(ready.size());
}

int HttpsWorker::outstanding() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

namespace {
std::string DescribeError(httplib::Error error, long verifyResult, const std::string& caFile) {
  std::string text = httplib::to_string(error);
  if (error != httplib::Error::SSLServerVerification) return text;
  text += " (verify result " + std::to_string(verifyResult) + "): the services' certificate is not trusted here; ";
  // The usual cause is the self-signed certificate of a local vantorq-services.
  text += caFile.empty() ? "give the certificate they were started with (vantorq --services-ca "
                           "data/services/services-cert.pem)"
                         : "is " + caFile + " the certificate they were started with?";
  return text;
}
}  // namespace

void HttpsWorker::Work() {
  // One connection, kept alive between requests; made on this thread only.
  httplib::SSLClient client(endpoint_.host, endpoint_.port);
  client.set_connection_timeout(std::chrono::milliseconds(endpoint_.connectTimeoutMs));
  client.set_read_timeout(std::chrono::milliseconds(endpoint_.readTimeoutMs));
  client.set_write_timeout(std::chrono::milliseconds(endpoint_.readTimeoutMs));
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  if (!endpoint_.caCertificateFile.empty()) client.set_ca_cert_path(endpoint_.caCertificateFile.c_str());
  client.enable_server_certificate_verification(true);
  // The service closes a connection idle for 5 s; one idle for a while is
  // closed here first, so no request goes out on a socket about to be dropped.
  constexpr auto kIdleReconnect = std::chrono::seconds(3);
  auto lastUse = std::chrono::steady_clock::now();
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (std::chrono::steady_clock::now() - lastUse > kIdleReconnect) client.stop();
    httplib::Headers headers;
    if (!job.request.bearerToken.empty()) headers.emplace("Authorization", "Bearer " + job.request.bearerToken);
    const httplib::Result answer =
        job.request.method == "POST"
            ? client.Post(job.request.path.c_str(), headers, job.request.body.empty() ? "{}" : job.request.body,
                          "application/json")
            : client.Get(job.request.path.c_str(), headers);
    lastUse = std::chrono::steady_clock::now();
    HttpResult result;
    if (answer) {
      result.transferred = true;
      result.statusCode = answer->status;
      result.body = answer->body;
    } else {
      result.error = DescribeError(answer.error(), client.get_openssl_verify_result(), endpoint_.caCertificateFile);
      result.timedOut = answer.error() == httplib::Error::Read || answer.error() == httplib::Error::Write ||
                        answer.error() == httplib::Error::ConnectionTimeout;
    }
    std::lock_guard lock(mutex_);
    finished_.push_back({std::move(result), std::move(job.done)});
  }
}

}  // namespace services
