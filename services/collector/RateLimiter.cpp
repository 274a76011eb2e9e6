/*
 * Limits how often each client may send, using one token bucket per client that is refilled by
 * arithmetic at each request, with no timer. Take holds the mutex throughout, and Forget relies on
 * that.
 */
#include "services/collector/RateLimiter.h"

#include <algorithm>

namespace services {

RateLimiter::RateLimiter(double perSecond, double burst, std::size_t clients)
    : perSecond_(perSecond), burst_(std::max(1.0, burst)), clients_(clients) {}

double RateLimiter::Take(const std::string& client, double now) {
    // A rate of zero or less turns the limit off and keeps the divisions below valid.
    if (perSecond_ <= 0.0)
        return 0.0;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(client);
    if (it == buckets_.end()) {
        if (buckets_.size() >= clients_ && now - forgotAt_ >= 1.0)
            Forget(now);
        if (buckets_.size() >= clients_)
            return 1.0;
        it = buckets_.emplace(client, Bucket{burst_, now}).first;
    }
    Bucket& bucket = it->second;
    bucket.tokens = std::min(burst_, bucket.tokens + (now - bucket.at) * perSecond_);
    bucket.at = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0.0;
    }
    // With 0.4 tokens at 5 a second the wait is 0.12 seconds.
    return (1.0 - bucket.tokens) / perSecond_;
}

void RateLimiter::Forget(double now) {
    forgotAt_ = now;
    // Burst 20 at 5 a second refills in 4 seconds; forgetting such a bucket changes nothing for
    // its client.
    const double full = burst_ / perSecond_;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (now - it->second.at >= full)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

}  // namespace services
