// NetTime: the engine's network client's room clock.
#include "net/client/NetTime.h"

#include "net/client/NetClient.h"

namespace net {

double NetTime::Now(const engine::Engine& engine) {
  const NetClient* client = NetClient::Of(engine);
  return client != nullptr ? client->time() : 0.0;
}

}  // namespace net
