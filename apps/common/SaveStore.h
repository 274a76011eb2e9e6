// The save store a session keeps the player's progress in, chosen by the build.
//
// The desktop and simulator builds (SaveStore.cpp) keep save.db, an SQLite
// file, in the data folder, creating the folder when needed. The browser build
// (apps/web/WebSaveStore.cpp) keeps the records in the page's local storage,
// the data folder's name being the prefix of their keys. An empty data folder
// keeps saves in memory for this run only, in every build.
#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace app {

// The store, or null with `error` saying why it cannot be opened.
std::unique_ptr<engine::KeyValueStore> OpenSaveStore(const std::string& dataDir,
                                                     std::string& error);

}  // namespace app
