// The browser build's save store (SaveStore.h): the page's local storage, the
// data folder's name being the key prefix ("ember-dash" keeps the player's
// record under "ember-dash/PlayerData"). A browser that offers no local storage
// still plays: saves then last while the page is open, after one warning.
#include "apps/common/SaveStore.h"

#include "engine/platform/Log.h"
#include "engine/storage/LocalStorageStore.h"

namespace app {

std::unique_ptr<engine::KeyValueStore> OpenSaveStore(const std::string& dataDir, std::string&) {
    if (dataDir.empty())
        return std::make_unique<engine::MemoryStore>();
    std::string error;
    if (auto store = engine::LocalStorageStore::Open(dataDir + "/", error))
        return store;
    engine::Log::Warning("storage: " + error + "; progress is kept only while this page is open");
    return std::make_unique<engine::MemoryStore>();
}

}  // namespace app
