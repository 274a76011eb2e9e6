// collector-load: the collector's load for its benchmark (scripts/bench-collector.sh).
//
//   collector-load URL KEYFILE CLIENTS SECONDS [LINES]
// CLIENTS threads, each one player with a connection of its own, POST batches
// of LINES lines (500 by default, the outbox's batch) one after another for
// SECONDS; prints "LINES_ACCEPTED SECONDS_TAKEN REFUSED" once all are done.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: collector-load URL KEYFILE CLIENTS SECONDS [LINES]\n";
        return 2;
    }
    const std::string url = argv[1];
    std::string key;
    // The key goes out in the X-Ingest-Key header of every request, so it must be the one the
    // collector was started with. Under any other key each batch counts as refused.
    std::getline(std::ifstream(argv[2]), key);
    const int clients = std::stoi(argv[3]);
    const double seconds = std::stod(argv[4]);
    const int lines = argc > 5 ? std::stoi(argv[5]) : 500;
    const std::size_t pathAt = url.find('/', std::string("http://").size());
    const std::string address = url.substr(0, pathAt);
    const std::string path = pathAt == std::string::npos ? "/" : url.substr(pathAt);

    // Every client thread adds to these two, hence atomics. Mind the units: accepted counts lines,
    // refused counts whole requests.
    std::atomic<long long> accepted{0};
    std::atomic<long long> refused{0};
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // c is captured by value because the loop changes it while the threads already run; the
        // rest is shared by reference and outlives them through the joins below.
        threads.emplace_back([&, c] {
            httplib::Client client(address);
            client.set_keep_alive(true);
            client.set_read_timeout(30, 0);
            // Two groups of 16 hex digits make the 32 lowercase digits a player id must have, and
            // c + 1 makes each client a different player: client 0 is
            // 000000000000be9c0000000000000001.
            const std::string player = fmt::format("{:016x}{:016x}", 0xbe9cull, c + 1);
            httplib::Headers headers{{"X-Ingest-Key", key}, {"X-Outbox-Dropped", "0"}};
            long long seq = 0;
            std::string body;
            // The time is checked between batches only, so a request begun before the end is still
            // waited for and counted.
            while (std::chrono::steady_clock::now() < end) {
                body.clear();
                for (int i = 0; i < lines; ++i, ++seq)
                    body += fmt::format(
                        R"({{"player":"{}","seq":{},"status":"{}","progression":"Level_{}","score":0}})"
                        "\n",
                        player, seq, seq % 2 == 0 ? "Start" : "Complete", (seq / 2) % 50);
                const auto result =
                    client.Post(path.c_str(), headers, body, "application/x-ndjson");
                // A result that tests false means no HTTP answer came at all, such as a failed
                // connection or a timeout; it counts as refused like any status but 200.
                if (result && result->status == 200)
                    accepted += lines;
                else
                    ++refused;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // Taken after the joins, so it covers the last batches that ran past the end, whose lines are
    // in accepted too; lines divided by this time is then a fair rate.
    const double taken =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << accepted.load() << " " << taken << " " << refused.load() << "\n";
    return 0;
}
