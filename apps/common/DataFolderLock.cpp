/*
 * Takes an exclusive flock on a file in the data folder and keeps it for as long as the returned
 * object lives. Acquire first tries to hold a short lock on the folder itself, then opens, checks
 * and locks the file, and either writes its own pid or reads the holder's for the message. The
 * lock belongs to the open descriptor: scope guards close it on each failure, and success passes
 * it to the DataFolderLock, whose destructor closes it.
 */
#include "apps/common/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace app {
namespace {

// A descriptor closed at the end of its scope unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Leaves -1 behind, so the destructor no longer closes the descriptor given away.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Holds an flock on the folder for the steps of taking or inspecting its lock.
class FolderGate {
public:
    // Failure is silent: if the folder cannot be opened or locked in time, held_ stays false and
    // the caller goes on without the gate.
    explicit FolderGate(const std::string& folder)
        : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (folder_.Get() < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(DataFolderLock::kGateWaitMs);
        // flock has no time limit of its own, so it is tried without blocking every millisecond
        // until the deadline. A lock held elsewhere or an interrupted call is retried; other
        // errors end the wait.
        while (flock(folder_.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        held_ = true;
    }
    ~FolderGate() {
        if (held_)
            flock(folder_.Get(), LOCK_UN);
    }
    FolderGate(const FolderGate&) = delete;
    FolderGate& operator=(const FolderGate&) = delete;

private:
    Descriptor folder_;
    bool held_ = false;
};

// The pid written in the lock file, or empty when there is none.
std::string HolderOf(int fd) {
    // Text such as "4321\n" gives "4321"; an unreadable file, an empty one or one with anything
    // but digits gives an empty string.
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
    // Declared before the lock's descriptor and kept to the end of the function, so it spans both
    // writing the pid and reading another's.
    const FolderGate gate(folder);
    // Without waiting: a FIFO in its place opens at once, and is refused below.
    Descriptor lock(open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644));
    if (lock.Get() < 0) {
        error = "cannot open the lock file '" + file + "': " + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Checks the opened descriptor, not the path, so the file tested is the very one locked below.
    if (fstat(lock.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "the lock file '" + file +
                "' is not a regular file (a FIFO, a socket or a device): move it away";
        return nullptr;
    }
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because later calls may change errno.
        const int why = errno;
        if (why != EWOULDBLOCK) {
            error = "cannot lock the data folder '" + folder + "': " + std::strerror(why);
            return nullptr;
        }
        const std::string holder = HolderOf(lock.Get());
        error = "the data folder '" + folder + "' is in use by " +
                (holder.empty() ? std::string("another process") : "process " + holder) +
                " (another copy of the game?): close it or choose another folder with --data";
        return nullptr;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // The file is emptied only once the lock is held, as a refused process still needs the old
    // pid. Without emptying, "99\n" written over "12345\n" would leave "99\n45\n".
    const bool noted =
        ftruncate(lock.Get(), 0) == 0 &&
        pwrite(lock.Get(), pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    static_cast<void>(noted);  // the lock holds without the note; a refused game names no pid then
    // Release keeps the guard from closing the descriptor, which would drop the lock.
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(lock.Release()));
}

DataFolderLock::~DataFolderLock() {
    // Closing lets go of the lock. The file stays on disk: if it were removed, one process could
    // hold the deleted file while another locked a new one.
    close(fd_);
}

}  // namespace app
