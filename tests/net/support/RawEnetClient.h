// RawEnetClient: a client of the room server over real UDP that speaks the wire
// protocol itself, with no client library between, so that a test can send what
// the library never would (a Hello in the handshake's own datagram, a packet
// beyond the limits, a token already used) and see exactly what comes back.
//
// Single-threaded; every wait is for a condition, bounded by a deadline.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol/Messages.h"

namespace net::test {

class RawEnetClient {
 public:
  RawEnetClient();
  ~RawEnetClient();
  RawEnetClient(const RawEnetClient&) = delete;
  RawEnetClient& operator=(const RawEnetClient&) = delete;

  // Connects to 127.0.0.1:port; false when no connection came within the deadline.
  // Returns with the acknowledgement of the server's handshake still unsent, so
  // the first Send goes in the same datagram as that acknowledgement.
  bool Connect(int port, double timeoutSeconds = 10.0);
  // True while the acknowledgement of the handshake waits to be sent.
  bool handshakeAcknowledgementWaiting() const;
  // Never sends a reliable packet twice from now on (its retransmission timeout
  // is made longer than any test): a packet the server threw away stays lost.
  void NeverResend();

  // Puts bytes on the wire at once (one flush).
  void SendBytes(const std::vector<uint8_t>& bytes, bool reliable = true);
  template <class Msg>
  void Send(const Msg& msg, bool reliable = true) {
    SendBytes(Encode(msg), reliable);
  }

  // Services the link until a message of type Msg has arrived (the first one not
  // yet taken), or the link is gone, or the deadline passed.
  template <class Msg>
  std::optional<Msg> WaitFor(double timeoutSeconds = 10.0) {
    std::optional<Msg> found;
    PumpUntil(
        [&] {
          for (size_t i = 0; i < received.size(); ++i) {
            if (const Msg* m = std::get_if<Msg>(&received[i])) {
              found = *m;
              received.erase(received.begin() + static_cast<std::ptrdiff_t>(i));
              return true;
            }
          }
          return false;
        },
        timeoutSeconds);
    return found;
  }
  // Services until done() holds or the link is gone; false on the deadline.
  bool PumpUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0);
  // Services until the server has closed the link; false on the deadline.
  bool WaitUntilDisconnected(double timeoutSeconds = 10.0);
  // Takes in what has arrived, without waiting (a client kept alive among many).
  void Service() { ServiceOnce(0); }
  void Disconnect();

  std::vector<ServerMessage> received;  // decoded, in order of arrival, not yet taken
  bool disconnected = false;
  int undecodable = 0;

 private:
  void ServiceOnce(int timeoutMs);
  struct Enet;
  std::unique_ptr<Enet> enet_;
};

}  // namespace net::test
