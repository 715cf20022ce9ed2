// NetTime: the shared room clock, in seconds, as the game reads it.
#pragma once

namespace engine {
class Engine;
}

namespace net {

class NetTime {
 public:
  // The room clock of the engine's network client (its server clock outside a
  // room); 0 when the engine has no client or the client is not connected.
  static double Now(const engine::Engine& engine);
};

}  // namespace net
