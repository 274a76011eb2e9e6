// Reading a whole file that someone else may have put there: only a regular
// file, only up to a stated size, and never waiting.
//
// ReadFileBytes opens the file without blocking (a FIFO opens at once instead of
// waiting for a writer that may never come), then checks the open file itself,
// so a name swapped between the check and the read changes nothing: a folder, a
// FIFO, a socket or a device (/dev/zero, a terminal) is refused, and so is a file
// larger than `maxBytes`. It reads at most maxBytes + 1 bytes, so a file that
// grows while it is read is refused too, and memory is spent only on what the
// limit allows. Symbolic links are followed; their target is what is checked.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

enum class FileReadStatus { Read, Missing, Folder, NotRegular, TooLarge, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;  // the file's bytes when read
    int osError = 0;    // errno of a failed open or read
};

FileReadResult ReadFileBytes(const std::string& path, std::size_t maxBytes);

// What went wrong, to follow the file's name in a message: "is a folder, not a
// file", "is not a regular file (a FIFO, a socket or a device)", "is larger than
// 16 MB, the most it may hold", "does not exist", "cannot be read: <reason>".
std::string DescribeFileProblem(const FileReadResult& result, std::size_t maxBytes);

}  // namespace engine
