// Files that are not what a program expects, given where it reads a file: a FIFO,
// a device, a folder or a file too large is refused with its name and the
// reason, at once (a FIFO never blocks a reader), and costs no memory.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// A file of `size` bytes that takes no room on the disk (a sparse file).
void MakeSparse(const std::string& path, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path).close();
    std::filesystem::resize_file(path, size);
}

void MakeFifo(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

TEST(HostileFilesTest, WhatIsNotARegularFileOfItsSizeIsRefusedWhereverAFileIsRead) {
    TempDir dir;
    MakeFifo(dir.File("fifo.txt"));
    MakeSparse(dir.File("huge-replay.txt"), (std::size_t{64} << 20) + 1);
    MakeFifo(dir.File("fifo-level/levels/Level_0.json"));
    std::filesystem::create_directories(dir.File("folder-level/levels/Level_0.json"));
    MakeSparse(dir.File("huge-level/levels/Level_0.json"), (std::size_t{16} << 20) + 1);
    MakeFifo(dir.File("fifo-scene/scenes/Main.scene.json"));
    const std::string sim = std::string(RUNNER_SIM) + " --data " + dir.File("data") + " ";
    const std::string desktop = std::string(RUNNER_DESKTOP) + " --data " + dir.File("data") + " ";
    MakeFifo(dir.File("fifo-lock/instance.lock"));
    MakeFifo(dir.File("fifo-save/save.db"));
    struct Case {
        std::string command;
        std::string error;
        int exitCode = 2;
    };
    const Case cases[] = {
        {sim + "--replay " + dir.File("fifo.txt"),
         "the replay '" + dir.File("fifo.txt") +
             "' is not a regular file (a FIFO, a socket or a device)"},
        {sim + "--replay /dev/zero", "the replay '/dev/zero' is not a regular file"},
        {sim + "--input " + dir.File("fifo.txt"),
         "the input script '" + dir.File("fifo.txt") + "' is not a regular file"},
        {desktop + "--input " + dir.File("fifo.txt"),
         "the input script '" + dir.File("fifo.txt") + "' is not a regular file"},
        {sim + "--replay " + dir.File("huge-replay.txt"),
         "the replay '" + dir.File("huge-replay.txt") +
             "' is larger than 64 MB, the most it may hold"},
        {sim + "--overlay " + dir.File("fifo-level"),
         "levels/Level_0.json: cannot read the file: '" + dir.File("fifo-level") +
             "/levels/Level_0.json' is not a regular file"},
        {sim + "--overlay " + dir.File("folder-level"),
         "levels/Level_0.json: cannot read the file: '" + dir.File("folder-level") +
             "/levels/Level_0.json' is a folder, not a file"},
        {sim + "--overlay " + dir.File("huge-level"),
         "levels/Level_0.json: cannot read the file: '" + dir.File("huge-level") +
             "/levels/Level_0.json' is larger than 16 MB, the most it may hold"},
        {sim + "--overlay " + dir.File("fifo-scene"),
         "scenes/Main.scene.json: cannot read the file: '" + dir.File("fifo-scene") +
             "/scenes/Main.scene.json' is not a regular file"},
        // The data folder's own files: the lock is refused, the saves kept aside.
        {std::string(RUNNER_SIM) + " --seconds 1 --data " + dir.File("fifo-lock"),
         "the lock file '" + dir.File("fifo-lock") + "/instance.lock' is not a regular file"},
        {std::string(RUNNER_SIM) + " --seconds 1 --data " + dir.File("fifo-save"),
         "storage: '" + dir.File("fifo-save") +
             "/save.db' could not be used (it is not a regular file (a FIFO, a socket or a "
             "device)); it is kept as '" +
             dir.File("fifo-save") + "/save.db.damaged.1' and a fresh store is started",
         0},
    };
    for (const Case& c : cases) {
        auto run = RunProcess("timeout 60 " + c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.command << "\n" << run.err;
        run.err += run.out;  // the log goes to standard output
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.command << "\n" << run.err;
    }
}

}  // namespace
