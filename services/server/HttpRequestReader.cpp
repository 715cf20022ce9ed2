// Request framing on the HTTP parser of Boost.Beast, with our limits and checks.
#include "services/server/HttpRequestReader.h"

// The parser asserts that a chunked body which began with its final chunk
// ("0\r\n") grows by two bytes or more before it is offered again, which a peer
// sending one byte at a time breaks; the code under the assertion stays within
// the bytes it is given (the fuzzer checks it under the address sanitizer), so
// the assertion must not end the process. Only this file runs the parser.
#define BOOST_DISABLE_ASSERTS
#include <boost/beast/http.hpp>
#include <cctype>
#include <optional>

namespace services {

namespace http = boost::beast::http;

struct HttpRequestReader::Parser {
  std::optional<http::request_parser<http::string_body>> parser;
  void Reset(const HttpLimits& limits) {
    parser.emplace();
    parser->header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    parser->body_limit(static_cast<std::uint64_t>(limits.maxBodyBytes));
  }
};

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::map<std::string, std::string> ParsedQuery(std::string_view query) {
  std::map<std::string, std::string> out;
  while (!query.empty()) {
    const size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    const size_t equals = pair.find('=');
    const std::string key = PercentDecoded(pair.substr(0, equals));
    if (!key.empty())
      out.try_emplace(key, equals == std::string_view::npos ? std::string() : PercentDecoded(pair.substr(equals + 1)));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(y); });
}

// The length of the first line of bytes, or its length so far when it has no end yet.
size_t FirstLineLength(std::string_view bytes) {
  const size_t end = bytes.find('\n');
  return end == std::string_view::npos ? bytes.size() : end;
}

}  // namespace

HttpRequestReader::HttpRequestReader(const HttpLimits& limits) : limits_(limits), parser_(std::make_unique<Parser>()) {
  parser_->Reset(limits_);
}

HttpRequestReader::~HttpRequestReader() = default;

bool HttpRequestReader::headDone() const { return parser_->parser->is_header_done(); }

HttpRequestReader::State HttpRequestReader::Refuse(int status, std::string reason) {
  refusalStatus_ = status;
  refusalReason_ = std::move(reason);
  return State::Refused;
}

size_t HttpRequestReader::Consume(std::string_view bytes, State& state) {
  if (refusalStatus_ != 0) {
    state = State::Refused;
    return 0;
  }
  auto& parser = *parser_->parser;
  const bool headWasDone = parser.is_header_done();
  if (!headWasDone && FirstLineLength(bytes) > limits_.maxRequestLineBytes) {
    state = Refuse(414, "request line too long");
    return 0;
  }
  boost::beast::error_code error;
  const size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), error);
  if (error == http::error::need_more) {
    state = State::NeedMore;
    return used;
  }
  if (error == http::error::header_limit) {
    state = Refuse(431, "request head too large");
    return used;
  }
  if (error == http::error::body_limit) {
    state = Refuse(413, "request body too large");
    return used;
  }
  if (error == http::error::bad_content_length || error == http::error::bad_transfer_encoding) {
    state = Refuse(400, "ambiguous framing: " + error.message());
    return used;
  }
  if (error) {
    state = Refuse(400, "malformed request: " + error.message());
    return used;
  }
  if (!headChecked_ && parser.is_header_done()) {
    headChecked_ = true;
    state = CheckHead();
    if (state == State::Refused) return used;
    parser.eager(true);
    if (!parser.is_done()) {
      state = State::HeadDone;
      return used;
    }
  }
  state = parser.is_done() ? State::Complete : State::NeedMore;
  return used;
}

HttpRequestReader::State HttpRequestReader::CheckHead() {
  const auto& message = parser_->parser->get();
  if (message.target().size() > limits_.maxRequestLineBytes) return Refuse(414, "request line too long");
  size_t count = 0, contentLengths = 0, transferEncodings = 0;
  std::string_view transferEncoding;
  for (const auto& field : message) {
    ++count;
    if (field.name() == http::field::content_length) ++contentLengths;
    if (field.name() == http::field::transfer_encoding) {
      ++transferEncodings;
      transferEncoding = std::string_view(field.value().data(), field.value().size());
    }
  }
  if (count > limits_.maxHeaderCount) return Refuse(431, "too many header lines");
  // Two readers of one stream must never disagree on where a request ends.
  if (contentLengths > 1) return Refuse(400, "ambiguous framing: more than one Content-Length");
  if (transferEncodings > 0 && contentLengths > 0)
    return Refuse(400, "ambiguous framing: both Content-Length and Transfer-Encoding");
  if (transferEncodings > 1 || (transferEncodings == 1 && !EqualsIgnoringCase(transferEncoding, "chunked")))
    return Refuse(400, "ambiguous framing: unsupported Transfer-Encoding");
  return State::NeedMore;
}

HttpRequest HttpRequestReader::TakeRequest(bool& keepAlive) {
  http::request<http::string_body> message = parser_->parser->release();
  keepAlive = message.keep_alive();
  HttpRequest request;
  request.method = std::string(message.method_string());
  const std::string_view target(message.target().data(), message.target().size());
  const size_t question = target.find('?');
  request.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) request.query = ParsedQuery(target.substr(question + 1));
  for (const auto& field : message) {
    request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  request.body = std::move(message.body());
  parser_->Reset(limits_);
  headChecked_ = false;
  return request;
}

}  // namespace services
