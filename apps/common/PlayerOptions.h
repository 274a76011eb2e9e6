// What both players (runner-sim and runner) take on the command line, and the
// reading of arguments they share.
//
// Each app walks its arguments with an OptionReader, offers every option to
// ReadPlayerOption first and handles its own options after; errors name the
// option and what it expects, in the same words in both apps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "apps/common/GameSession.h"

namespace app {

// The frame times the players can run at: below a ten-thousandth of a second the
// frame count of any real run outgrows what a counter and the game clock follow.
inline constexpr double kMinFrameTime = 0.0001;
inline constexpr double kMaxFrameTime = 1.0;
// The longest run: a hundred million frames (nineteen days of game time at 60
// frames a second), whether given as --frames, as --seconds at the frame time or
// as the frames of a replay.
inline constexpr long long kMaxFrames = 100000000;

struct PlayerOptions {
    SessionOptions session;  // content and overlays, scene, data, events, start level, seed
    float dt = 0.f;          // --dt: a fixed frame time in seconds; 0 when not given
    std::string inputFile;   // --input: a pointer script
    bool autoplay = false;   // --autoplay: the built-in player has the pointer
    // --newcomer PX: a new player has the pointer, moving it up to PX pixels either
    // side of the middle (Newcomer.h); negative when not given.
    float newcomer = -1.f;
    std::string recordFile;  // --record: write the session as a replay (Replay.h)
    std::string replayFile;  // --replay: play a replay instead of taking input
    bool help = false;
};

class OptionReader {
public:
    explicit OptionReader(const std::vector<std::string>& args) : args_(args) {}

    // The next option name, or false at the end.
    bool Next(std::string& option);
    // The value that follows the current option; false with "OPTION needs a value".
    bool Value(std::string& out);
    // The value as a number in [min, max] (min excluded when minOpen); false with
    // "OPTION expects WHAT, got 'VALUE'".
    bool Number(double& out, double min, double max, bool minOpen, const char* what);
    bool WholeNumber(long long& out, long long min, long long max, const char* what);
    // The value as game times separated by commas.
    bool Times(std::vector<double>& out);
    // The value as WIDTHxHEIGHT in pixels.
    bool Size(int& width, int& height);
    // The value as TOP,RIGHT,BOTTOM,LEFT insets in pixels.
    bool Insets(engine::ScreenInsets& insets);

    bool Fail(std::string message);
    const std::string& Option() const { return option_; }
    const std::string& Error() const { return error_; }

private:
    const std::vector<std::string>& args_;
    std::size_t next_ = 0;
    std::string option_;
    std::string error_;
};

// Insets as TOP,RIGHT,BOTTOM,LEFT whole pixels from 0 to 16384 ("141,0,102,0"), as
// --safe-area takes them and replays write them.
bool ParseInsets(std::string_view text, engine::ScreenInsets& insets);
std::string FormatInsets(const engine::ScreenInsets& insets);

enum class OptionTaken { Yes, No, Failed };

// Reads the current option if it is one of the shared ones (--content, --overlay,
// --scene, --data, --events, --analytics-url, --from-level, --input, --autoplay,
// --newcomer, --dev, --dt, --seed, --safe-area, --record, --replay, --help).
OptionTaken ReadPlayerOption(OptionReader& reader, PlayerOptions& options);
// The rules between shared options once all are read (the content and overlay
// folders must be folders); false with `error` set.
bool CheckPlayerOptions(const PlayerOptions& options, std::string& error);

// Walks `args`: the shared options through ReadPlayerOption, every other one through
// `own(reader, option)`, which reads it and returns true, or fails the reader (an
// unknown option included); then CheckPlayerOptions. False with `error` set.
template <class Own>
bool ReadOptions(const std::vector<std::string>& args, PlayerOptions& options, std::string& error,
                 Own own) {
    OptionReader reader(args);
    for (std::string arg; reader.Next(arg);) {
        const OptionTaken taken = ReadPlayerOption(reader, options);
        if (taken == OptionTaken::Yes || (taken == OptionTaken::No && own(reader, arg)))
            continue;
        error = reader.Error();
        return false;
    }
    return CheckPlayerOptions(options, error);
}
// A PlayerOptions with the shipped content and the user's data folder.
PlayerOptions DefaultPlayerOptions();
// The usage lines of the shared options.
std::string PlayerUsage();

}  // namespace app
