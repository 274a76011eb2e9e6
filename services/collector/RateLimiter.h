// Each client's rate of requests: a token bucket per client (the player id of
// its batches), `perSecond` tokens a second up to `burst`; a request takes one
// or is refused with the seconds until one is there. Buckets of clients idle
// long enough to be full again are forgotten (at most once a second) when the
// table holds `clients` of them; a newcomer that still finds it full waits a
// second, so the table cannot grow without bound. Safe to call from many threads.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace services {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst, std::size_t clients = 100000);

    // 0 when `client` may go on at `now` (seconds); else the seconds to wait.
    double Take(const std::string& client, double now);

private:
    struct Bucket {
        double tokens = 0.0;
        double at = 0.0;
    };
    void Forget(double now);

    double perSecond_;
    double burst_;
    std::size_t clients_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double forgotAt_ = -1e300;
};

}  // namespace services
