// Levels made for benchmarks out of the shipped content, written as a content
// overlay (levels/Generated_N.json with its setting, and settings/Levels.json
// listing them in order) into a fresh temporary folder that goes with the object.
//
// A level is the walls (with their pieces) and pickups of shipped levels, each
// placed as its level places it, stretch after stretch, each on its own piece of
// track as the levels have theirs: a shipped level's stretch ends where its final
// block stood, and the next one starts there. The source levels are taken in turn until the level
// holds at least the asked number of scene objects (counted from the template files, nested
// templates included; the level's root, tracks, final block and gate count too),
// then the final block and gate close it. Fields, loose bodies and bonus items are
// left out, so a level holds only what a level swap and a long run are about.
// BENCH_KEEP_LEVELS=1 in the environment keeps the folder (and names it) to look
// at the levels, e.g. with runner-sim --overlay DIR --autoplay --levels 0-0 --maps.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct GeneratedLevel {
    std::string name;                  // the template's root name, Generated_N
    int objects = 0;                   // scene objects the level holds when built
    float length = 0.f;                // from the start to the final block
    std::vector<float> stretchStarts;  // where each stretch begins along the track
};

class GeneratedLevels {
public:
    // One level per count, in that order; `sources` are indices into the shipped
    // levels list, taken in turn (empty: all of them).
    GeneratedLevels(const std::vector<int>& objectCounts, const std::vector<int>& sources = {});
    ~GeneratedLevels();
    GeneratedLevels(const GeneratedLevels&) = delete;
    GeneratedLevels& operator=(const GeneratedLevels&) = delete;

    const std::string& OverlayDir() const { return dir_; }
    const std::vector<GeneratedLevel>& Levels() const { return levels_; }

private:
    std::string dir_;
    std::vector<GeneratedLevel> levels_;
};

}  // namespace bench
