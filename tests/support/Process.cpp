/*
 * Runs programs for tests and gives them scratch folders. RunProcess goes through the shell and
 * collects standard error in a TempDir file; RunUntilKilled forks and executes directly, so the
 * process id it holds is the program's own. If the pipe or the child cannot be created, the result
 * keeps its exit code of -1.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

ProcessResult RunProcess(const std::string& commandLine) {
    TempDir scratch;
    const std::string errFile = scratch.File("stderr");
    // popen gives a single pipe, which carries standard output, so standard error goes to a file
    // that is read after the program ends.
    const std::string command = commandLine + " 2>" + errFile;
    ProcessResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = scratch.Read("stderr");
    return result;
}

KilledRun RunUntilKilled(const std::vector<std::string>& argv, std::chrono::microseconds lifetime) {
    KilledRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execv needs a null pointer at the end of the list.
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    // While the parent holds a write end, read would never report the end of the output.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + lifetime;
    char buffer[4096];
    bool open = true;
    for (;;) {
        // The cast drops part milliseconds: a lifetime of 2500 microseconds polls for 2 ms, and
        // one below 1000 does not wait at all.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !open)
            break;
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) > 0) {
            const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
            if (n > 0)
                run.out.append(buffer, static_cast<std::size_t>(n));
            else
                open = false;  // the program closed its output: it is ending
        }
    }
    int status = 0;
    // WNOHANG gives 0 only while the child still runs, so a program that ended just before the
    // deadline keeps its own status and is not counted as killed.
    if (!open) {
        waitpid(pid, &status, 0);
    } else if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    // Output written before the end is still in the pipe and is collected here.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "runner-test-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself and returns a pointer into it.
    char* made = mkdtemp(pattern.data());
    path_ = made != nullptr ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string TempDir::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
