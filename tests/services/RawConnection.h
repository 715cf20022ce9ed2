// A connection to vantorq-services that sends exactly the bytes a test gives:
// plain TCP from a chosen local address, then TLS (verifying the service's
// certificate) when asked. For requests no HTTP client would send.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port from source (any 127.x.y.z address works on loopback).
  explicit RawConnection(int port, const std::string& source = "127.0.0.1") {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    connected_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                 ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
  }
  ~RawConnection() {
    if (ssl_) SSL_free(ssl_);
    if (context_) SSL_CTX_free(context_);
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }

  // The TLS handshake, trusting only certificateFile; false when it fails.
  // tls12Suites: offer only TLS 1.2 with these suites (OpenSSL's names).
  bool Handshake(const std::filesystem::path& certificateFile, const std::string& tls12Suites = "") {
    context_ = SSL_CTX_new(TLS_client_method());
    if (!tls12Suites.empty()) {
      SSL_CTX_set_max_proto_version(context_, TLS1_2_VERSION);
      SSL_CTX_set_cipher_list(context_, tls12Suites.c_str());
    }
    SSL_CTX_load_verify_locations(context_, certificateFile.c_str(), nullptr);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    ssl_ = SSL_new(context_);
    SSL_set_fd(ssl_, fd_);
    return SSL_connect(ssl_) == 1;
  }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const int sent = ssl_ ? SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()))
                            : static_cast<int>(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // What arrives until the peer closes, a whole answer (head and Content-Length
  // bytes) is in, or timeoutMs pass.
  std::string ReadAnswer(int timeoutMs = 5000) {
    std::string text;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Complete(text) && std::chrono::steady_clock::now() < giveUp) {
      const int got = ReadSome(text, giveUp);
      if (got <= 0) break;
    }
    return text;
  }

  // True when the peer ends the connection within timeoutMs (whatever it sent first).
  bool ClosedByPeer(int timeoutMs) {
    std::string ignored;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < giveUp) {
      const int got = ReadSome(ignored, giveUp);
      if (got == 0) return true;
      if (got < 0) return false;
    }
    return false;
  }

  // The status code of an answer's first line, 0 when there is none.
  static int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::atoi(answer.c_str() + 9);
  }

 private:
  static bool Complete(const std::string& text) {
    const size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    const size_t at = text.find("Content-Length: ");
    const size_t length = at == std::string::npos ? 0 : std::strtoul(text.c_str() + at + 16, nullptr, 10);
    return text.size() >= headEnd + 4 + length;
  }

  // 1 when bytes arrived, 0 when the peer closed, -1 when nothing came in time.
  int ReadSome(std::string& text, std::chrono::steady_clock::time_point giveUp) {
    if (!(ssl_ && SSL_pending(ssl_) > 0)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now()).count();
      pollfd entry{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&entry, 1, static_cast<int>(left)) <= 0) return -1;
    }
    char chunk[16384];
    const int got = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
    if (got <= 0) {
      if (ssl_ && SSL_get_error(ssl_, got) == SSL_ERROR_WANT_READ) return 1;
      return 0;
    }
    text.append(chunk, static_cast<size_t>(got));
    return 1;
  }

  int fd_ = -1;
  bool connected_ = false;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
};

}  // namespace testing_support
