// The desktop and simulator builds' outbox transport: libcurl's easy interface
// on a worker thread of its own, so a slow or absent collector never holds up a
// frame. The game's thread hands over one request (Post) and later picks up its
// answer (Poll); the worker sleeps on a condition variable in between. A request
// waits at most 3 s to connect and 10 s in all; ending the session stops one in
// flight at once (the progress callback aborts the transfer).
#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "apps/common/SessionAnalytics.h"

namespace app {
namespace {

constexpr long kConnectTimeoutMs = 3000;
constexpr long kTimeoutMs = 10000;
// Bytes of the reply body kept as the answer's message.
constexpr std::size_t kLongestMessage = 300;

// The two threads share one request slot, one answer slot and the stop flag, all guarded by
// mutex_.
class CurlTransport final : public publisher::OutboxTransport {
public:
    CurlTransport() {
        // A function-local static runs libcurl's global set-up once per process, and before the
        // worker makes its handle.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)initialised;
        worker_ = std::thread([this] { Work(); });
    }
    ~CurlTransport() override {
        {
            // Set under the lock so the worker cannot miss it between testing its condition and
            // going to sleep. The join comes after the lock is released, because the worker needs
            // the mutex to finish.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }

    // Replaces a request the worker has not taken yet and discards an answer nobody collected.
    void Post(publisher::OutboxRequest request) override {
        {
            std::lock_guard lock(mutex_);
            request_ = std::move(request);
            answer_.reset();
        }
        wake_.notify_all();
    }

    std::optional<publisher::OutboxAnswer> Poll() override {
        std::lock_guard lock(mutex_);
        std::optional<publisher::OutboxAnswer> answer = std::move(answer_);
        // A moved-from optional still holds a value, so without the reset the next Poll would
        // return an empty-looking answer again.
        answer_.reset();
        return answer;
    }

private:
    // Holds the mutex except while sleeping or sending, so Post and Poll do not wait for the
    // network. One handle serves all requests, which lets libcurl reuse its connections.
    void Work() {
        CURL* curl = curl_easy_init();
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || request_.has_value(); });
            // Stopping comes first: a request still waiting is not sent.
            if (stopping_)
                break;
            publisher::OutboxRequest request = std::move(*request_);
            // Empties the slot before the lock is released, so a Post made during the transfer is
            // kept for the next round.
            request_.reset();
            lock.unlock();
            publisher::OutboxAnswer answer = Send(curl, request);
            lock.lock();
            answer_ = std::move(answer);
        }
        curl_easy_cleanup(curl);
    }

    // Keeps the start of the body but reports every byte as taken, since a smaller count makes
    // libcurl fail the transfer. With 290 bytes held and 50 arriving, 10 are appended and 50
    // returned.
    static std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
        auto& text = *static_cast<std::string*>(out);
        text.append(
            data, std::min(size * count, kLongestMessage - std::min(kLongestMessage, text.size())));
        return size * count;
    }

    // Called by libcurl on the worker thread during the transfer; a nonzero result aborts it. It
    // takes the mutex, so Send must run with the lock released.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* transport = static_cast<CurlTransport*>(self);
        std::lock_guard lock(transport->mutex_);
        return transport->stopping_ ? 1 : 0;
    }

    // When no reply is obtained, only the message is filled in, with the reason.
    publisher::OutboxAnswer Send(CURL* curl, const publisher::OutboxRequest& request) {
        publisher::OutboxAnswer answer;
        if (curl == nullptr) {
            answer.message = "libcurl could not start";
            return answer;
        }
        // Clears the options of the previous request but keeps live connections.
        curl_easy_reset(curl);
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/x-ndjson");
        headers = curl_slist_append(headers, ("X-Ingest-Key: " + request.key).c_str());
        headers = curl_slist_append(
            headers, ("X-Outbox-Dropped: " + std::to_string(request.dropped)).c_str());
        // An empty value removes libcurl's own Expect header, which could make a larger upload
        // wait for a go-ahead from the server.
        headers = curl_slist_append(headers, "Expect:");
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // libcurl does not copy this body, so the request must outlive the transfer. Setting it
        // also makes the request a POST.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
        // Keeps libcurl from using signals for timeouts, which do not suit a program with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // libcurl calls the progress function only when this is off.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        const CURLcode rc = curl_easy_perform(curl);
        // The list must last until the transfer ends; freeing it here covers both returns below.
        curl_slist_free_all(headers);
        // An HTTP error such as 500 is not a failure here: it goes on and is reported through the
        // status.
        if (rc != CURLE_OK) {
            answer.message = curl_easy_strerror(rc);
            return answer;
        }
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Stays 0 when the reply has no Retry-After header.
        curl_off_t retryAfter = 0;
        curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter);
        answer.status = static_cast<int>(status);
        answer.retryAfter = static_cast<double>(retryAfter);
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
            body.pop_back();
        answer.message = std::move(body);
        return answer;
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<publisher::OutboxRequest> request_;
    std::optional<publisher::OutboxAnswer> answer_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<publisher::OutboxTransport> MakeOutboxTransport() {
    return std::make_unique<CurlTransport>();
}

}  // namespace app
