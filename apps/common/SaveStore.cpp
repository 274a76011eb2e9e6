#include "apps/common/SaveStore.h"

#include <filesystem>

#include "engine/storage/SqliteStore.h"

namespace app {

std::unique_ptr<engine::KeyValueStore> OpenSaveStore(const std::string& dataDir,
                                                     std::string& error) {
    if (dataDir.empty())
        return std::make_unique<engine::MemoryStore>();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot create the data directory '" + dataDir + "': " + ec.message();
        return nullptr;
    }
    return engine::SqliteStore::Open((std::filesystem::path(dataDir) / "save.db").string(), error);
}

}  // namespace app
