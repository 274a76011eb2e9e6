// The save store a session keeps the player's progress in, chosen by the build.
//
// The desktop and simulator builds (SaveStore.cpp) keep save.db, an SQLite
// file, in the data folder, creating the folder when needed. The folder is
// locked for as long as the store lives (DataFolderLock.h): a second game on it
// is refused, naming the process that holds it. A save.db that is damaged is
// kept aside and a fresh one started (SqliteStore.h); one that another program
// holds beyond the busy timeout is played without: every read of it fails (so
// the progress it holds is never written over) and nothing is written. The
// browser build (apps/web/WebSaveStore.cpp) keeps the records in the page's
// local storage, the data folder's name being the prefix of their keys; a page
// has no folder to lock. An empty data folder keeps saves in memory for this
// run only, in every build, and takes no lock (a replay plays so).
#pragma once

#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace app {

// The store, or null with `error` saying why it cannot be opened.
std::unique_ptr<engine::KeyValueStore> OpenSaveStore(const std::string& dataDir,
                                                     std::string& error);

}  // namespace app
