// Reading files that someone else put there: regular files within the limit are
// read whole; folders, FIFOs and devices (also behind a symbolic link), files past
// the limit and missing files are told apart, and none of them blocks or costs
// the file's size in memory.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/FileBytes.h"
#include "tests/support/Process.h"

namespace {

using engine::FileReadStatus;
using engine::ReadFileBytes;

constexpr std::size_t kLimit = 1000;

// A file of `size` bytes that takes no room on the disk (a sparse file).
void MakeSparse(const std::string& path, std::size_t size) {
    std::ofstream(path).close();
    std::filesystem::resize_file(path, size);
}

TEST(FileBytesTest, OnlyRegularFilesWithinTheLimitAreRead) {
    testing_support::TempDir dir;
    dir.Write("small.txt", "hello");
    dir.Write("empty.txt", "");
    MakeSparse(dir.File("at-limit.bin"), kLimit);
    MakeSparse(dir.File("past-limit.bin"), kLimit + 1);
    MakeSparse(dir.File("huge.bin"), std::size_t{1} << 40);
    std::filesystem::create_directory(dir.File("folder"));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero-link"));
    std::filesystem::create_symlink(dir.File("small.txt"), dir.File("small-link"));
    struct Case {
        std::string path;
        FileReadStatus status;
        std::size_t bytes;
        std::string problem;
    };
    const Case cases[] = {
        {dir.File("small.txt"), FileReadStatus::Read, 5, ""},
        {dir.File("small-link"), FileReadStatus::Read, 5, ""},
        {dir.File("empty.txt"), FileReadStatus::Read, 0, ""},
        {dir.File("at-limit.bin"), FileReadStatus::Read, kLimit, ""},
        {dir.File("past-limit.bin"), FileReadStatus::TooLarge, 0,
         "is larger than 1000 bytes, the most it may hold"},
        {dir.File("huge.bin"), FileReadStatus::TooLarge, 0, "is larger than 1000 bytes"},
        {dir.File("folder"), FileReadStatus::Folder, 0, "is a folder, not a file"},
        {dir.File("fifo"), FileReadStatus::NotRegular, 0,
         "is not a regular file (a FIFO, a socket or a device)"},
        {"/dev/zero", FileReadStatus::NotRegular, 0, "is not a regular file"},
        {dir.File("zero-link"), FileReadStatus::NotRegular, 0, "is not a regular file"},
        {dir.File("missing.txt"), FileReadStatus::Missing, 0, "does not exist"},
        {dir.File("small.txt/below"), FileReadStatus::Missing, 0, "does not exist"},
    };
    for (const Case& c : cases) {
        const engine::FileReadResult read = ReadFileBytes(c.path, kLimit);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.bytes.size(), c.bytes) << c.path;
        if (!c.problem.empty()) {
            EXPECT_NE(engine::DescribeFileProblem(read, kLimit).find(c.problem), std::string::npos)
                << c.path << ": " << engine::DescribeFileProblem(read, kLimit);
        }
    }
    EXPECT_EQ(ReadFileBytes(dir.File("small.txt"), kLimit).bytes, "hello");
}

// Files whose size says nothing of what they hold (the kernel's reports) are read
// to their end, and refused once they pass the limit.
TEST(FileBytesTest, AFileThatReportsNoSizeIsReadToTheLimit) {
    const engine::FileReadResult status = ReadFileBytes("/proc/self/status", 1 << 20);
    ASSERT_EQ(status.status, FileReadStatus::Read);
    EXPECT_NE(status.bytes.find("Name:"), std::string::npos);
    EXPECT_EQ(ReadFileBytes("/proc/self/status", 10).status, FileReadStatus::TooLarge);
}

}  // namespace
