// sparksquad-soundgen: synthesises every sound of the game (effects and the music loop) and
// writes them as mono Ogg Vorbis files, one per sound, named after the sound (GainMoney.ogg). The
// output is the same on every run, so the committed clips can be regenerated at any time:
//   sparksquad-soundgen --out assets/sounds
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "apps/tools/soundgen/SoundCues.h"
#include "apps/tools/soundgen/VorbisWriter.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesise the game's sounds as Ogg Vorbis files"};
    std::string out = "assets/sounds";
    std::string only;
    app.add_option("--out", out, "folder to write the .ogg files into")->capture_default_str();
    app.add_option("--only", only, "write just this sound (file stem, e.g. GainMoney)");
    CLI11_PARSE(app, argc, argv);

    try {
        std::filesystem::create_directories(out);
        bool found = only.empty();
        for (const auto& entry : tools::SoundCues::All()) {
            if (!only.empty() && entry.name != only) continue;
            found = true;
            const auto samples = tools::SoundCues::Make(entry.name);
            const std::string path = (std::filesystem::path(out) / (entry.name + ".ogg")).string();
            const float quality =
                entry.music ? tools::SoundCues::kMusicQuality : tools::SoundCues::kEffectQuality;
            tools::VorbisWriter::WriteFile(path, samples, 1, tools::SoundCues::kSampleRate,
                                           quality);
            std::printf("%-28s %5.2f s %7ju bytes  %s\n", (entry.name + ".ogg").c_str(),
                        static_cast<double>(samples.size()) / tools::SoundCues::kSampleRate,
                        static_cast<uintmax_t>(std::filesystem::file_size(path)),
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
