/*
 * Appends lines to a file and keeps account of those that fail. Write puts out a line with its
 * newline, or undoes a partial one in a regular file; it logs the first loss only, and
 * LostLinesMessage gives the total, or an empty string when there is none.
 */
#include "apps/common/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace app {

std::unique_ptr<LineFile> LineFile::Open(const std::string& path, std::string what,
                                         std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + what + " '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<LineFile>(new LineFile(fd, path, std::move(what)));
}

LineFile::LineFile(int fd, std::string path, std::string what)
    : fd_(fd), path_(std::move(path)), what_(std::move(what)) {}

LineFile::~LineFile() {
    close(fd_);
}

bool LineFile::Write(std::string_view line) {
    buffer_.assign(line);
    buffer_ += '\n';
    // The size before the write is the point to cut back to; only a regular file has one to
    // restore.
    struct stat before {};
    const bool regular = fstat(fd_, &before) == 0 && S_ISREG(before.st_mode);
    std::size_t written = 0;
    int why = 0;
    while (written < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so ENOSPC stands in as the reason.
            why = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (written == buffer_.size())
        return true;
    // If 7 of 20 bytes reached a file of 100, it is cut back to 100. `why` was saved earlier
    // because ftruncate may change errno.
    if (regular && written > 0)
        static_cast<void>(ftruncate(fd_, before.st_size));  // no part of a line stays
    if (lost_++ == 0) {
        engine::Log::Error(fmt::format(
            "cannot write to {} '{}': {}; the lines that cannot be written are counted and "
            "the run ends with status 1",
            what_, path_, std::strerror(why)));
    }
    return false;
}

std::string LineFile::LostLinesMessage() const {
    if (lost_ == 0)
        return {};
    return fmt::format("{} {} could not be written to {} '{}'", lost_,
                       lost_ == 1 ? "line" : "lines", what_, path_);
}

}  // namespace app
