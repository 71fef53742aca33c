#pragma once
// SoundCues: the recipe of every sound of the game. Each is written under its cue's own name
// (GainMoney.ogg), because the cue table finds its clips by that name. The first sixteen are the
// track and squad cues, in the order of the cue enumeration; the interface sounds (tap,
// purchase, win and fail stings), the knock-back thud and the music loop follow.
#include <string>
#include <vector>

namespace tools {

class SoundCues {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kCueCount = 22;  // every entry is a cue of the cue table
    // Vorbis quality of the files (-0.1 to 1): effects are short, the music is long.
    static constexpr float kEffectQuality = 0.1f;
    static constexpr float kMusicQuality = 0.f;

    struct Entry {
        std::string name;     // the file stem
        std::string purpose;  // one line for the sounds README
        bool looped;          // made to loop without a seam
        bool music = false;   // played as music (written at the music quality)
    };

    static const std::vector<Entry>& All();

    // The samples of one sound, mono at `kSampleRate`, peak-normalised below full scale. The same
    // name always gives the same samples. Raises std::out_of_range naming "name" for a sound
    // that has no recipe.
    static std::vector<float> Make(const std::string& name);
};

}  // namespace tools
