// The framing of requests on one connection: bytes in, whole requests out, or a
// refusal with its status when a request breaks a limit or is ambiguous. Knows
// no socket, so the fuzzer and the tests drive it with plain bytes.
//
// Refused: a request line longer than maxRequestLineBytes (414), a head beyond
// maxHeaderBytes or with more than maxHeaderCount lines (431), a body beyond
// maxBodyBytes (413), and with 400: malformed syntax, Content-Length together with
// Transfer-Encoding, a Transfer-Encoding other than "chunked". Not thread-safe.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "services/server/HttpLimits.h"
#include "services/server/HttpRequest.h"

namespace services {

class HttpRequestReader {
 public:
  enum class State { NeedMore, HeadDone, Complete, Refused };

  explicit HttpRequestReader(const HttpLimits& limits);
  ~HttpRequestReader();
  HttpRequestReader(const HttpRequestReader&) = delete;
  HttpRequestReader& operator=(const HttpRequestReader&) = delete;

  // Takes bytes of the stream. Returns how many it used and sets state: NeedMore
  // (give the rest and more), HeadDone (the head is complete and valid: the head
  // deadline is met; call again for the body), Complete (TakeRequest), Refused
  // (refusalStatus, refusalReason; the connection ends after the answer).
  size_t Consume(std::string_view bytes, State& state);
  // The complete request; the reader is ready for the next one on the connection.
  HttpRequest TakeRequest(bool& keepAlive);
  int refusalStatus() const { return refusalStatus_; }
  const std::string& refusalReason() const { return refusalReason_; }
  bool headDone() const;

 private:
  struct Parser;
  State Refuse(int status, std::string reason);
  State CheckHead();

  HttpLimits limits_;
  std::unique_ptr<Parser> parser_;
  bool headChecked_ = false;
  int refusalStatus_ = 0;
  std::string refusalReason_;
};

}  // namespace services
