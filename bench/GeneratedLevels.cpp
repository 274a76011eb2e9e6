/*
 * Builds longer levels by chaining the walls and pickups of shipped ones, and writes them as JSON
 * that mirrors the content folder's layout. The constructor does all the work: it reads the
 * shipped levels into stretches, then for each wanted size adds stretches until a running object
 * count reaches it, lays the tracks and writes the level with its setting. The list of settings
 * comes last, in the order of the sizes. One object counter serves all sizes, so a template file
 * is read for counting only once.
 */
#include "bench/GeneratedLevels.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "apps/common/GameSession.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parsing runs with exceptions off, so a missing file and malformed text both come back as a
// discarded value and end in the same error, which names the file.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    json value = json::parse(in, nullptr, false);
    if (value.is_discarded())
        throw std::runtime_error("cannot read " + file.string());
    return value;
}

void WriteJson(const fs::path& file, const json& value) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file);
    out << value.dump(1) << "\n";
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Scene objects a template file or an entry of one makes.
class ObjectCount {
public:
    explicit ObjectCount(fs::path content) : content_(std::move(content)) {}

    // The count is stored only after the template's whole tree is counted, so a template must not
    // contain itself, directly or through others: the recursion would not end.
    int OfTemplate(const std::string& path) {
        auto found = counts_.find(path);
        if (found == counts_.end())
            found = counts_.emplace(path, OfEntry(ReadJson(content_ / path).at("object"))).first;
        return found->second;
    }
    int OfEntry(const json& entry) {
        // A template's count already includes its root, so the entry adds no 1 of its own: a
        // template of 3 objects with 2 plain children added here gives 5.
        int n = entry.contains("template") ? OfTemplate(entry["template"].get<std::string>()) : 1;
        if (entry.contains("children")) {
            for (const json& child : entry["children"])
                n += OfEntry(child);
        }
        return n;
    }

private:
    fs::path content_;
    std::map<std::string, int> counts_;
};

struct Stretch {
    std::vector<json> parts;  // walls and pickups, as the level places them
    float length = 0.f;       // where its final block stands
};

bool IsWallOrPickup(const json& entry) {
    if (!entry.contains("template"))
        return false;
    const std::string path = entry["template"].get<std::string>();
    return path.rfind("parts/walls/", 0) == 0 || path.rfind("parts/pickups/", 0) == 0;
}

std::vector<Stretch> ShippedStretches(const fs::path& content) {
    std::vector<Stretch> stretches;
    const json list = ReadJson(content / "settings/Levels.json");
    for (const json& setting : list.at("_levels")) {
        const json level = ReadJson(
            content /
            ReadJson(content / setting.get<std::string>()).at("_levelPrefab").get<std::string>());
        Stretch s;
        // Only direct children of the level's root are looked at. Without a final block the length
        // stays 0, and the next stretch would start at the same place.
        for (const json& child : level.at("object").at("children")) {
            if (IsWallOrPickup(child))
                s.parts.push_back(child);
            else if (child.value("template", "") == "parts/FinalBlock.json")
                s.length = child.at("position")[2].get<float>();
        }
        stretches.push_back(std::move(s));
    }
    return stretches;
}

json Placed(const std::string& templatePath, const std::string& name, float x, float y, float z) {
    return {{"template", templatePath}, {"name", name}, {"position", {x, y, z}}};
}

}  // namespace

GeneratedLevels::GeneratedLevels(const std::vector<int>& objectCounts,
                                 const std::vector<int>& sources) {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/bench-levels-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
    const fs::path content = app::DefaultContentDirectory();
    const std::vector<Stretch> shipped = ShippedStretches(content);
    std::vector<int> order = sources;
    if (order.empty()) {
        for (std::size_t i = 0; i < shipped.size(); ++i)
            order.push_back(static_cast<int>(i));
    }
    ObjectCount count(content);
    const int trackObjects = count.OfTemplate("parts/Track.json");
    json list = json::array();
    for (const int wanted : objectCounts) {
        GeneratedLevel level;
        level.name = "Generated_" + std::to_string(wanted);
        // The root, final block and gate are counted before the loop, though the last two are
        // placed after it, so the loop stops at the right total.
        level.objects = 1 + count.OfTemplate("parts/FinalBlock.json") +
                        count.OfTemplate("parts/FinishGate.json");
        json children = json::array();
        std::vector<float> starts;
        float start = 0.f;
        // Each stretch adds at least its track's objects, so the loop ends even if a source has no
        // parts. Sources {0, 3} give 0, 3, 0, 3 and so on; an index outside the shipped list
        // throws.
        for (std::size_t n = 0; level.objects < wanted; ++n) {
            const Stretch& s = shipped.at(static_cast<std::size_t>(order[n % order.size()]));
            starts.push_back(start);
            level.objects += trackObjects;
            for (const json& part : s.parts) {
                // Checked before each part, which is then added whole: at 498 of 500, a part of 6
                // objects brings the level to 504.
                if (level.objects >= wanted)
                    break;
                json placed = part;
                placed["name"] = part.value("name", "Part") + " [" + std::to_string(n) + "]";
                placed["position"][2] = part["position"][2].get<float>() + start;
                level.objects += count.OfEntry(part);
                children.push_back(std::move(placed));
            }
            // The full length is added even when the parts were cut short, so the final block may
            // follow an empty run of track.
            start += s.length;
        }
        level.length = start;
        level.stretchStarts = starts;
        // A piece of track per stretch, end to end as the levels' tracks run (from 2
        // units before the start), the last one 8 units past the final block.
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const float from = starts[i] - 2.f;
            const float to = i + 1 < starts.size() ? starts[i + 1] - 2.f : level.length + 8.f;
            // Position is the piece's middle and the z scale its length: with starts 0 and 100 and
            // a level length of 180, the pieces run from -2 to 98 (middle 48, scale 100) and from
            // 98 to 188 (middle 143, scale 90).
            json track = Placed("parts/Track.json", "Track [" + std::to_string(i) + "]", 2.5f,
                                -0.5f, (from + to) / 2.f);
            track["scale"] = {1, 1, to - from};
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(i), std::move(track));
        }
        children.push_back(Placed("parts/FinalBlock.json", "FinalBlock", 2.5f, 1.f, level.length));
        children.push_back(Placed("parts/FinishGate.json", "FinishGate", 2.5f, 0.f, level.length));
        const std::string file = "levels/" + level.name + ".json";
        WriteJson(
            fs::path(dir_) / file,
            {{"type", "Template"}, {"object", {{"name", level.name}, {"children", children}}}});
        const std::string setting = "levels/" + level.name + ".setting.json";
        WriteJson(fs::path(dir_) / setting, {{"type", "LevelsSetting"}, {"_levelPrefab", file}});
        list.push_back(setting);
        levels_.push_back(level);
    }
    WriteJson(fs::path(dir_) / "settings/Levels.json", {{"type", "LevelsData"}, {"_levels", list}});
}

GeneratedLevels::~GeneratedLevels() {
    // Only the variable's presence counts, so even 0 keeps the folder.
    if (std::getenv("BENCH_KEEP_LEVELS") != nullptr) {
        std::fprintf(stderr, "generated levels kept in %s\n", dir_.c_str());
        return;
    }
    // The error code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

}  // namespace bench
