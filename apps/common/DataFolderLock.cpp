/*
 * Takes an exclusive, non-blocking flock on a file in the folder and keeps its descriptor open for
 * as long as the lock object lives. The flock alone decides who may go on; the pid in the file
 * only serves the message a refused process gets.
 */
#include "apps/common/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {
namespace {

// The pid written in the lock file, or empty when there is none yet.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder,
                                                        std::string& error) {
    const std::string file = folder + "/instance.lock";
    // Without O_TRUNC the holder's pid survives a second game's open; O_CLOEXEC keeps a program
    // started from here from inheriting the lock.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open the lock file '" + file + "': " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the read and the close below may overwrite errno.
        const int why = errno;
        const std::string holder = HolderOf(fd);
        close(fd);
        if (why != EWOULDBLOCK) {
            error = "cannot lock the data folder '" + folder + "': " + std::strerror(why);
        } else {
            error = "the data folder '" + folder + "' is in use by " +
                    (holder.empty() ? std::string("another process") : "process " + holder) +
                    " (another copy of the game?): close it or choose another folder with --data";
        }
        return nullptr;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first: a shorter pid written over a longer one would leave old digits behind it.
    const bool noted = ftruncate(fd, 0) == 0 &&
                       pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(noted);  // the lock holds without the note; a refused game names no pid then
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    close(fd_);
}

}  // namespace app
