// Fuzzes the content loader. Each input is one content file, read as a scene,
// a template or a settings asset by its "type" (as the loader would meet it
// through a reference), over the shipped content held in memory, so an input
// may refer to shipped templates and assets. Any crash, sanitizer report or
// leak is a fault; errors in the input are the expected answer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assembly/EngineTypes.h"
#include "engine/content/ContentLoader.h"
#include "fuzz/FuzzLog.h"
#include "game/GameTypes.h"

namespace {

constexpr const char* kInputPath = "fuzz/input.json";

struct Shipped {
    engine::MemorySource files;
    engine::TypeRegistry registry;

    Shipped() {
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        const std::filesystem::path root(RUNNER_CONTENT_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files.Add(std::filesystem::relative(entry.path(), root).generic_string(), bytes.str());
        }
    }
};

Shipped& Content() {
    static Shipped shipped;
    return shipped;
}

std::string TypeOf(const std::string& text) {
    engine::Json json;
    std::string error;
    if (!engine::ParseJson(text, json, error) || !json.is_object())
        return {};
    const auto it = json.find("type");
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    Content();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::MemorySource input;
    input.Add(kInputPath, text);
    const engine::LayeredSource source({&input, &Content().files});
    engine::ContentLoader loader(source, Content().registry);
    engine::ContentErrors errors;
    const std::string type = TypeOf(text);
    if (type == "Scene") {
        engine::Scene scene;
        loader.LoadScene(scene, kInputPath, errors);
    } else if (type == "Template") {
        loader.LoadTemplate(kInputPath, errors);
    } else {
        loader.LoadAsset(kInputPath, errors);
    }
    return 0;
}
