// A file of lines the players write as they go (analytics lines, scene dumps)
// that notices when a write fails and says so, instead of losing lines quietly.
//
// Each Write appends one line and its '\n' in as few system calls as it takes,
// at once (a killed process loses nothing written). A write that fails (a full
// disk, a file past the size limit, an I/O error) loses that line only: the file
// is cut back to where it stood, so it never holds part of a line. The first
// failure is logged, once, as an error naming the file and the reason; every
// later line is tried again (a disk with room again takes them), and those lost
// too are counted without another word. Lost() is the number of lines lost: the
// players end with exit status 1 when a run lost any (LostLinesMessage says how
// many, where). The file is opened to append, created when missing; a device or
// a FIFO may be written to (/dev/null, a pipe to another program).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace app {

class LineFile {
public:
    // `what` names the file in messages ("the events file"); null with `error` set
    // when the file cannot be opened.
    static std::unique_ptr<LineFile> Open(const std::string& path, std::string what,
                                          std::string& error);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // False when the line was lost.
    bool Write(std::string_view line);
    std::uint64_t Lost() const { return lost_; }
    // "N lines could not be written to the events file 'PATH'", or empty when none were lost.
    std::string LostLinesMessage() const;

private:
    LineFile(int fd, std::string path, std::string what);

    int fd_;
    std::string path_;
    std::string what_;
    std::string buffer_;  // the line and its '\n'
    std::uint64_t lost_ = 0;
};

}  // namespace app
