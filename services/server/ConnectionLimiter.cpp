// Counting open connections per address.
#include "services/server/ConnectionLimiter.h"

namespace services {

bool ConnectionLimiter::TryOpen(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (total_ >= maxTotal_) return false;
  int& count = perAddress_[address];
  if (count >= maxPerAddress_) {
    if (count == 0) perAddress_.erase(address);
    return false;
  }
  ++count;
  ++total_;
  return true;
}

void ConnectionLimiter::Close(const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto it = perAddress_.find(address);
  if (it == perAddress_.end()) return;
  --total_;
  if (--it->second == 0) perAddress_.erase(it);
}

int ConnectionLimiter::open() const {
  std::lock_guard lock(mutex_);
  return total_;
}

}  // namespace services
