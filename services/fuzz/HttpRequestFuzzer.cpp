// Feeds arbitrary bytes, in pieces of a size the input chooses, to the request
// framing of the services' HTTP layer: it may never crash, hang, use more bytes
// than it was given, or hand out a request that breaks a limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/server/HttpRequestReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  services::HttpLimits limits;
  limits.maxRequestLineBytes = 256;
  limits.maxHeaderBytes = 1024;
  limits.maxHeaderCount = 16;
  limits.maxBodyBytes = 512;
  services::HttpRequestReader reader(limits);
  const size_t pieceSize = 1 + data[0] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string pending;
  for (size_t at = 0; at < stream.size(); at += pieceSize) {
    pending += stream.substr(at, pieceSize);
    for (;;) {
      services::HttpRequestReader::State state;
      const size_t used = reader.Consume(pending, state);
      if (used > pending.size()) __builtin_trap();
      pending.erase(0, used);
      if (state == services::HttpRequestReader::State::Refused) {
        if (reader.refusalStatus() < 400 || reader.Consume(pending, state) != 0) __builtin_trap();
        return 0;
      }
      if (state == services::HttpRequestReader::State::Complete) {
        bool keepAlive = false;
        const services::HttpRequest request = reader.TakeRequest(keepAlive);
        if (request.body.size() > limits.maxBodyBytes || request.headers.size() > limits.maxHeaderCount ||
            request.path.size() > limits.maxRequestLineBytes)
          __builtin_trap();
        continue;
      }
      if (used == 0 || pending.empty()) break;
    }
  }
  return 0;
}
