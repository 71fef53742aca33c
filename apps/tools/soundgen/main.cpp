// sparksquad-soundgen: synthesises every sound effect of the game and writes them as 16-bit mono
// WAV files, one per sound, named after the sound (GainMoney.wav). The output is the same on every
// run, so the committed clips can be regenerated at any time:
//   sparksquad-soundgen --out assets/sounds
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "apps/tools/soundgen/SoundCues.h"
#include "engine/audio/WavCodec.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesise the game's sound effects as WAV files"};
    std::string out = "assets/sounds";
    std::string only;
    app.add_option("--out", out, "folder to write the WAV files into")->capture_default_str();
    app.add_option("--only", only, "write just this sound (file stem, e.g. GainMoney)");
    CLI11_PARSE(app, argc, argv);

    try {
        std::filesystem::create_directories(out);
        bool found = only.empty();
        for (const auto& entry : tools::SoundCues::All()) {
            if (!only.empty() && entry.name != only) continue;
            found = true;
            const auto samples = tools::SoundCues::Make(entry.name);
            const std::string path = (std::filesystem::path(out) / (entry.name + ".wav")).string();
            engine::WavCodec::WriteFile(path, samples, 1, tools::SoundCues::kSampleRate);
            std::printf("%-24s %5.2f s  %s\n", (entry.name + ".wav").c_str(),
                        static_cast<double>(samples.size()) / tools::SoundCues::kSampleRate,
                        entry.purpose.c_str());
        }
        if (!found) {
            std::fprintf(stderr, "sparksquad-soundgen: --only: no sound called \"%s\"\n",
                         only.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sparksquad-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
