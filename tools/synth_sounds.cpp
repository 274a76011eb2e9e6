// synth-sounds: writes the game's synthesised clips (SoundSynth::All) as WAV files into a folder
// (default: the shipped content's sounds/).
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/SoundSynth.h"
#include "tools/WavWriter.h"

int main(int argc, char** argv) {
    // A lone argument that starts with a dash, --help included, prints the usage and exits with 2.
    if (argc > 2 || (argc == 2 && std::string(argv[1]).starts_with("-"))) {
        std::cerr << "usage: synth-sounds [FOLDER]   (default " << RUNNER_CONTENT_DIR
                  << "/sounds)\n";
        return 2;
    }
    const std::string folder = argc == 2 ? argv[1] : std::string(RUNNER_CONTENT_DIR) + "/sounds";
    std::error_code ec;
    // Makes missing parent folders too. A folder that already exists is no error, so ec is tested
    // and not the return value.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "synth-sounds: cannot create '" << folder << "': " << ec.message() << "\n";
        return 2;
    }
    for (const tools::SynthClip& clip : tools::SoundSynth::All()) {
        const std::string path = folder + "/" + clip.name + ".wav";
        std::string error;
        // The first clip that fails ends the run; files written before it stay in the folder.
        if (!tools::WavWriter::Write(path, clip.samples, tools::SoundSynth::kSampleRate, error)) {
            std::cerr << "synth-sounds: " << error << "\n";
            return 2;
        }
        // Samples divided by the rate give the length in seconds; the cast makes it a
        // floating-point division.
        std::cout << path << ": " << clip.samples.size() << " samples ("
                  << static_cast<double>(clip.samples.size()) / tools::SoundSynth::kSampleRate
                  << " s)\n";
    }
    return 0;
}
