// TokenBucket: a rate limit of so many actions per second with a burst allowance.
#pragma once

#include <algorithm>
#include <cstdint>

namespace net {

class TokenBucket {
 public:
  TokenBucket(double perSecond = 1.0, double burst = 1.0) : perSecond_(perSecond), burst_(burst), tokens_(burst) {}
  // Takes one token if there is one at nowMicros.
  bool Take(int64_t nowMicros) {
    if (lastMicros_ >= 0) tokens_ = std::min(burst_, tokens_ + perSecond_ * (nowMicros - lastMicros_) / 1e6);
    lastMicros_ = nowMicros;
    if (tokens_ < 1.0) return false;
    tokens_ -= 1.0;
    return true;
  }

 private:
  double perSecond_;
  double burst_;
  double tokens_;
  int64_t lastMicros_ = -1;
};

}  // namespace net
