/*
 * Moves waiting lines from the outbox to the transport, one request at a time. Pump first settles
 * the request in flight, then posts the next batch if dueAt_ has come. Answered uses inFlightLast_
 * to acknowledge what was sent, or has BackOff push dueAt_ later.
 */
#include "publisher/OutboxSender.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace publisher {

OutboxSender::OutboxSender(Outbox& outbox, std::unique_ptr<OutboxTransport> transport,
                           SenderSettings settings, std::uint64_t jitterSeed)
    : outbox_(outbox),
      transport_(std::move(transport)),
      settings_(std::move(settings)),
      jitter_(jitterSeed) {}

bool OutboxSender::Idle() const {
    // With no address set the sender counts as idle even while lines wait.
    return !inFlight_ && (outbox_.Waiting() == 0 || settings_.url.empty());
}

double OutboxSender::WaitBefore(double now) const {
    return std::max(0.0, dueAt_ - now);
}

void OutboxSender::Pump(double now) {
    if (settings_.url.empty())
        return;
    if (inFlight_) {
        std::optional<OutboxAnswer> answer = transport_->Poll();
        if (!answer)
            return;
        inFlight_ = false;
        Answered(*answer, now);
    }
    // After a success dueAt_ equals now, so the next batch can leave in this same call.
    if (now < dueAt_ || outbox_.Waiting() == 0)
        return;
    OutboxBatch batch;
    if (!outbox_.NextBatch(batchLines_, kBatchBytes, batch))
        return;
    if (batch.body.empty()) {  // only lines the store lost: nothing to send
        // Moves the head past them; otherwise the next call would get the same empty batch.
        outbox_.Acknowledge(batch.lastSeq);
        return;
    }
    inFlight_ = true;
    inFlightLast_ = batch.lastSeq;
    transport_->Post({settings_.url, settings_.key, outbox_.Dropped(), std::move(batch.body)});
}

void OutboxSender::Answered(const OutboxAnswer& answer, double now) {
    if (answer.status >= 200 && answer.status < 300) {
        outbox_.Acknowledge(inFlightLast_);
        if (failures_ > 0)
            engine::Log::Info("analytics: the collector takes the lines again");
        failures_ = 0;
        lastProblem_.clear();
        dueAt_ = now;
        return;
    }
    // The smaller size lasts: 500, 250, 125 and so on, down to 1.
    if (answer.status == 413)
        batchLines_ = std::max<std::size_t>(1, batchLines_ / 2);
    const std::string problem = answer.status == 0
                                    ? "no answer: " + answer.message
                                    : fmt::format("answer {}: {}", answer.status, answer.message);
    BackOff(now, answer.status == 429 || answer.status == 503 ? answer.retryAfter : 0.0);
    // The same problem in a row is logged once; a success clears it.
    if (problem != lastProblem_) {
        lastProblem_ = problem;
        engine::Log::Warning(fmt::format(
            "analytics: the collector did not take {} waiting lines ({}); they are kept and sent "
            "again in {:.1f} s",
            outbox_.Waiting(), problem, dueAt_ - now));
    }
}

void OutboxSender::BackOff(double now, double retryAfter) {
    ++failures_;
    // The fourth failure gives 8 s, so a wait of 4 to 8 s; the seventh gives 64, cut to 60. A
    // longer retryAfter wins over the drawn wait.
    const double longest =
        std::min(kLongestBackOff, kFirstBackOff * std::pow(2.0, std::min(failures_ - 1, 16)));
    std::uniform_real_distribution<double> share(0.5, 1.0);
    dueAt_ = now + std::max(retryAfter, longest * share(jitter_));
}

}  // namespace publisher
