/*
 * Turns the outcomes into indented JSON text, one entry per level in the order given. Values that
 * were not measured become null rather than a number that could be mistaken for a result, and the
 * ordered JSON type keeps the keys in the order they are set.
 */
#include "apps/headless/LevelReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/MixMeter.h"

namespace app {
namespace {

// Covers both marks for "not measured", the -1 of the times and the infinity of the distance,
// which JSON cannot express. Other values keep two decimals: 21.437 becomes 21.44.
nlohmann::ordered_json Seconds(double value) {
    if (value < 0.0 || !std::isfinite(value))
        return nullptr;
    return std::round(value * 100.0) / 100.0;
}

// Negative values are ordinary here, as decibels below full scale are: -1.44 becomes -1.4.
nlohmann::ordered_json Tenths(double value) {
    return std::round(value * 10.0) / 10.0;
}

}  // namespace

std::string LevelReportJson(const std::vector<LevelOutcome>& levels) {
    nlohmann::ordered_json doc;
    doc["levels"] = nlohmann::ordered_json::array();
    for (const LevelOutcome& o : levels) {
        const LevelAttempt& a = o.last;
        nlohmann::ordered_json e;
        e["level"] = a.level;
        e["name"] = a.name;
        e["won"] = a.won;
        e["attempts"] = o.attempts;
        e["result"] = a.won ? "Complete" : (o.skipped ? "Fail (skipped)" : "Fail");
        e["timeToFinalBlock"] = Seconds(a.finalBlockAfter);
        e["timeToPutOut"] = Seconds(a.fireOutAfter);
        e["smallestFireDistance"] = Seconds(a.smallestFireDistance);
        e["wallsBroken"] = a.wallsBroken;
        e["pickupsTaken"] = a.pickupsTaken;
        e["setsCompleted"] = a.setsCompleted;
        e["setsLost"] = a.setsLost;
        e["bonusPicked"] = a.bonusPicked;
        // A negative peak means that no meter listened, so it must not reach the decibel
        // conversion.
        e["mixPeakDb"] = a.mixPeak < 0.f ? nlohmann::ordered_json(nullptr)
                                         : Tenths(engine::MixMeter::Decibels(a.mixPeak));
        doc["levels"].push_back(std::move(e));
    }
    return doc.dump(2);
}

}  // namespace app
