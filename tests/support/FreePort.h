// A UDP or TCP port of 127.0.0.1 that was free a moment ago, for tests that start real
// servers: never a fixed, well-known one, since other programs share the machine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

// A port of 127.0.0.1 that no socket of this type holds: the kernel picks it.
inline int FreePortOfType(int socketType) {
  const int fd = ::socket(AF_INET, socketType, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

inline int FreeUdpPort() { return FreePortOfType(SOCK_DGRAM); }
inline int FreeTcpPort() { return FreePortOfType(SOCK_STREAM); }

}  // namespace testing_support
