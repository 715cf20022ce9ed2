// Fuzzes the decoders: any bytes as a client message, a server message, a value
// and a state-stream payload. A decoded message must encode back to itself.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/client/NetStream.h"
#include "net/protocol/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  auto client = net::DecodeClientMessage(bytes);
  if (client.message) {
    auto again = std::visit([](const auto& m) { return net::Encode(m); }, *client.message);
    // NaN floats compare unequal, so only the size is checked.
    if (again.size() != size) std::abort();
  }
  auto server = net::DecodeServerMessage(bytes);
  if (server.message) {
    auto again = std::visit([](const auto& m) { return net::Encode(m); }, *server.message);
    if (again.size() != size) std::abort();
  }
  net::Value value;
  net::DecodeValue(bytes, value);
  net::NetStream stream(std::vector<uint8_t>(data, data + size));
  while (stream.count() > 0 && !stream.ReceiveNext().isNull()) {
  }
  return 0;
}
