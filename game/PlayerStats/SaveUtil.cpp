#include "game/PlayerStats/SaveUtil.h"

namespace TELO::PlayerStats {

void SaveUtil::KeepUnreadable(std::string_view key, const std::string& text,
                              const std::string& error) {
    engine::KeyValueStore& store = engine::Storage::Current();
    std::string backup;
    for (int n = 1;; ++n) {
        backup = std::string(key) + ".unreadable." + std::to_string(n);
        if (!store.Get(backup).has_value())
            break;
    }
    const bool kept = store.Set(backup, text);
    engine::Log::Error(
        "saved data under \"" + std::string(key) + "\" cannot be read (" + error + "); " +
        (kept ? "the text is kept under \"" + backup + "\"" : "it could not be kept") +
        " and a fresh record is used");
}

}  // namespace TELO::PlayerStats
