// Open connections counted in total and per peer address, so no one address (and
// no flood) takes every connection the server has. Thread-safe.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

class ConnectionLimiter {
 public:
  ConnectionLimiter(int maxTotal, int maxPerAddress) : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}
  // Counts one more connection of address; false (and nothing counted) past a cap.
  bool TryOpen(const std::string& address);
  // The end of a connection TryOpen counted.
  void Close(const std::string& address);
  int open() const;

 private:
  int maxTotal_;
  int maxPerAddress_;
  mutable std::mutex mutex_;
  int total_ = 0;
  std::unordered_map<std::string, int> perAddress_;
};

}  // namespace services
