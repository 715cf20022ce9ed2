// Request rate limits per key (a token's hash, a player, a caller's address): a token
// bucket each, forgotten when idle so the table stays small. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
  // Takes one request's allowance for key at nowMicros; false when it is spent.
  bool Allow(const std::string& key, int64_t nowMicros);
  // Whether key has a request's allowance at nowMicros, without taking it.
  bool HasAllowance(const std::string& key, int64_t nowMicros);
  size_t trackedKeys() const;

 private:
  struct Bucket {
    double tokens = 0.0;
    int64_t lastMicros = 0;
  };
  void ForgetIdle(int64_t nowMicros);
  Bucket& Refilled(const std::string& key, int64_t nowMicros);

  double perSecond_;
  double burst_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace services
