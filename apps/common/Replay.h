// Replays: a played session written down so that it plays again exactly.
//
// A replay file is a pointer script (InputScript.h) whose comment lines carry
// the rest, so `runner-sim --input FILE` reads it as it stands:
//   # replay 1                      the format and its version, first line
//   # seed 1                        the random seed
//   # level 3                       the saved level counter at the start
//   # save {"level":3,...}          the saved progress record at the start, or
//   # save none                     for a fresh save
//   # screen 1080x1920              the screen in pixels at the start
//   # safe-area 141,0,102,0         its insets (Device.h) at the start; left out when none
//   # content 1a2b3c4d              the content fingerprint (ContentFingerprint.h)
//   # frame-time 0.016666668        the fixed frame time (as --dt takes), or "variable"
//   # dev on                        the developer controls were shown (--dev), or off
//   0.35 down 540 700               the pointer events, at the game time of the
//   0.36666667 move 560.5 701       frame they came in (shortest exact decimals)
//   # frames 0.016666668*60         the frames' times in order: T or T*COUNT
//   # resize 540x960                the screen changed before the next frame
//   # safe-area 0,0,0,0             so did its insets
//   # end 7200 120.000008           frames and game time: the recording is whole
// Frame lines hold up to 60 frames and are written once they are full, so a
// recording cut short (the program stopped) keeps all but the last second; it
// still plays, without its end line. Only pointer events are recorded (the game
// takes no other input); a pointer event is due in the frame whose game time
// reaches its time, the rule scripts already follow, and the frame times
// give those game times back exactly (a frame shorter than a microsecond, which
// only a clock that stood still could give, would take the next frame's events
// early). A replay holds at most kMaxFrames frames (PlayerOptions.h), each 0 to
// 1 s long, and its pointer positions lie where scripts' do (InputScript.h); a
// file that does not is refused with its line. The file itself is read as
// scripts are (a regular file within their size, lines within their length, a
// byte-order mark skipped), and its saved record as the game reads records: JSON
// nested at most kMaxJsonDepth deep, no repeated key. The header's content
// fingerprint names the files the scene was built from: other content does not
// play the same, so it is refused.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"

namespace app {

struct ReplayHeader {
    std::uint64_t seed = 1;
    int level = 0;
    std::optional<std::string> save;  // the progress record's JSON; none for a fresh save
    int screenWidth = 1080;
    int screenHeight = 1920;
    engine::ScreenInsets safeArea{};
    std::string content;
    float fixedDt = 0.f;  // 0: each frame's own time
    bool developmentControls = false;
};

// A resize (width and height set) or a change of the safe area (safeArea set).
struct ReplayScreenChange {
    std::uint64_t frame = 0;  // index of the first frame with this size
    int width = 0;
    int height = 0;
    std::optional<engine::ScreenInsets> safeArea;
};

// `count` frames in a row, each `dt` seconds long.
struct ReplayFrameRun {
    float dt = 0.f;
    std::uint64_t count = 0;
    bool operator==(const ReplayFrameRun&) const = default;
};

struct Replay {
    std::string file;
    ReplayHeader header;
    // The frames' times in order, as runs of equal times (a run as long as the
    // file says costs no more than a short one).
    std::vector<ReplayFrameRun> frames;
    std::uint64_t frameCount = 0;  // the frames of all the runs
    std::vector<ReplayScreenChange> screens;
    InputScript script;
    bool whole = false;  // the end line is there and agrees with the frames
};

// The header of the running session, recorded at its start.
ReplayHeader HeaderOf(const GameSession& session, float fixedDt);

// Parses a replay; nullopt with "FILE:LINE: reason" in `error`.
std::optional<Replay> ParseReplay(const std::string& file, const std::string& text,
                                  std::string& error);
std::optional<Replay> LoadReplay(const std::string& file, std::string& error);

// Writes a session down as it plays: call BeforeFrame before each frame with its
// length, once the frame's input is queued.
class ReplayRecorder {
public:
    // A recorder writing to `file` as it goes; null with `error` when it cannot be opened.
    static std::unique_ptr<ReplayRecorder> ToFile(const std::string& file,
                                                  const ReplayHeader& header, std::string& error);
    // A recorder keeping the replay in memory (Text()).
    explicit ReplayRecorder(const ReplayHeader& header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // `frameTime` is the game time the coming frame will have, `dt` its length.
    void BeforeFrame(double frameTime, float dt);
    // Writes the last frames and the end line (files); a recorder that is not
    // finished leaves a replay without its end line.
    void Finish();
    // The whole replay so far, end line included (memory recorders).
    std::string Text() const;
    bool Failed() const { return failed_; }

private:
    ReplayRecorder(const ReplayHeader& header, std::unique_ptr<std::ofstream> file);
    void Emit(const std::string& line);
    void FlushFrames();
    std::string FramesLine() const;
    std::string Closing() const;

    std::unique_ptr<std::ofstream> file_;
    std::string text_;                         // memory recorders: everything written so far
    std::vector<std::pair<float, int>> runs_;  // frames not yet written: time, count
    int pendingFrames_ = 0;
    std::uint64_t frames_ = 0;
    double lastTime_ = 0.0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    engine::ScreenInsets safeArea_{};
    bool failed_ = false;
    bool finished_ = false;
};

// Plays a replay into a session: the frame times, the screen changes and the
// pointer events, frame by frame.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay);

    // `base` (content folders, analytics file) with the recording's seed, screen and
    // starting save; saves stay in memory, so a replay never touches a player's.
    SessionOptions SessionFor(SessionOptions base) const;
    // False, with the reason, when the session's content is not the recording's.
    bool Matches(const GameSession& session, std::string& error) const;
    bool Finished() const { return played_ >= replay_.frameCount; }
    // Sets the screen for the coming frame, queues its pointer events and gives its
    // length; false with `error` when a script target cannot be found.
    bool NextFrame(GameSession& session, float& dt, std::string& error);
    const Replay& GetReplay() const { return replay_; }

private:
    Replay replay_;
    ScriptPlayer script_;
    std::uint64_t played_ = 0;  // frames handed out
    std::size_t run_ = 0;       // the run of the next frame
    std::uint64_t playedInRun_ = 0;
    std::size_t nextScreen_ = 0;
};

// A player for the replay in `file`, or nothing when no file is given; false, with
// the reason in `error`, when the file cannot be read or parsed. A replay without
// its end line plays what it has, after a warning.
bool LoadReplayPlayer(const std::string& file, std::optional<ReplayPlayer>& player,
                      std::string& error);

}  // namespace app
