/*
 * Keeps one journal for the whole process and filters it by hook. Nothing here empties it, so
 * entries add up across tests until a caller clears it.
 */
#include "tests/support/Probe.h"

namespace testing_support {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalOf(const std::string& hook) {
    std::vector<std::string> out;
    const std::string suffix = "." + hook;
    for (const std::string& e : Journal()) {
        // The strict comparison keeps the subtraction from wrapping and drops an entry with an
        // empty label, such as ".OnTick".
        if (e.size() > suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(e.substr(0, e.size() - suffix.size()));
        }
    }
    return out;
}

}  // namespace testing_support
