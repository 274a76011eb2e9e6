// Opens the progress store in a data folder, reads the level (the first use of
// the store) and prints the text stored under "PlayerData". With "up" it also
// advances the level. Used by the tests to check that saves persist across processes.
#include <iostream>
#include <string>

#include "engine/storage/SqliteStore.h"
#include "game/PlayerStats/PlayerStatistics.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: progress_probe DATA_DIR [up]\n";
        return 2;
    }
    std::string error;
    auto store = engine::SqliteStore::Open(std::string(argv[1]) + "/save.db", error);
    if (!store) {
        std::cerr << error << "\n";
        return 2;
    }
    engine::Storage::SetCurrent(store.get());
    using TELO::PlayerStats::PlayerStatistics;
    const int level = PlayerStatistics::Level();
    std::cout << "level " << level << "\n";
    if (argc > 2 && std::string(argv[2]) == "up")
        PlayerStatistics::UpLevel();
    std::cout << "stored " << store->Get(PlayerStatistics::DataKey).value_or("(none)") << "\n";
    engine::Storage::SetCurrent(nullptr);
    return 0;
}
