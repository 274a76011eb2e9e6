#include "apps/common/SaveStore.h"

#include <filesystem>

#include "apps/common/DataFolderLock.h"
#include "engine/storage/SqliteStore.h"

namespace app {
namespace {

// Stands in for saves that cannot be reached: every read fails with the reason
// (so the progress store plays from a fresh record and writes nothing), and a
// write is refused.
class UnreachableStore final : public engine::KeyValueStore {
public:
    explicit UnreachableStore(std::string reason) : reason_(std::move(reason)) {}
    std::optional<std::string> Get(std::string_view) override { return std::nullopt; }
    bool Set(std::string_view, std::string_view) override { return false; }
    engine::StoreRead Read(std::string_view) override {
        return {engine::StoreRead::Status::Failed, {}, reason_};
    }

private:
    std::string reason_;
};

// The saves of a data folder, which stays locked while they are open.
class LockedFolderStore final : public engine::KeyValueStore {
public:
    LockedFolderStore(std::unique_ptr<DataFolderLock> lock,
                      std::unique_ptr<engine::KeyValueStore> saves)
        : lock_(std::move(lock)), saves_(std::move(saves)) {}
    std::optional<std::string> Get(std::string_view key) override { return saves_->Get(key); }
    bool Set(std::string_view key, std::string_view value) override {
        return saves_->Set(key, value);
    }
    engine::StoreRead Read(std::string_view key) override { return saves_->Read(key); }

private:
    std::unique_ptr<DataFolderLock> lock_;  // let go of after the saves are closed
    std::unique_ptr<engine::KeyValueStore> saves_;
};

}  // namespace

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
    std::unique_ptr<DataFolderLock> lock = DataFolderLock::Acquire(dataDir, error);
    if (!lock)
        return nullptr;
    engine::SqliteStore::OpenFailure failure;
    std::unique_ptr<engine::KeyValueStore> saves =
        engine::SqliteStore::Open((std::filesystem::path(dataDir) / "save.db").string(), failure);
    if (!saves) {
        if (!failure.busy) {
            error = failure.error;
            return nullptr;
        }
        // Held by some other program beyond the retries: play, but touch nothing.
        saves = std::make_unique<UnreachableStore>(failure.error);
    }
    return std::make_unique<LockedFolderStore>(std::move(lock), std::move(saves));
}

}  // namespace app
