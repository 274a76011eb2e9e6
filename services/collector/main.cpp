// collector: takes the games' batches of progression lines over HTTP and writes
// them to the ClickHouse shards (Collector.h).
//
//   collector --shard http://127.0.0.1:8123 [--shard URL]... --key-file FILE
//             [--listen HOST:PORT] [--port-file FILE] [--rate N] [--burst N]
//             [--threads N] [--flush-ms N]
// The ingest key is the first line of the key file, never an argument (other
// users see a process's arguments) and never printed. SIGTERM or SIGINT stops
// it after the requests in hand. Exit status 2 for bad arguments or settings.
#include <signal.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "services/collector/Collector.h"

namespace {

constexpr const char* kUsage =
    "usage: collector --shard URL [--shard URL]... --key-file FILE [options]\n"
    "  --shard URL       a ClickHouse shard's HTTP address (http://127.0.0.1:8123), in order\n"
    "  --key-file FILE   the ingest key the games send, on the file's first line\n"
    "  --listen H:P      where to listen (default 127.0.0.1:8088; port 0: any free one)\n"
    "  --port-file FILE  write the port listened on to FILE once listening\n"
    "  --rate N          requests a second each player may make (default 5; 0: no limit)\n"
    "  --burst N         requests a player may make at once (default 20)\n"
    "  --threads N       requests served at once (default 64)\n"
    "  --flush-ms N      how long a shard's INSERT waits for more requests (default 20)\n";

int Fail(const std::string& message) {
    std::cerr << "collector: " << message << "\n";
    return 2;
}

// True only when the whole text is one number within min and max, both included. "20x" fails
// because from_chars stops before the x, and "nan" fails because it compares false with both
// bounds.
bool Number(const std::string& text, double min, double max, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= min && out <= max;
}

bool ReadKey(const std::string& file, std::string& key, std::string& error) {
    std::ifstream in(file);
    // An empty file fails here, as getline finds nothing to read. A file that starts with a blank
    // line gets through with an empty key and is caught by the check below.
    if (!in || !std::getline(in, key)) {
        error = "cannot read the key file '" + file + "'";
        return false;
    }
    // A key file saved with Windows line endings or a stray space at the end gives the same key as
    // a plain one. Spaces at the front stay part of the key.
    while (!key.empty() && (key.back() == '\r' || key.back() == ' '))
        key.pop_back();
    if (key.empty()) {
        error = "the key file '" + file + "' holds no key on its first line";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    services::CollectorSettings settings;
    std::string keyFile;
    std::string portFile;
    // Each option but --help takes the next argument as its value, so a round of this loop
    // normally uses up two arguments.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Reached with the last argument when nothing follows it: "--rate" is told it needs a
        // value, while a word without dashes is called unknown.
        if (i + 1 >= args.size())
            return Fail(a.rfind("--", 0) == 0 ? a + " needs a value\n" + kUsage
                                              : "unknown argument '" + a + "'\n" + kUsage);
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--shard") {
            // The order given here matters: a player's shard comes from its hash modulo the number
            // of shards. Adding or reordering shards between runs would send a player's repeated
            // row to another local table than its first copy, where the two cannot merge.
            settings.writer.shards.push_back(v);
        } else if (a == "--key-file") {
            keyFile = v;
        } else if (a == "--port-file") {
            portFile = v;
        } else if (a == "--listen") {
            const std::size_t colon = v.rfind(':');
            if (colon == std::string::npos || !Number(v.substr(colon + 1), 0, 65535, n))
                return Fail("--listen expects HOST:PORT, got '" + v + "'");
            settings.host = v.substr(0, colon);
            settings.port = static_cast<int>(n);
        } else if (a == "--rate" && Number(v, 0, 1e6, n)) {
            settings.ratePerSecond = n;
        } else if (a == "--burst" && Number(v, 1, 1e6, n)) {
            settings.rateBurst = n;
        } else if (a == "--threads" && Number(v, 1, 1024, n)) {
            settings.threads = static_cast<int>(n);
        } else if (a == "--flush-ms" && Number(v, 0, 10000, n)) {
            settings.writer.flushMs = static_cast<int>(n);
        } else if (a == "--rate" || a == "--burst" || a == "--threads" || a == "--flush-ms") {
            return Fail(a + " expects a number in range, got '" + v + "'\n" + kUsage);
        } else {
            return Fail("unknown option '" + a + "'\n" + kUsage);
        }
    }
    if (keyFile.empty())
        return Fail("--key-file is needed: the collector takes no batch without the ingest key");
    std::string error;
    if (!ReadKey(keyFile, settings.key, error))
        return Fail(error);

    // SIGTERM and SIGINT go to one thread that stops the server.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // This must come before Create and before any thread starts, since a new thread inherits the
    // mask. A thread with these signals unblocked could be handed a SIGTERM, whose default action
    // ends the whole process with requests still in hand.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the other side has closed would otherwise raise SIGPIPE and end the
    // process; ignored, the write just returns an error.
    signal(SIGPIPE, SIG_IGN);

    auto collector = services::Collector::Create(settings, error);
    if (!collector)
        return Fail(error);
    // Binding is a step apart from serving so that the port is known, also when port 0 asked for
    // any free one, before it is written and printed below.
    if (!collector->Bind(error))
        return Fail(error);
    if (!portFile.empty()) {
        // The port is written under another name and then renamed, so a script waiting for the
        // file never reads it half written. The temporary stream closes at the end of its
        // statement, which puts the number in the file before the rename.
        const std::string part = portFile + ".part";
        std::ofstream(part) << collector->Port() << "\n";
        std::rename(part.c_str(), portFile.c_str());
    }
    std::cerr << "collector: listening on " << settings.host << ":" << collector->Port() << ", "
              << settings.writer.shards.size() << " shard(s)\n";
    // sigwait takes a blocked signal as an ordinary return value, so Stop runs in a normal thread
    // and not in a signal handler, where few calls are allowed.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        collector->Stop();
    });
    collector->Serve();
    // If Serve returned without a signal, the stopper still sits in sigwait and the join would
    // hang; this signal wakes it. If a real signal woke it before, the extra one stays blocked and
    // does no harm.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
