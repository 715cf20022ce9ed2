// Token buckets per key.
#include "services/server/RateLimiter.h"

#include <algorithm>

namespace services {

namespace {
constexpr size_t kForgetAbove = 10'000;
}

RateLimiter::Bucket& RateLimiter::Refilled(const std::string& key, int64_t nowMicros) {
  if (buckets_.size() > kForgetAbove) ForgetIdle(nowMicros);
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, nowMicros});
  Bucket& bucket = it->second;
  if (!added) {
    const double refill = perSecond_ * static_cast<double>(nowMicros - bucket.lastMicros) / 1e6;
    bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, refill));
    bucket.lastMicros = nowMicros;
  }
  return bucket;
}

bool RateLimiter::Allow(const std::string& key, int64_t nowMicros) {
  std::lock_guard lock(mutex_);
  Bucket& bucket = Refilled(key, nowMicros);
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

bool RateLimiter::HasAllowance(const std::string& key, int64_t nowMicros) {
  std::lock_guard lock(mutex_);
  return Refilled(key, nowMicros).tokens >= 1.0;
}

size_t RateLimiter::trackedKeys() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

// A bucket that has refilled completely says nothing a fresh one would not.
void RateLimiter::ForgetIdle(int64_t nowMicros) {
  const double fullAfterMicros = burst_ / perSecond_ * 1e6;
  std::erase_if(buckets_, [&](const auto& entry) {
    return static_cast<double>(nowMicros - entry.second.lastMicros) > fullAfterMicros;
  });
}

}  // namespace services
