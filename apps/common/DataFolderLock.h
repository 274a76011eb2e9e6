// One game per data folder: an exclusive lock held for the life of the process.
//
// Two games writing one save.db would each rewrite the whole record they loaded,
// and the one that saved last would put its older level back. The lock is an
// flock(2) on "<folder>/instance.lock", which holds the pid of its holder; the
// kernel lets go of it when the process ends in any way (SIGKILL included), so a
// crash never leaves the folder locked. A second game on the folder is refused
// with a message naming the holder's pid; the players exit with status 2 then
// rather than play on without saving, which would lose the progress of that
// session without the player knowing.
#pragma once

#include <memory>
#include <string>

namespace app {

class DataFolderLock {
public:
    // Locks `folder` (which must exist); null, with `error` naming the process that
    // holds it, when another one does.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace app
