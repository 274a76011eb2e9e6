// Running the project's programs from tests, and temporary folders.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line; captures standard output and standard error.
ProcessResult RunProcess(const std::string& commandLine);

struct KilledRun {
    std::string out;      // standard output up to the end (standard error is dropped)
    bool killed = false;  // false when the program ended on its own first
    int exitCode = -1;    // when it ended on its own
};

// Starts the program `argv[0]` with its arguments and kills it with SIGKILL once
// `lifetime` has passed, reading its standard output as it goes.
KilledRun RunUntilKilled(const std::vector<std::string>& argv, std::chrono::microseconds lifetime);

// A fresh empty folder, removed with everything in it at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace testing_support
