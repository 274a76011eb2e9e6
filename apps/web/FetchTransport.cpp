// The browser build's outbox transport: the page's fetch, POST with keepalive,
// so a batch in flight still reaches the collector when the page is closed
// (its answer then is lost, and the batch, still in the outbox in local
// storage, goes again at the next visit: the warehouse counts it once). The
// answer waits in Module.runnerOutboxAnswer until the game's thread picks it up
// at its next frame (Poll); nothing blocks. The collector answers the browser's
// preflight for the ingest key's header (Collector.h).
#include <emscripten/emscripten.h>

#include "apps/common/SessionAnalytics.h"

namespace app {
namespace {

// clang-format off
EM_JS(void, runner_js_outbox_post, (const char* url, const char* key, double dropped,
                                    const char* body), {
    Module.runnerOutboxAnswer = null;
    fetch(UTF8ToString(url), {
        method: "POST",
        keepalive: true,
        headers: {"Content-Type": "application/x-ndjson", "X-Ingest-Key": UTF8ToString(key),
                  "X-Outbox-Dropped": String(dropped)},
        body: UTF8ToString(body)
    }).then(function (response) {
        Module.runnerOutboxAnswer = {status: response.status,
                                     retryAfter: Number(response.headers.get("Retry-After")) || 0};
    }).catch(function () {
        Module.runnerOutboxAnswer = {status: 0, retryAfter: 0};
    });
});
EM_JS(int, runner_js_outbox_status, (), {
    return Module.runnerOutboxAnswer ? Module.runnerOutboxAnswer.status : -1;
});
EM_JS(double, runner_js_outbox_retry_after, (), {
    var answer = Module.runnerOutboxAnswer;
    Module.runnerOutboxAnswer = null;
    return answer ? answer.retryAfter : 0;
});
// clang-format on

class FetchTransport final : public publisher::OutboxTransport {
public:
    void Post(publisher::OutboxRequest request) override {
        runner_js_outbox_post(request.url.c_str(), request.key.c_str(),
                              static_cast<double>(request.dropped), request.body.c_str());
    }

    std::optional<publisher::OutboxAnswer> Poll() override {
        const int status = runner_js_outbox_status();
        if (status < 0)
            return std::nullopt;
        publisher::OutboxAnswer answer;
        answer.status = status;
        answer.retryAfter = runner_js_outbox_retry_after();
        answer.message = status == 0 ? "the browser could not reach the collector" : "";
        return answer;
    }
};

}  // namespace

std::unique_ptr<publisher::OutboxTransport> MakeOutboxTransport() {
    return std::make_unique<FetchTransport>();
}

}  // namespace app
