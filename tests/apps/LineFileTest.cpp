// The players' files of lines (analytics lines, scene dumps) when writes fail:
// a line that cannot be written is lost whole, never in part; the first failure
// is an error naming the file, later lines are tried again and counted.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "apps/common/LineFile.h"
#include "engine/platform/Log.h"
#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// Holds files of this process to `bytes` while it lives (writes past it fail with
// EFBIG; the signal that comes with it is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        signal(SIGXFSZ, previous_);
    }

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

TEST(LineFileTest, ALineThatCannotBeWrittenIsLostWholeAndLaterLinesAreTriedAgain) {
    TempDir dir;
    std::string error;
    auto file = app::LineFile::Open(dir.File("events.jsonl"), "the events file", error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_TRUE(file->Write("first"));
    engine::ScopedLogCapture log;
    {
        const FileSizeLimit full(10);  // room for four more bytes
        EXPECT_FALSE(file->Write("second, longer than the room left"));
        EXPECT_FALSE(file->Write("third"));
    }
    EXPECT_EQ(dir.Read("events.jsonl"), "first\n") << "no part of a lost line stays";
    EXPECT_TRUE(file->Write("fourth"));
    EXPECT_EQ(dir.Read("events.jsonl"), "first\nfourth\n");
    EXPECT_EQ(file->Lost(), 2u);
    ASSERT_EQ(log.sink.entries.size(), 1u) << "one error for the failures, however many";
    EXPECT_EQ(log.sink.entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.sink.entries[0].text, "cannot write to the events file '" +
                                            dir.File("events.jsonl") +
                                            "': File too large; the lines that cannot be "
                                            "written are counted and the run ends with status 1");
    EXPECT_EQ(file->LostLinesMessage(),
              "2 lines could not be written to the events file '" + dir.File("events.jsonl") + "'");
}

TEST(LineFileTest, ARunThatLostLinesSaysHowManyAndEndsWithStatusOne) {
    TempDir dir;
    const std::string sim =
        std::string(RUNNER_SIM) + " --data " + dir.File("data") + " --autoplay --seconds 40 ";
    struct Case {
        std::string options;
        std::string lost;
    };
    const Case cases[] = {
        {"--events /dev/full",
         "runner-sim: 3 lines could not be written to the events file "
         "'/dev/full'\n"},
        {"--dump-at 1,2 --dump /dev/full",
         "runner-sim: 2 lines could not be written to the dump file "
         "'/dev/full'\n"},
    };
    for (const Case& c : cases) {
        const auto run = RunProcess(sim + c.options);
        EXPECT_EQ(run.exitCode, 1) << c.options << "\n" << run.err;
        EXPECT_EQ(run.err, c.lost) << c.options;
        std::size_t errors = 0;
        for (std::size_t at = run.out.find("[error] cannot write to"); at != std::string::npos;
             at = run.out.find("[error] cannot write to", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << c.options << "\n" << run.out;
    }
}

}  // namespace
