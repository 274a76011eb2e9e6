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
//
// The pid a refused game names is always its holder's, even when games start
// at the same moment: taking the lock and writing the pid, and finding the lock
// taken and reading the pid, each happen while holding an flock on the folder
// itself, so a game never reads the lock file between another's taking it and
// writing its pid (an old pid or none). That folder lock is held for those few
// steps only; a game that cannot get it within kGateWaitMs goes on without it
// (and may name no pid). A lock file that is not a regular file (a FIFO, a
// folder) is refused with its name, never opened for reading.
#pragma once

#include <memory>
#include <string>

namespace app {

class DataFolderLock {
public:
    static constexpr int kGateWaitMs = 2000;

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
