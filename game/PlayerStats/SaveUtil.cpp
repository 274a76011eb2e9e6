/*
 * Copies stored text that could not be used to a backup key and logs what became of it.
 */
#include "game/PlayerStats/SaveUtil.h"

namespace TELO::PlayerStats {

void SaveUtil::KeepAside(std::string_view key, const std::string& text, const std::string& fault,
                         const std::string& remedy) {
    engine::KeyValueStore& store = engine::Storage::Current();
    std::string backup;
    for (int n = 1;; ++n) {
        // Takes the first number whose key is not found, so earlier backups stay: with
        // PlayerData.unreadable.1 present, the text goes to PlayerData.unreadable.2.
        backup = std::string(key) + ".unreadable." + std::to_string(n);
        if (store.Read(backup).status != engine::StoreRead::Status::Found)
            break;
    }
    const bool kept = store.Set(backup, text);
    engine::Log::Error(
        "saved data under \"" + std::string(key) + "\" " + fault + "; " +
        (kept ? "the text is kept under \"" + backup + "\"" : "it could not be kept") + " and " +
        remedy);
}

}  // namespace TELO::PlayerStats
