// RegionStore: where a client remembers the best region between runs. The game
// passes one in (over its preferences store, say); the client library itself
// keeps nothing on disk.
#pragma once

#include <string>

namespace net {

class RegionStore {
 public:
  virtual ~RegionStore() = default;
  // The remembered region code, empty when there is none.
  virtual std::string Load() const = 0;
  virtual void Save(const std::string& region) = 0;
  virtual void Forget() = 0;
};

}  // namespace net
