/*
 * Reads a whole regular file into memory under a size limit and puts the outcome into words.
 * ReadFileBytes opens the path, checks the kind and size of what it opened, then reads until the
 * end, growing the buffer when the file proves longer than reported. DescribeFileProblem turns the
 * resulting status into a phrase to follow the file's name, and needs the same maxBytes to name
 * the right limit.
 */
#include "engine/platform/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

// Closes the descriptor at the end of the scope.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0)
            close(fd);
    }
};

// read(2), again when a signal cut it short before anything was read.
ssize_t ReadSome(int fd, char* into, std::size_t bytes) {
    for (;;) {
        const ssize_t n = read(fd, into, bytes);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Megabytes are used only when they divide evenly, so the limit is never rounded: 67108864 gives
// "64 MB", 1572864 stays "1572864 bytes".
std::string Size(std::size_t bytes) {
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    if (bytes % kMegabyte == 0)
        return fmt::format("{} MB", bytes / kMegabyte);
    return fmt::format("{} bytes", bytes);
}

}  // namespace

FileReadResult ReadFileBytes(const std::string& path, std::size_t maxBytes) {
    FileReadResult result;
    // The kind of file is known only after opening, and without O_NONBLOCK opening a FIFO that has
    // no writer would wait here.
    OpenFile file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        result.osError = errno;
        result.status =
            errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
        return result;
    }
    struct stat info {};
    // Asking the descriptor, not the path, describes the very file that will be read, even if the
    // path is replaced meanwhile.
    if (fstat(file.fd, &info) != 0) {
        result.osError = errno;
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.status = FileReadStatus::Folder;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // The size is only a hint (a file may grow while it is read, and some report
    // none): read to the end, but never past the limit.
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    auto failed = [&] {
        // errno is saved first, before a later call can change it.
        result.osError = errno;
        result.bytes.clear();
        return result;
    };
    for (;;) {
        const bool full = filled == result.bytes.size();
        char more = 0;  // when full: a byte past what was expected, or the end
        const ssize_t n =
            full ? ReadSome(file.fd, &more, 1)
                 : ReadSome(file.fd, result.bytes.data() + filled, result.bytes.size() - filled);
        if (n < 0)
            return failed();
        if (n == 0)
            break;
        if (!full) {
            filled += static_cast<std::size_t>(n);
            continue;
        }
        // The buffer is full and one more byte has arrived, so a file of exactly maxBytes still
        // passes: its probe returns 0 and ends the loop above.
        if (filled + 1 > maxBytes) {
            result.bytes.clear();
            result.status = FileReadStatus::TooLarge;
            return result;
        }
        // The new size always exceeds `filled`, leaving room for the probed byte. With a reported
        // size of 0 and a limit of 10000, the buffer grows to 4096, 8192, then 10000.
        result.bytes.resize(std::min(maxBytes, std::max<std::size_t>(2 * filled, 4096)));
        result.bytes[filled++] = more;
    }
    // Drops the unfilled tail left by growth or by a file that shrank while being read.
    result.bytes.resize(filled);
    result.status = FileReadStatus::Read;
    return result;
}

std::string DescribeFileProblem(const FileReadResult& result, std::size_t maxBytes) {
    switch (result.status) {
        case FileReadStatus::Read:
            return "was read";
        case FileReadStatus::Missing:
            return "does not exist";
        case FileReadStatus::Folder:
            return "is a folder, not a file";
        case FileReadStatus::NotRegular:
            return "is not a regular file (a FIFO, a socket or a device)";
        case FileReadStatus::TooLarge:
            return "is larger than " + Size(maxBytes) + ", the most it may hold";
        case FileReadStatus::Failed:
            break;
    }
    return std::string("cannot be read: ") + std::strerror(result.osError);
}

}  // namespace engine
