// Notices when the files of content folders change, by polling their times.
//
// Look() lists every regular file under the folders (recursively) with its
// modification time and size, and compares the list with the one in use: a file
// added, removed, rewritten or resized is a change. A change counts once the
// list has stayed the same over two looks in a row, so a file an editor writes
// in several steps is taken whole. Folders that do not exist count as empty.
// Only the apps watch files: the engine and the game read content through a
// ContentSource and know no file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace app {

class ContentWatch {
public:
    // Looks at the folders once: their files as they stand now are the ones in use.
    explicit ContentWatch(std::vector<std::string> folders);

    // True once when the files have changed and settled since the last change reported.
    bool Look();

    static constexpr double kLookEvery = 0.25;  // seconds between looks (the players' pace)

private:
    using Listing =
        std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    Listing List() const;

    std::vector<std::string> folders_;
    Listing inUse_;
    Listing lastLook_;
};

}  // namespace app
