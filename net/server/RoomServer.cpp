// RoomServer: the public face of the server core.
#include "net/server/RoomServer.h"

#include "net/server/ServerCore.h"

namespace net {

RoomServer::RoomServer(ServerTransport& transport, const engine::Clock& clock, ServerConfig config, ShardLink shard)
    : core_(std::make_unique<ServerCore>(transport, clock, std::move(config), std::move(shard))) {}
RoomServer::~RoomServer() = default;
void RoomServer::Service(int timeoutMs) { core_->Service(timeoutMs); }
void RoomServer::Shutdown() { core_->Shutdown(); }
ServerStats RoomServer::stats() const { return core_->stats(); }
const ServerConfig& RoomServer::config() const { return core_->config(); }

}  // namespace net
